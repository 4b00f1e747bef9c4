#include "picture/bitmap.h"

#include <new>

namespace snap {

bool CBitmap32::Allocate(int width, int height) {
    return Reshape(width, height, true);
}

bool CBitmap32::AllocateForOverwrite(int width, int height) {
    return Reshape(width, height, false);
}

bool CBitmap32::Reshape(int width, int height, bool zero) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        int64_t{width} * height > kMaxPixels) {
        Clear();
        return false;
    }
    // Memory the bitmap already holds is reused: builders that make one thumbnail after
    // another do not allocate for every picture.
    try {
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        if (zero) {
            pixels_.assign(bytes, 0);
        } else {
            pixels_.resize(bytes);
        }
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
