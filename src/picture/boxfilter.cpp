#include "picture/boxfilter.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace snap {
namespace {

// The source pixels one target pixel covers along one axis: [first, first + count).
struct Cover {
    int first = 0;
    int count = 0;
};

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
            const uint8_t* in = source.row(sy);
            uint64_t* sum = sums.data();
            for (int tx = 0; tx < width; ++tx, sum += 4) {
                const Cover& across = columns[static_cast<size_t>(tx)];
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
            }
        }
        uint8_t* out = target.row(ty);
        for (int tx = 0; tx < width; ++tx) {
            const uint64_t count =
                static_cast<uint64_t>(columns[static_cast<size_t>(tx)].count) * down.count;
            for (int c = 0; c < 4; ++c) {
                const size_t at = 4 * static_cast<size_t>(tx) + c;
                out[at] = static_cast<uint8_t>((sums[at] + count / 2) / count);
            }
        }
    }
    return true;
}

}  // namespace snap
