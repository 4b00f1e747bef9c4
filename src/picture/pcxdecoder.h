#pragma once

#include <cstdint>
#include <span>

#include "picture/bitmap.h"
#include "picture/decoding.h"

namespace snap {

// Reads a PCX picture, or the first page of a DCX file: 1 bit in one plane (black and white) or
// in two to four planes (the header's 16-colour palette), 2 and 4 bits packed in one plane (the
// header's palette), 8 bits in one plane (the 256-colour palette at the end of the file, grey
// levels when there is none), 8 bits in three planes (24-bit colour) or four (with alpha).
// Run-length coded or plain rows; runs may go on across rows. Pixel data that end before the
// last row make the picture damaged. Any thread.
[[nodiscard]] DecodeResult DecodePcx(std::span<const uint8_t> bytes, CBitmap32& out,
                                     const DecodeOptions& options = {});

// True when bytes start with a plausible PCX header or the DCX magic number.
[[nodiscard]] bool LooksLikePcx(std::span<const uint8_t> bytes);

}  // namespace snap
