#pragma once

// WebP and AVIF test pictures written through libwebp's encoders and libavif's.

#include <cstdint>
#include <vector>

#include "picture/testpictures.h"

namespace snap::test {

struct WebpOptions {
    bool lossless = false;
    float quality = 90;
};

// A still WebP of the picture, alpha included (kept exactly when lossless).
std::vector<uint8_t> WriteWebp(const TestPicture& picture, const WebpOptions& options = {});

// An animation of the given frames (each the canvas size), 100 ms apart, lossless.
std::vector<uint8_t> WriteAnimatedWebp(const std::vector<TestPicture>& frames);

struct AvifOptions {
    int depth = 8;       // 8, 10 or 12 bits a channel
    bool alpha = false;  // an alpha plane from the picture's alpha
    int quantizer = 10;  // 0 (best) to 63
};

// A still AVIF of the picture in 4:4:4, written by the fastest encoder setting.
std::vector<uint8_t> WriteAvif(const TestPicture& picture, const AvifOptions& options = {});

}  // namespace snap::test
