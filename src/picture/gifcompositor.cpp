/*
 * Composites an animation's frames onto a canvas the size of its logical screen. Prepare must come
 * first: it makes and fills the canvas and resets the frame index, and the drawing methods do
 * nothing while the canvas is empty. For each frame the caller draws it, shows it, disposes of it,
 * then advances. Disposal 3 relies on DrawCurrent having saved the area under the frame, which
 * DisposeCurrent puts back and drops. Every rectangle goes through ClipTo, so a frame partly or
 * wholly off the screen touches only canvas pixels.
 */
#include "picture/gifcompositor.h"

#include <algorithm>
#include <cstring>

namespace snap {
namespace {

// The part of a w x h rectangle at (left, top) that lies on the canvas.
struct Clip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Clip ClipTo(const CBitmap32& canvas, int left, int top, int width, int height) {
    Clip clip;
    clip.x0 = std::max(left, 0);
    clip.y0 = std::max(top, 0);
    // The right and bottom edges are summed in 64 bits, so a large left plus width cannot
    // overflow. A rectangle wholly off the canvas gives x0 >= x1 or y0 >= y1, and loops over it
    // run zero times.
    clip.x1 = std::min<int64_t>(int64_t{left} + width, canvas.width());
    clip.y1 = std::min<int64_t>(int64_t{top} + height, canvas.height());
    return clip;
}

void Fill(CBitmap32& canvas, const Clip& clip, uint32_t rgb) {
    // 0xRRGGBB is laid out as blue, green, red, then full alpha: 0x336699 becomes {0x99, 0x66,
    // 0x33, 255}.
    const uint8_t pixel[4] = {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), 255};
    for (int y = clip.y0; y < clip.y1; ++y) {
        uint8_t* row = canvas.row(y);
        for (int x = clip.x0; x < clip.x1; ++x) std::memcpy(row + 4 * size_t(x), pixel, 4);
    }
}

uint8_t Blend(uint8_t source, uint8_t target, uint8_t alpha) {
    // This is a rounded integer mix: source 200, target 100 and alpha 128 give (25600 + 12700 +
    // 127) / 255 = 150.
    return uint8_t((source * alpha + target * (255 - alpha) + 127) / 255);
}

// Draws picture with its top-left corner at (left, top), blending by its alpha: transparent
// pixels leave the canvas as it is.
void DrawOver(CBitmap32& canvas, const CBitmap32& picture, int left, int top) {
    const Clip clip = ClipTo(canvas, left, top, picture.width(), picture.height());
    for (int y = clip.y0; y < clip.y1; ++y) {
        // Since x0 >= left and x1 <= left + width, y - top and x - left always fall inside the
        // picture.
        const uint8_t* source = picture.row(y - top);
        uint8_t* target = canvas.row(y);
        for (int x = clip.x0; x < clip.x1; ++x) {
            const uint8_t* s = source + 4 * size_t(x - left);
            uint8_t* t = target + 4 * size_t(x);
            const uint8_t alpha = s[3];
            if (alpha == 255) {
                std::memcpy(t, s, 4);
            } else if (alpha != 0) {
                for (int c = 0; c < 3; ++c) t[c] = Blend(s[c], t[c], alpha);
                // The canvas pixel is made opaque after a partial blend.
                t[3] = 255;
            }
        }
    }
}

// Copies the clipped area out of the canvas into area.
bool CopyOut(const CBitmap32& canvas, const Clip& clip, CBitmap32& area) {
    if (clip.empty() || !area.Allocate(clip.x1 - clip.x0, clip.y1 - clip.y0)) return false;
    for (int y = clip.y0; y < clip.y1; ++y) {
        std::memcpy(area.row(y - clip.y0), canvas.row(y) + 4 * size_t(clip.x0), area.stride());
    }
    return true;
}

void CopyIn(CBitmap32& canvas, const CBitmap32& area, int left, int top) {
    for (int y = 0; y < area.height(); ++y) {
        std::memcpy(canvas.row(top + y) + 4 * size_t(left), area.row(y), area.stride());
    }
}

}  // namespace

bool CGifCompositor::Prepare(uint32_t background, uint32_t initialFill) {
    savedArea_.Clear();
    current_ = 0;
    background_ = background;
    if (!canvas_.Allocate(animation_.width, animation_.height)) return false;
    Fill(canvas_, ClipTo(canvas_, 0, 0, canvas_.width(), canvas_.height()), initialFill);
    return true;
}

int CGifCompositor::currentShowMs() const {
    if (current_ >= animation_.frames.size()) return GifFrameShowMs(-1);
    return GifFrameShowMs(animation_.frames[current_].delay);
}

void CGifCompositor::DrawCurrent() {
    if (canvas_.empty() || current_ >= animation_.frames.size()) return;
    const GifFrame& frame = animation_.frames[current_];
    if (frame.disposal == 3) {
        const Clip clip =
            ClipTo(canvas_, frame.left, frame.top, frame.picture.width(), frame.picture.height());
        // If the copy fails, savedArea_ is cleared, and DisposeCurrent then leaves the frame drawn
        // instead of restoring anything.
        if (CopyOut(canvas_, clip, savedArea_)) {
            savedLeft_ = clip.x0;
            savedTop_ = clip.y0;
        } else {
            savedArea_.Clear();
        }
    }
    DrawOver(canvas_, frame.picture, frame.left, frame.top);
}

void CGifCompositor::DisposeCurrent() {
    if (canvas_.empty() || current_ >= animation_.frames.size()) return;
    const GifFrame& frame = animation_.frames[current_];
    if (frame.disposal == 2) {
        Fill(canvas_,
             ClipTo(canvas_, frame.left, frame.top, frame.picture.width(), frame.picture.height()),
             background_);
    } else if (frame.disposal == 3 && !savedArea_.empty()) {
        CopyIn(canvas_, savedArea_, savedLeft_, savedTop_);
        // Clearing the area here means a second DisposeCurrent for the same frame puts nothing
        // back.
        savedArea_.Clear();
    }
}

void CGifCompositor::Advance() {
    if (animation_.frames.empty()) return;
    // Past the last frame the index wraps to 0, and the canvas restarts from the background rather
    // than from initialFill.
    if (++current_ < animation_.frames.size()) return;
    current_ = 0;
    Fill(canvas_, ClipTo(canvas_, 0, 0, canvas_.width(), canvas_.height()), background_);
}

void CGifCompositor::DrawPicture(const CBitmap32& picture) {
    if (!canvas_.empty()) DrawOver(canvas_, picture, 0, 0);
}

}  // namespace snap
