// Feeds arbitrary bytes to one picture decoder, chosen when the target is built (DECODER names
// the function), and checks what a successful decode promises: a bitmap of the reported size
// within the limits.

#include <cstdint>
#include <cstdlib>

#include "picture/avifdecoder.h"
#include "picture/bmpcodec.h"
#include "picture/decoding.h"
#include "picture/gifdecoder.h"
#include "picture/jpegcodec.h"
#include "picture/pcxdecoder.h"
#include "picture/pngcodec.h"
#include "picture/tiffdecoder.h"
#include "picture/webpdecoder.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Lower limits than the program's keep each run within the fuzzer's memory.
    snap::DecodeOptions options;
    options.maxSide = 4096;
    options.maxPixels = 4'000'000;
    snap::CBitmap32 out;
    const snap::DecodeResult result = snap::DECODER(std::span(data, size), out, options);
    if (result.ok()) {
        Check(!out.empty());
        Check(out.width() == result.sourceWidth && out.height() == result.sourceHeight);
        Check(int64_t{out.width()} * out.height() <= options.maxPixels);
        Check(out.width() <= options.maxSide && out.height() <= options.maxSide);
    } else {
        Check(out.empty());
    }
    return 0;
}
