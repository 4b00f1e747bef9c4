#pragma once

#include "picture/bitmap.h"

namespace snap {

struct FittedSize {
    int width = 0;
    int height = 0;
    bool operator==(const FittedSize&) const = default;
};

// The size a width x height picture gets in a box of boxWidth x boxHeight, keeping its
// proportions. A picture that fits keeps its size. Otherwise, with the scale s, the larger of
// width / boxWidth and height / boxHeight in double precision, each side becomes side / s
// truncated toward zero, at least 1 and at most the box's side. Box sides below 1 count as 1.
[[nodiscard]] FittedSize FitInBox(int width, int height, int boxWidth, int boxHeight);

// Resamples source to width x height with a box filter of radius 0.5 (in target pixels): each
// target pixel is the plain average, rounded, of the source pixels whose centres lie inside
// it, all four channels alike. When a target pixel covers no source centre (enlarging), it
// takes the nearest source pixel. target must not be source. False (target empty) when a size
// is not positive or beyond the bitmap limits, or memory runs out. Any thread.
[[nodiscard]] bool ResampleBox(const CBitmap32& source, CBitmap32& target, int width, int height);

}  // namespace snap
