#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "picture/bitmap.h"
#include "picture/decoding.h"

namespace snap {

// A thumbnail and the picture it was made from: the one holder type of the crawl's hand-over,
// the thumbnail database's reads, the picture views and the preview. Filled by CThumbnail or
// read back from the thumbnail database; drawn by the views.
class CThumbBmp {
public:
    virtual ~CThumbBmp() = default;

    CBitmap32 bitmap;  // at most the builder's box, 32 bits per pixel
    // The picture file: its full path when built from a file, the row's saved name (relative to
    // the project folder) when read from the thumbnail database or shown by a picture view.
    std::string sourcePath;
    std::string fileName;  // the picture's name as found on the site
    int sourceWidth = 0;   // of the picture, not of the thumbnail
    int sourceHeight = 0;
};

// The thumbnail builder: decodes a picture, recognised from its content, and fits it into
// maxWidth x maxHeight keeping its proportions. The product is reused by every build and stays
// valid until the next one. Owned by one thread (each crawl worker, loader thread and
// maintenance run has its own).
class CThumbnail {
public:
    // Picture files larger than this are not read.
    static constexpr size_t kMaxFileBytes = size_t{1} << 30;

    CThumbnail() = default;
    CThumbnail(const CThumbnail&) = delete;
    CThumbnail& operator=(const CThumbnail&) = delete;
    virtual ~CThumbnail() = default;

    // The box; callers set it (the views' tile size less 10 pixels each way).
    int maxWidth = 90;
    int maxHeight = 90;
    // The decoders' limits; the box and the stop request are filled in by each build.
    DecodeOptions limits;
    // The owner's stop request (a crawl's pause or abort), asked before a build reads its file
    // and while it decodes: the first true ends the build without a product, lastResult()
    // Stopped. May be empty. Called on the builder's thread.
    std::function<bool()> stopRequested;

    // The product made from the picture file at path, or null when the file cannot be read or
    // decoded; the product then holds zero sizes and empty texts.
    [[nodiscard]] CThumbBmp* MakeThumbnail(const std::string& path, const std::string& fileName);
    // The same from the picture's bytes already in memory; path is only recorded.
    [[nodiscard]] CThumbBmp* MakeThumbnail(std::span<const uint8_t> bytes, const std::string& path,
                                           const std::string& fileName);
    // The bitmap of the product made from built-in picture number (338 and 345 to 355), or
    // null for any other number. The product's texts stay empty.
    [[nodiscard]] const CBitmap32* MakeSubstitute(int number);

    [[nodiscard]] const CThumbBmp& product() const { return product_; }
    // How the last build's decoding went (NotRecognised also when the file could not be read).
    [[nodiscard]] const DecodeResult& lastResult() const { return lastResult_; }

private:
    bool Build(std::span<const uint8_t> bytes);

    CThumbBmp product_;
    CBitmap32 work_;
    DecodeResult lastResult_;
};

}  // namespace snap
