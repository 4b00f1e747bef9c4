#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "picture/bitmap.h"
#include "picture/decoding.h"

namespace snap {

// Encodes a bitmap as a baseline JFIF JPEG with the library's default quality and settings.
// The result is built in a buffer of at most maxBytes: nothing is returned when the JPEG would
// be larger, when the bitmap is empty, or when encoding fails. Any thread may call it.
[[nodiscard]] std::optional<std::vector<uint8_t>> EncodeJpeg(const CBitmap32& bitmap,
                                                             size_t maxBytes);

// Decodes a JPEG (greyscale, colour or CMYK, baseline or progressive) into a 32-bit bitmap
// with opaque alpha. Returns false, leaving out empty, when the data are not a JPEG, are cut
// or corrupt, when the picture has more than maxPixels pixels (checked before any pixel memory
// is taken), or when memory runs out. A warning about damaged data (stray bytes, data cut
// short) counts as failure unless acceptDamaged is set; the picture is then what the library
// could make of it. Reads nothing beyond the span. Any thread may call it.
[[nodiscard]] bool DecodeJpeg(std::span<const uint8_t> bytes, CBitmap32& out,
                              int64_t maxPixels = CBitmap32::kMaxPixels,
                              bool acceptDamaged = false);

// Decodes a JPEG for the any-format decoder. Pictures beyond the options' limits are refused
// from their header, and those needing more working memory than options.maxMemory (progressive
// pictures keep all their coefficients) before their data are read. The options' stop request
// is asked after every row group. When options give a box, the library reduces the picture
// while decoding it by the smallest of its factors 1/8, 2/8, ... 8/8 that keeps it at least as
// large as the picture fitted into the box (FitInBox); sourceWidth and sourceHeight stay the
// full size.
// Recoverable damage (stray bytes, a bad entropy code) is accepted as the library repairs it; data
// cut short are not.
[[nodiscard]] DecodeResult DecodeJpegPicture(std::span<const uint8_t> bytes, CBitmap32& out,
                                             const DecodeOptions& options = {});

}  // namespace snap
