// Feeds arbitrary bytes to the animated GIF model: every frame the walk finds lies inside the
// data, the caps hold, and the frames that decode are played through one cycle on their
// canvas.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "picture/gifcompositor.h"
#include "picture/gifframes.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    if (const std::optional<snap::GifLayout> layout = snap::ReadGifLayout(bytes, 64)) {
        Check(layout->frames.size() <= 64);
        for (const snap::GifFrameSpan& frame : layout->frames)
            Check(frame.begin >= layout->headerSize && frame.begin < frame.end &&
                  frame.end <= size);
    }
    snap::GifLimits limits;
    limits.maxFrames = 64;
    limits.maxFrameMemory = int64_t{16} << 20;
    limits.decode.maxSide = 2000;
    limits.decode.maxPixels = 1'000'000;
    snap::GifAnimation animation;
    if (snap::LoadGifAnimation(bytes, animation, limits) != snap::GifLoadStatus::Animated) return 0;
    Check(!animation.frames.empty() && animation.frames.size() <= 64);
    snap::CGifCompositor player(std::move(animation));
    if (!player.Prepare(0x808080, 0xC0C0C0)) return 0;
    for (size_t i = 0; i <= player.animation().frames.size(); ++i) {
        player.DisposeCurrent();
        player.DrawCurrent();
        player.Advance();
    }
    return 0;
}
