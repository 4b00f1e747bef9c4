#pragma once

#include <cstdint>
#include <span>

#include "picture/bitmap.h"
#include "picture/decoding.h"

namespace snap {

// Decodes the first picture (directory) of a TIFF, little- or big-endian, in strips or tiles,
// with any photometric interpretation and compression the library can turn into RGBA, into 32
// bits per pixel. A read error anywhere makes it damaged. Asked to fit its rows in a box, it
// reads a picture in strips, stored top to bottom, row by row; tiles, separate planes and
// flipped orientations are decoded whole first. Any thread.
[[nodiscard]] DecodeResult DecodeTiff(std::span<const uint8_t> bytes, CBitmap32& out,
                                      const DecodeOptions& options = {});

}  // namespace snap
