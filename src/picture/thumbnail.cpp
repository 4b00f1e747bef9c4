#include "picture/thumbnail.h"

#include <algorithm>
#include <utility>

#include "common/fileio.h"
#include "picture/boxfilter.h"
#include "picture/builtinthumbs.h"

namespace snap {

CThumbBmp* CThumbnail::MakeThumbnail(const std::string& path, const std::string& fileName) {
    product_.sourceWidth = 0;
    product_.sourceHeight = 0;
    product_.sourcePath.clear();
    product_.fileName.clear();
    if (stopRequested && stopRequested()) {
        lastResult_ = DecodeResult{.status = DecodeStatus::Stopped};
        return nullptr;
    }
    const auto bytes = ReadWholeFile(path, kMaxFileBytes);
    if (!bytes) {
        lastResult_ = DecodeResult{};
        return nullptr;
    }
    return MakeThumbnail(*bytes, path, fileName);
}

CThumbBmp* CThumbnail::MakeThumbnail(std::span<const uint8_t> bytes, const std::string& path,
                                     const std::string& fileName) {
    product_.sourcePath.clear();
    product_.fileName.clear();
    if (!Build(bytes)) return nullptr;
    product_.sourcePath = path;
    product_.fileName = fileName;
    return &product_;
}

const CBitmap32* CThumbnail::MakeSubstitute(int number) {
    product_.sourcePath.clear();
    product_.fileName.clear();
    const std::span<const uint8_t> bytes = BuiltInThumb(number);
    if (bytes.empty()) {
        product_.sourceWidth = 0;
        product_.sourceHeight = 0;
        lastResult_ = DecodeResult{};
        return nullptr;
    }
    return Build(bytes) ? &product_.bitmap : nullptr;
}

// Decodes into the working bitmap and fits it into the box. The size comes from the picture's
// full size, also when the decoder already reduced it.
bool CThumbnail::Build(std::span<const uint8_t> bytes) {
    product_.sourceWidth = 0;
    product_.sourceHeight = 0;
    DecodeOptions options = limits;
    options.boxWidth = std::max(maxWidth, 1);
    options.boxHeight = std::max(maxHeight, 1);
    options.fitRowsInBox = true;
    options.stopRequested = stopRequested;
    lastResult_ = DecodePicture(bytes, work_, options);
    if (!lastResult_.ok()) return false;
    const int w = lastResult_.sourceWidth;
    const int h = lastResult_.sourceHeight;
    const FittedSize size = FitInBox(w, h, maxWidth, maxHeight);
    if (size.width == work_.width() && size.height == work_.height()) {
        // Fits already (or was decoded at exactly the size): the pixels are used as they are.
        // The working bitmap takes the old product's memory for the next build.
        std::swap(product_.bitmap, work_);
    } else if (!ResampleBox(work_, product_.bitmap, size.width, size.height)) {
        lastResult_.status = DecodeStatus::NoMemory;
        return false;
    }
    product_.sourceWidth = w;
    product_.sourceHeight = h;
    return true;
}

}  // namespace snap
