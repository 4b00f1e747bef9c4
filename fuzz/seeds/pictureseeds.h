#pragma once
// Seeds of the picture readers: sound pictures of every decoded format and variant, and the
// first bytes of the video types the header inspector knows.

#include <string_view>

#include "seeds/seed.h"

namespace snap::seeds {

// Small pictures written by the writers of the picture tests; each name starts with its
// format ("bmp", "pcx", "png", "gif", "tiff", "jpeg", "webp", "avif").
[[nodiscard]] Seeds PictureSeeds();
// The pictures whose names start with format.
[[nodiscard]] Seeds PicturesOf(std::string_view format);
// Inputs of the header inspector: a first byte that picks the link's name, then the start of
// a picture or video.
[[nodiscard]] Seeds HeaderSeeds();

}  // namespace snap::seeds
