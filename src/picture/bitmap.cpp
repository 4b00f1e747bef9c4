#include "picture/bitmap.h"

#include <new>

namespace snap {

bool CBitmap32::Allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        int64_t{width} * height > kMaxPixels) {
        Clear();
        return false;
    }
    // Memory the bitmap already holds is reused: builders that make one thumbnail after
    // another do not allocate for every picture.
    try {
        pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void CBitmap32::Clear() {
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = 0;
    height_ = 0;
}

}  // namespace snap
