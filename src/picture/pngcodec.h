#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "picture/bitmap.h"
#include "picture/decoding.h"

namespace snap {

// Decodes a PNG of any colour type and depth (grey, paletted with or without transparency,
// 16 bits per channel, interlaced) into 32 bits per pixel with its alpha. Data cut short or a
// corrupt stream make it damaged. The options' stop request is asked before every row. Any
// thread.
[[nodiscard]] DecodeResult DecodePng(std::span<const uint8_t> bytes, CBitmap32& out,
                                     const DecodeOptions& options = {});

// Encodes the bitmap as an 8-bit RGBA PNG. Nothing for an empty bitmap or on failure.
[[nodiscard]] std::optional<std::vector<uint8_t>> EncodePng(const CBitmap32& bitmap);

}  // namespace snap
