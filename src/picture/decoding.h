#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "picture/bitmap.h"

namespace snap {

// The picture formats the decoder reads, recognised from their first bytes.
enum class PictureFormat : uint8_t { Unknown, Jpeg, Png, Gif, Tiff, Bmp, Pcx, Webp, Avif };

// "Jpeg", "Png", ... as the enumerators are named.
[[nodiscard]] std::string_view PictureFormatName(PictureFormat format);

// Pictures beyond these sizes are refused from their headers, before any pixel memory is taken.
inline constexpr int kMaxDecodeSide = 20000;
inline constexpr int64_t kMaxDecodePixels = 100'000'000;
// The most working memory a decoder may hold besides the bitmap it fills. A progressive (or
// otherwise multi-scan) JPEG keeps the coefficients of the whole picture until its last scan,
// 2 bytes a sample: a 6000 x 4000 photo needs 69 MB (4:2:0) to 137 MB (4:4:4), an 8000 x 6000
// one 137 MB (4:2:0), while a 20000 x 5000 one would need 286 to 572 MB and, scan after scan,
// many seconds; with a crawl's workers decoding at once, such pictures exhausted the memory.
// 192 MB still admits those normal photos. A baseline JPEG needs a few rows only, whatever
// its size.
inline constexpr int64_t kMaxDecodeMemory = int64_t{192} << 20;

struct DecodeOptions {
    int maxSide = kMaxDecodeSide;
    int64_t maxPixels = kMaxDecodePixels;
    // Checked by the JPEG decoder before it reads the picture's data.
    int64_t maxMemory = kMaxDecodeMemory;
    // A thumbnail box. When both sides are positive, a decoder that can reduce a picture while
    // decoding it (JPEG, WebP) may return it smaller than its full size, but never smaller than the
    // size FitInBox gives the full picture in this box. The other decoders ignore it.
    int boxWidth = 0;
    int boxHeight = 0;
    // With a box: a decoder that can produce the rows in order (PNG that is not interlaced,
    // GIF, BMP, PCX, TIFF in strips stored top to bottom) box-filters them as they arrive and
    // returns a picture larger than the box already fitted in it (FitInBox, the pixels
    // ResampleBox gives the whole picture), holding a few rows rather than the whole picture.
    // Thumbnails ask for it.
    bool fitRowsInBox = false;
    // Asked while a JPEG or PNG decodes, at every row (group); the first true ends the decode
    // with Stopped. May be empty. Called on the decoding thread.
    std::function<bool()> stopRequested = nullptr;
};

enum class DecodeStatus : uint8_t {
    Ok,
    NotRecognised,  // no known signature
    Unsupported,    // a known format in a variant that is not read (a compression, a depth)
    TooLarge,       // beyond the options' limits of size or memory
    Damaged,        // cut short, inconsistent or corrupt
    NoMemory,
    Stopped,  // the options' stop request ended it
};

struct DecodeResult {
    DecodeStatus status = DecodeStatus::NotRecognised;
    PictureFormat format = PictureFormat::Unknown;
    // The picture's full size, also when the bitmap was reduced while decoding. Set as soon as
    // the header was read, so it may be non-zero on failure too.
    int sourceWidth = 0;
    int sourceHeight = 0;
    [[nodiscard]] bool ok() const { return status == DecodeStatus::Ok; }
};

// The format whose signature starts bytes; Unknown when none does.
[[nodiscard]] PictureFormat DetectPictureFormat(std::span<const uint8_t> bytes);

// Decodes a picture of any known format, recognised from its content, into 32 bits per pixel
// (blue, green, red, alpha; alpha 255 where the picture has none). On failure out is empty.
// Reads nothing beyond the span; keeps no state between calls, so any thread may call it.
[[nodiscard]] DecodeResult DecodePicture(std::span<const uint8_t> bytes, CBitmap32& out,
                                         const DecodeOptions& options = {});

// True when a picture of this size may be decoded under options. Every decoder asks before
// it allocates pixel memory.
[[nodiscard]] bool SizeAllowed(int64_t width, int64_t height, const DecodeOptions& options);

}  // namespace snap
