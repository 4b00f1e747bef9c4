#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "picture/bitmap.h"
#include "picture/gifframes.h"

namespace snap {

// Plays the frames of an animation onto a canvas of the logical screen: the current frame is drawn
// into its rectangle (clipped to the screen; transparent pixels leave the canvas as it is), its
// disposal method applied after it was shown, and after the last frame the whole canvas is
// filled with the background colour. Colours are 0xRRGGBB. A value type owned by one thread
// at a time.
class CGifCompositor {
public:
    CGifCompositor() = default;
    explicit CGifCompositor(GifAnimation animation) : animation_(std::move(animation)) {}

    // Makes the canvas, filled with initialFill; background is used by disposal 2 and after
    // the last frame. False when the canvas cannot be made.
    [[nodiscard]] bool Prepare(uint32_t background, uint32_t initialFill);

    [[nodiscard]] const GifAnimation& animation() const { return animation_; }
    [[nodiscard]] size_t currentFrame() const { return current_; }
    [[nodiscard]] const CBitmap32& canvas() const { return canvas_; }
    // How long the current frame is shown.
    [[nodiscard]] int currentShowMs() const;

    // Draws the current frame, first keeping the area under it when its disposal is 3.
    void DrawCurrent();
    // Disposal 2 fills the current frame's rectangle with the background; disposal 3 puts
    // back the area kept when it was drawn; other values leave the canvas.
    void DisposeCurrent();
    // Steps to the next frame; after the last, to the first with the canvas filled with the
    // background.
    void Advance();
    // Draws a whole picture at (0, 0) over the canvas (a still picture), blending its alpha.
    void DrawPicture(const CBitmap32& picture);

private:
    GifAnimation animation_;
    CBitmap32 canvas_;
    CBitmap32 savedArea_;
    int savedLeft_ = 0;
    int savedTop_ = 0;
    uint32_t background_ = 0xFFFFFF;
    size_t current_ = 0;
};

}  // namespace snap
