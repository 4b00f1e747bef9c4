#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "picture/bitmap.h"
#include "picture/decoding.h"

namespace snap {

// Reads a Windows or OS/2 bitmap file ("BM"): OS/2 1.x headers (12 bytes, 3-byte palette
// entries), OS/2 2.x headers (16 to 64 bytes), Windows headers of 40, 52, 56, 108 and 124
// bytes; 1, 4 and 8 bits with a palette, 16 and 32 bits plain or with bit-field masks, 24 bits;
// RLE8 and RLE4 compression; bottom-up and top-down rows. Pixel indices beyond the palette read
// as opaque black; pixels that an RLE picture never paints stay transparent black. Any thread.
[[nodiscard]] DecodeResult DecodeBmp(std::span<const uint8_t> bytes, CBitmap32& out,
                                     const DecodeOptions& options = {});

// Writes the bitmap as a Windows bitmap file of 24 bits per pixel, rows bottom-up, 72 dots per
// inch; alpha is dropped. Nothing for an empty bitmap.
[[nodiscard]] std::optional<std::vector<uint8_t>> EncodeBmp(const CBitmap32& bitmap);

}  // namespace snap
