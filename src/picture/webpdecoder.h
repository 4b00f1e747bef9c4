#pragma once

#include <cstdint>
#include <span>

#include "picture/bitmap.h"
#include "picture/decoding.h"

namespace snap {

// Decodes a WebP (lossy or lossless, with or without alpha) through libwebp into 32 bits per
// pixel. When options give a box, a still picture is reduced while it is decoded by the largest
// whole factor that keeps it at least as large as the picture fitted into the box (FitInBox), so
// a large picture is never held at full size for a thumbnail; sourceWidth and sourceHeight stay
// the full size. An animated WebP gives its first frame, composed on its canvas at full size.
// A lossless picture, which the library holds whole while decoding (4 bytes a pixel), and an
// animation (two canvases, 8 bytes a pixel) are refused as TooLarge beyond the options' memory
// limit. The stop request is asked once, before the data are decoded. Any thread.
[[nodiscard]] DecodeResult DecodeWebp(std::span<const uint8_t> bytes, CBitmap32& out,
                                      const DecodeOptions& options = {});

}  // namespace snap
