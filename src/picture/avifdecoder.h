#pragma once

#include <cstdint>
#include <span>

#include "picture/bitmap.h"
#include "picture/decoding.h"

namespace snap {

// Decodes the primary picture of an AVIF (the first frame of a sequence) through libavif into
// 32 bits per pixel, alpha included, at full size: the library cannot reduce while decoding.
// The size in the file's header is checked against the options' limits before any picture
// memory is taken; the colour planes the library holds (two copies at most, 1 to 6 bytes a
// pixel by depth and chroma layout) are held to the memory limit. The stop request is asked
// once, before the picture is decoded. One decoding thread. Any thread.
[[nodiscard]] DecodeResult DecodeAvif(std::span<const uint8_t> bytes, CBitmap32& out,
                                      const DecodeOptions& options = {});

}  // namespace snap
