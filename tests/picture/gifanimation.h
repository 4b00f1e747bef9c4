#pragma once

// Animated GIFs for the tests and the benchmark, written through giflib into memory.

#include <cstdint>
#include <string>
#include <vector>

namespace snap::test {

// One frame: a rectangle of palette indices, its graphic control extension when delay >= 0.
struct AnimFrame {
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
    std::vector<uint8_t> indices;  // width x height; empty: every pixel has index `fill`
    uint8_t fill = 0;
    int delay = -1;  // hundredths; -1 writes no graphic control extension
    int disposal = 0;
    int transparent = -1;  // the transparent index, or none
};

struct AnimOptions {
    bool loopExtension = true;         // an application extension before the first frame
    std::string comment;               // a comment extension after the first frame when not empty
    bool plainTextAfterFirst = false;  // a plain text extension after the first frame
};

// The eight colours of the global table, as 0xRRGGBB: black, red, green, blue, white,
// yellow, magenta, cyan.
inline constexpr uint32_t kAnimPalette[8] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                             0xFFFFFF, 0xFFFF00, 0xFF00FF, 0x00FFFF};

[[nodiscard]] std::vector<uint8_t> WriteAnimatedGif(int screenWidth, int screenHeight,
                                                    const std::vector<AnimFrame>& frames,
                                                    const AnimOptions& options = {});

}  // namespace snap::test
