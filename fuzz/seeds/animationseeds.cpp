#include "seeds/animationseeds.h"

#include "picture/gifanimation.h"

namespace snap::seeds {

using test::AnimFrame;

Seeds AnimatedGifSeeds() {
    auto frame = [](int left, int top, int width, int height, uint8_t fill, int delay, int disposal,
                    int transparent = -1) {
        AnimFrame f;
        f.left = left;
        f.top = top;
        f.width = width;
        f.height = height;
        f.fill = fill;
        f.delay = delay;
        f.disposal = disposal;
        f.transparent = transparent;
        return f;
    };
    AnimFrame holes = frame(1, 1, 4, 3, 0, 10, 1, 7);
    holes.indices = {2, 7, 2, 7, 7, 2, 7, 2, 2, 2, 7, 7};
    test::AnimOptions text;
    text.comment = "seed";
    text.plainTextAfterFirst = true;
    return {
        {"disposals",
         test::WriteAnimatedGif(8, 6,
                                {frame(0, 0, 8, 6, 1, 5, 1), frame(2, 1, 3, 3, 2, 0, 2),
                                 frame(4, 2, 4, 4, 3, 50, 3), holes})},
        {"clipped-no-control",
         test::WriteAnimatedGif(4, 4, {frame(2, 2, 6, 6, 4, -1, 0), frame(0, 0, 2, 2, 5, -1, 0)})},
        {"text-and-comment",
         test::WriteAnimatedGif(4, 4, {frame(0, 0, 4, 4, 6, 4, 0), frame(1, 1, 2, 2, 1, 7, 2)},
                                text)},
    };
}

}  // namespace snap::seeds
