#pragma once

// WebP test pictures written through libwebp's encoder and animation encoder.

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

}  // namespace snap::test
