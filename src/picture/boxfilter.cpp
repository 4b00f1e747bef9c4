#include "picture/boxfilter.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace snap {
namespace {

using Cover = BoxCover;

int64_t CeilDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// Target pixel i spans [i * S / T, (i + 1) * S / T) in source coordinates; source pixel j
// belongs to it when its centre j + 1/2 lies in that span. Worked in integers, so the spans
// tile the source exactly.
std::vector<Cover> Covers(int source, int target) {
    std::vector<Cover> covers(static_cast<size_t>(target));
    const int64_t s = source, t = target;
    for (int64_t i = 0; i < t; ++i) {
        int64_t first = CeilDiv(2 * i * s - t, 2 * t);
        int64_t end = CeilDiv(2 * (i + 1) * s - t, 2 * t);
        if (first < 0) first = 0;
        if (end > s) end = s;
        if (end <= first) {  // no centre inside: the nearest pixel
            first = (2 * i + 1) * s / (2 * t);
            if (first >= s) first = s - 1;
            end = first + 1;
        }
        covers[static_cast<size_t>(i)] =
            Cover{static_cast<int>(first), static_cast<int>(end - first)};
    }
    return covers;
}

// A quotient of two pictures sides truncated toward zero. The quotients are rationals with
// denominators below 2^16, so one that is not whole lies at least 1/65536 below the next whole
// number; a double that lands a rounding step below a whole quotient is lifted back by the
// small margin instead of being cut to the number below.
int Truncate(double quotient) {
    return static_cast<int>(quotient + 1e-7);
}

}  // namespace

FittedSize FitInBox(int width, int height, int boxWidth, int boxHeight) {
    boxWidth = std::max(boxWidth, 1);
    boxHeight = std::max(boxHeight, 1);
    if (width <= boxWidth && height <= boxHeight) return FittedSize{width, height};
    const double scale =
        std::max(static_cast<double>(width) / boxWidth, static_cast<double>(height) / boxHeight);
    const int w = std::clamp(Truncate(width / scale), 1, boxWidth);
    const int h = std::clamp(Truncate(height / scale), 1, boxHeight);
    return FittedSize{w, h};
}

namespace {

// Adds one source row into the sums of a target row.
void AddSourceRow(const uint8_t* in, const std::vector<Cover>& columns, uint64_t* sum) {
    for (const Cover& across : columns) {
        const uint8_t* p = in + 4 * static_cast<size_t>(across.first);
        uint32_t b = 0, g = 0, r = 0, a = 0;  // one row of a span: below 65536 * 255
        for (int k = 0; k < across.count; ++k, p += 4) {
            b += p[0];
            g += p[1];
            r += p[2];
            a += p[3];
        }
        sum[0] += b;
        sum[1] += g;
        sum[2] += r;
        sum[3] += a;
        sum += 4;
    }
}

// The rounded average sum / count of the pixels of one target pixel. A division per channel
// costs more than the rest of the filter, so a pixel's four channels share a multiplier:
// (n * (floor((2^64 - 1) / d) + 1)) >> 64 is floor(n / d) exactly for every n below 2^32 and
// every d from 2 to 2^32 - 1, which holds when count is below 2^24 (its sums are at most
// 255 * count). A pixel of one source pixel, as when a picture is only a little reduced, is
// that pixel.
class RoundedAverage {
public:
    explicit RoundedAverage(uint64_t count)
        : count_(count),
          multiplier_(count > 1 && count < kLargestFastCount ? UINT64_MAX / count + 1 : 0) {}

    [[nodiscard]] uint8_t operator()(uint64_t sum) const {
        if (count_ == 1) return static_cast<uint8_t>(sum);
        const uint64_t rounded = sum + count_ / 2;
        if (multiplier_ == 0) return static_cast<uint8_t>(rounded / count_);
        return static_cast<uint8_t>((static_cast<unsigned __int128>(rounded) * multiplier_) >> 64);
    }

private:
    static constexpr uint64_t kLargestFastCount = uint64_t{1} << 24;
    uint64_t count_;
    uint64_t multiplier_;
};

// Writes the rounded averages of a target row whose sums cover rowCount source rows.
void PutTargetRow(const std::vector<uint64_t>& sums, const std::vector<Cover>& columns,
                  int rowCount, uint8_t* out) {
    for (size_t tx = 0; tx < columns.size(); ++tx) {
        const RoundedAverage average(static_cast<uint64_t>(columns[tx].count) * rowCount);
        for (size_t c = 0; c < 4; ++c) {
            const size_t at = 4 * tx + c;
            out[at] = average(sums[at]);
        }
    }
}

}  // namespace

bool ResampleBox(const CBitmap32& source, CBitmap32& target, int width, int height) {
    if (source.empty() || &source == &target || !target.AllocateForOverwrite(width, height)) {
        if (&source != &target) target.Clear();
        return false;
    }
    std::vector<Cover> columns, rows;
    std::vector<uint64_t> sums;
    try {
        columns = Covers(source.width(), width);
        rows = Covers(source.height(), height);
        sums.assign(static_cast<size_t>(width) * 4, 0);
    } catch (const std::bad_alloc&) {
        target.Clear();
        return false;
    }
    for (int ty = 0; ty < height; ++ty) {
        const Cover& down = rows[static_cast<size_t>(ty)];
        std::fill(sums.begin(), sums.end(), 0);
        for (int sy = down.first; sy < down.first + down.count; ++sy) {
            AddSourceRow(source.row(sy), columns, sums.data());
        }
        PutTargetRow(sums, columns, down.count, target.row(ty));
    }
    return true;
}

bool CBoxRows::Start(int sourceWidth, int sourceHeight, CBitmap32& target, int width, int height) {
    target_ = nullptr;
    if (width > sourceWidth || height > sourceHeight ||
        !target.AllocateForOverwrite(width, height)) {
        target.Clear();
        return false;
    }
    try {
        columns_ = Covers(sourceWidth, width);
        rows_ = Covers(sourceHeight, height);
        sums_.assign(static_cast<size_t>(width) * 4, 0);
    } catch (const std::bad_alloc&) {
        target.Clear();
        return false;
    }
    target_ = &target;
    sourceHeight_ = sourceHeight;
    sourceY_ = 0;
    targetY_ = 0;
    return true;
}

void CBoxRows::AddRow(const uint8_t* row) {
    if (!target_ || sourceY_ >= sourceHeight_) return;
    // Reducing, the covers tile the source rows in order: each row belongs to one target row.
    const Cover& down = rows_[static_cast<size_t>(targetY_)];
    AddSourceRow(row, columns_, sums_.data());
    ++sourceY_;
    if (sourceY_ < down.first + down.count) return;
    PutTargetRow(sums_, columns_, down.count, target_->row(targetY_));
    std::fill(sums_.begin(), sums_.end(), 0);
    ++targetY_;
}

}  // namespace snap
