// Feeds arbitrary bytes to the thumbnail builder: the any-format decoder recognises the content,
// the JPEG decoder may reduce while decoding, and the box filter fits the result. The last byte
// picks the box. Checks the product's size against the fitting rule.

#include <cstdint>
#include <cstdlib>

#include "picture/boxfilter.h"
#include "picture/thumbnail.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snap::CThumbnail builder;
    builder.limits.maxSide = 4096;
    builder.limits.maxPixels = 4'000'000;
    const uint8_t last = size > 0 ? data[size - 1] : 0;
    builder.maxWidth = 1 + last % 100;
    builder.maxHeight = 1 + last / 3;
    const snap::CThumbBmp* product = builder.MakeThumbnail(std::span(data, size), "p", "f");
    if (!product) {
        Check(builder.product().sourceWidth == 0 && builder.product().fileName.empty());
        return 0;
    }
    const snap::FittedSize expected = snap::FitInBox(product->sourceWidth, product->sourceHeight,
                                                     builder.maxWidth, builder.maxHeight);
    Check(product->bitmap.width() == expected.width);
    Check(product->bitmap.height() == expected.height);
    Check(product->bitmap.width() <= builder.maxWidth &&
          product->bitmap.height() <= builder.maxHeight);
    Check(product->fileName == "f" && product->sourcePath == "p");
    return 0;
}
