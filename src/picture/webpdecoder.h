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
// What the library holds besides the bitmap (a lossless picture whole, 4 bytes a pixel; an
// animation's two canvases, 8; a lossy picture's alpha plane, 1) is held to the options'
// memory limit (TooLarge). The stop request is asked once, before the data are decoded. Any thread.
[[nodiscard]] DecodeResult DecodeWebp(std::span<const uint8_t> bytes, CBitmap32& out,
                                      const DecodeOptions& options = {});

}  // namespace snap
