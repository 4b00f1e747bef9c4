#pragma once

#include <cstdint>
#include <span>

#include "picture/imageinfo.h"

namespace snap {

// The header readers. Each looks only at the given bytes (a needed byte beyond them answers
// MoreData) and fills bitsPerPixel, width, height, frames and dpi of info as far as it got.
// The caller has cleared those fields. The JPEG reader is CJpegHeaderWalker, which can also
// be fed the bytes that follow.
HeaderAnswer ReadGifHeader(std::span<const uint8_t> bytes, ImageHeaderInfo& info);
HeaderAnswer ReadBmpHeader(std::span<const uint8_t> bytes, ImageHeaderInfo& info);
HeaderAnswer ReadPngHeader(std::span<const uint8_t> bytes, ImageHeaderInfo& info);
HeaderAnswer ReadPcxHeader(std::span<const uint8_t> bytes, ImageHeaderInfo& info);
HeaderAnswer ReadTiffHeader(std::span<const uint8_t> bytes, ImageHeaderInfo& info);
HeaderAnswer ReadWebpHeader(std::span<const uint8_t> bytes, ImageHeaderInfo& info);
HeaderAnswer ReadAvifHeader(std::span<const uint8_t> bytes, ImageHeaderInfo& info);

// A RIFF file of form type "WEBP" (any other RIFF is taken for AVI).
[[nodiscard]] bool IsWebpForm(std::span<const uint8_t> bytes);
// A file-type box at offset 4 whose major or a compatible brand is "avif" or "avis", as far
// as the box lies within bytes.
[[nodiscard]] bool IsAvifForm(std::span<const uint8_t> bytes);

// Factors from dots per metre and dots per centimetre to dots per inch (1 / 39.36 and
// 100 / 39.36, the rounding the stored measurements have always used).
inline constexpr double kMetresPerInch = 0.02540650406504065;
inline constexpr double kCentimetresPerInch = 2.540650406504065;

}  // namespace snap
