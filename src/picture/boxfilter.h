#pragma once

#include <cstdint>
#include <vector>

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

// The source pixels one target pixel covers along one axis: [first, first + count).
struct BoxCover {
    int first = 0;
    int count = 0;
};

// Box-filters a picture that arrives row by row, top to bottom, into one no larger along
// either side: the pixels ResampleBox gives, while holding the sums of one target row instead
// of the whole source picture. Owned by one thread.
class CBoxRows {
public:
    // Prepares target as width x height (each side at most the source's) for a source of
    // sourceWidth x sourceHeight. False (target empty) when a size is not positive, beyond the
    // bitmap limits or larger than the source's, or memory runs out.
    [[nodiscard]] bool Start(int sourceWidth, int sourceHeight, CBitmap32& target, int width,
                             int height);
    // Adds the next source row, sourceWidth pixels of four bytes; rows past the last are ignored.
    void AddRow(const uint8_t* row);
    // True once every source row was added: the target is complete.
    [[nodiscard]] bool complete() const { return target_ && sourceY_ == sourceHeight_; }

private:
    CBitmap32* target_ = nullptr;
    int sourceHeight_ = 0;
    int sourceY_ = 0;
    int targetY_ = 0;
    std::vector<BoxCover> columns_;
    std::vector<BoxCover> rows_;
    std::vector<uint64_t> sums_;
};

}  // namespace snap
