#pragma once

#include <cstdint>
#include <span>

#include "picture/bitmap.h"
#include "picture/decoding.h"

namespace snap {

// Decodes the first picture of a GIF (87a or 89a, interlaced or not) onto its logical screen:
// the bitmap has the screen's size (the first frame's own size when the screen is given as
// empty). Screen pixels the frame does not paint, and the frame's transparent pixels, have
// the background colour and alpha 0; indices beyond the colour table read as opaque black.
// Data that end inside the first picture make it damaged. Asked to fit its rows in a box, it
// holds one row of the screen, and for an interlaced frame its indices. Any thread.
[[nodiscard]] DecodeResult DecodeGif(std::span<const uint8_t> bytes, CBitmap32& out,
                                     const DecodeOptions& options = {});

}  // namespace snap
