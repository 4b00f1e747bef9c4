#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "picture/boxfilter.h"

namespace snap {
namespace {

// A bitmap whose pixels are given as grey levels (alpha given separately or opaque).
CBitmap32 Levels(int width, int height, const std::vector<int>& levels,
                 const std::vector<int>& alphas = {}) {
    CBitmap32 bitmap;
    EXPECT_TRUE(bitmap.Allocate(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            uint8_t* p = bitmap.row(y) + 4 * x;
            p[0] = p[1] = p[2] = uint8_t(levels[i]);
            p[3] = uint8_t(alphas.empty() ? 255 : alphas[i]);
        }
    }
    return bitmap;
}

std::vector<int> LevelsOf(const CBitmap32& bitmap) {
    std::vector<int> levels;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) levels.push_back(bitmap.row(y)[4 * x + 1]);
    return levels;
}

TEST(BoxFilterTest, SmallKnownPictures) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<int> levels;
        int toWidth, toHeight;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"2 x 2 blocks",
         4,
         4,
         {0, 4, 8, 8, 8, 0, 8, 8, 100, 100, 1, 2, 100, 100, 3, 4},
         2,
         2,
         {3, 8, 100, 3}},  // (0+4+8+0)/4 = 3, (1+2+3+4)/4 = 2.5 rounds up
        {"3 to 2: the first pixel alone, then the other two", 3, 1, {10, 20, 31}, 2, 1, {10, 26}},
        {"5 to 2: two pixels, then three", 5, 1, {0, 10, 30, 60, 90}, 2, 1, {5, 60}},
        {"columns and rows at once", 3, 3, {9, 0, 0, 0, 0, 0, 0, 0, 90}, 2, 2, {9, 0, 0, 23}},
        {"a single pixel from everything", 3, 2, {1, 2, 3, 4, 5, 6}, 1, 1, {4}},  // 3.5 up
        {"enlarging takes the nearest pixel", 2, 1, {10, 20}, 4, 1, {10, 10, 20, 20}},
        {"same size copies", 2, 2, {1, 2, 3, 4}, 2, 2, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        CBitmap32 out;
        ASSERT_TRUE(ResampleBox(Levels(c.width, c.height, c.levels), out, c.toWidth, c.toHeight))
            << c.what;
        EXPECT_EQ(out.width(), c.toWidth);
        EXPECT_EQ(out.height(), c.toHeight);
        EXPECT_EQ(LevelsOf(out), c.expected) << c.what;
    }
}

TEST(BoxFilterTest, AlphaIsAveragedLikeTheColours) {
    CBitmap32 out;
    ASSERT_TRUE(ResampleBox(Levels(2, 1, {0, 255}, {0, 255}), out, 1, 1));
    EXPECT_EQ(out.row(0)[3], 128);
    EXPECT_EQ(out.row(0)[0], 128);
}

// Every source pixel counts once, in the target pixel whose span holds its centre: compared
// with the average of each span worked out separately.
TEST(BoxFilterTest, TallRampMatchesTheAverageOfEachSpan) {
    for (const auto& [from, to] :
         std::vector<std::pair<int, int>>{{10000, 80}, {997, 13}, {81, 80}}) {
        std::vector<int> levels;
        for (int y = 0; y < from; ++y) levels.push_back((y * 7919) % 256);
        CBitmap32 out;
        ASSERT_TRUE(ResampleBox(Levels(1, from, levels), out, 1, to));
        std::vector<double> sum(size_t(to), 0), count(size_t(to), 0);
        for (int y = 0; y < from; ++y) {
            // The centre y + 1/2 lies in [i * from / to, (i + 1) * from / to).
            const size_t target = size_t((2 * int64_t(y) + 1) * to / (2 * int64_t(from)));
            sum[target] += levels[size_t(y)];
            count[target] += 1;
        }
        for (int i = 0; i < to; ++i) {
            ASSERT_GT(count[size_t(i)], 0);
            EXPECT_EQ(out.row(i)[0], int(std::floor(sum[size_t(i)] / count[size_t(i)] + 0.5)))
                << from << " to " << to << ", row " << i;
        }
    }
}

// Averages are divided through a multiplier: every pixel count from 1 to 4096 with the sums
// where rounding turns (half a count above a multiple) and the largest ones, then counts up to
// and past the largest that takes the multiplier (2^24 - 1) with their largest sums.
TEST(BoxFilterTest, AveragesRoundAsExactDivisionDoes) {
    // A width x height picture reduced to one pixel, whose green channel sums to `sum`: the
    // first pixels are 255, one pixel carries the remainder, the rest are 0.
    const auto check = [](int width, int height, uint64_t sum) {
        const uint64_t count = uint64_t(width) * uint64_t(height);
        CBitmap32 picture;
        ASSERT_TRUE(picture.Allocate(width, height));
        std::fill(picture.data(), picture.data() + picture.stride() * size_t(height), 0);
        const uint64_t high = sum / 255;
        for (uint64_t i = 0; i <= high && i < count; ++i) {
            picture.row(int(i / uint64_t(width)))[4 * (i % uint64_t(width)) + 1] =
                i < high ? 255 : uint8_t(sum % 255);
        }
        CBitmap32 out;
        ASSERT_TRUE(ResampleBox(picture, out, 1, 1));
        EXPECT_EQ(out.row(0)[1], (sum + count / 2) / count)
            << "sum " << sum << " over " << width << " x " << height;
    };
    for (int count = 1; count <= 4096; ++count) {
        const uint64_t n = uint64_t(count), half = n / 2;
        for (const uint64_t sum : {uint64_t(0), half - (half > 0), half, 127 * n + half,
                                   127 * n + half + 1, 255 * n - 1, 255 * n}) {
            check(count, 1, sum);
        }
    }
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{256, 256}, {1000, 1000}, {4095, 4097}, {4096, 4096}}) {
        const uint64_t n = uint64_t(width) * uint64_t(height);
        check(width, height, 255 * n - 1);
        check(width, height, 255 * n);
    }
}

TEST(BoxFilterTest, RefusesWhatItCannotMake) {
    const CBitmap32 source = Levels(2, 2, {1, 2, 3, 4});
    CBitmap32 out;
    EXPECT_FALSE(ResampleBox(source, out, 0, 1));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(ResampleBox(source, out, 1, -1));
    EXPECT_FALSE(ResampleBox(CBitmap32{}, out, 1, 1));
    CBitmap32 self = Levels(2, 2, {1, 2, 3, 4});
    EXPECT_FALSE(ResampleBox(self, self, 1, 1));
    EXPECT_EQ(self.width(), 2);  // left as it was
}

// Rows fed one at a time give what the whole picture gives, byte for byte, and the target is
// complete exactly when the last row has arrived.
TEST(BoxRowsTest, MatchesTheWholePictureFilter) {
    struct Case {
        int width, height, toWidth, toHeight;
    };
    const Case cases[] = {{640, 480, 90, 67}, {1001, 7, 90, 1}, {37, 500, 6, 80}, {90, 80, 90, 80},
                          {300, 200, 300, 1}, {5, 5, 1, 1},     {97, 89, 96, 88}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        CBitmap32 source;
        ASSERT_TRUE(source.Allocate(c.width, c.height));
        uint32_t state = 5;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width * 4; ++x) {
                state = state * 1103515245u + 12345u;
                source.row(y)[x] = uint8_t(state >> 24);
            }
        }
        CBitmap32 whole, streamed;
        ASSERT_TRUE(ResampleBox(source, whole, c.toWidth, c.toHeight));
        CBoxRows rows;
        ASSERT_TRUE(rows.Start(c.width, c.height, streamed, c.toWidth, c.toHeight));
        for (int y = 0; y < c.height; ++y) {
            EXPECT_FALSE(rows.complete());
            rows.AddRow(source.row(y));
        }
        EXPECT_TRUE(rows.complete());
        ASSERT_EQ(streamed.width(), c.toWidth);
        ASSERT_EQ(streamed.height(), c.toHeight);
        const size_t size = whole.stride() * size_t(c.toHeight);
        EXPECT_TRUE(std::equal(whole.data(), whole.data() + size, streamed.data()));
    }
}

TEST(BoxRowsTest, RefusesToEnlarge) {
    CBitmap32 target;
    CBoxRows rows;
    EXPECT_FALSE(rows.Start(10, 10, target, 11, 5));
    EXPECT_FALSE(rows.Start(10, 10, target, 5, 11));
    EXPECT_FALSE(rows.Start(10, 10, target, 0, 5));
    EXPECT_TRUE(target.empty());
    EXPECT_FALSE(rows.complete());
}

TEST(FitInBoxTest, TheRuleAndItsExamples) {
    struct Case {
        int width, height, boxWidth, boxHeight;
        FittedSize expected;
    };
    const std::vector<Case> cases = {
        {1600, 1200, 90, 80, {90, 67}},  // s = 17.78; 1200 / 17.78 = 67.5
        {1600, 1200, 80, 80, {80, 60}},
        {30, 500, 80, 80, {4, 80}},  // s = 6.25; 30 / 6.25 = 4.8
        {2000, 1, 80, 80, {80, 1}},  // 0.04 raised to 1
        {1, 10000, 90, 80, {1, 80}},
        {90, 80, 90, 80, {90, 80}},  // fits: unchanged
        {90, 81, 90, 80, {88, 80}},  // s = 1.0125
        {10, 10, 90, 80, {10, 10}},
        {99, 10, 90, 80, {90, 9}},  // 99 / (99 / 90) is a rounding step below 90 in doubles
        {4000, 3000, 90, 80, {90, 67}},
        {6000, 4000, 90, 80, {90, 60}},
        {5, 5, 0, -3, {1, 1}},  // a box side below 1 counts as 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitInBox(c.width, c.height, c.boxWidth, c.boxHeight), c.expected)
            << c.width << " x " << c.height << " in " << c.boxWidth << " x " << c.boxHeight;
    }
}

// The longer side (relative to the box) fills the box exactly; the other is cut from the exact
// quotient, never a rounding step below it.
TEST(FitInBoxTest, AgreesWithExactArithmetic) {
    const int boxes[][2] = {{90, 80}, {70, 110}, {7, 7}};
    for (const auto& box : boxes) {
        for (int w = 1; w <= 1500; w += 7) {
            for (int h = 1; h <= 1500; h += 11) {
                const FittedSize got = FitInBox(w, h, box[0], box[1]);
                if (w <= box[0] && h <= box[1]) {
                    EXPECT_EQ(got, (FittedSize{w, h}));
                    continue;
                }
                const bool widthRules = int64_t(w) * box[1] >= int64_t(h) * box[0];
                FittedSize exact;
                if (widthRules) {
                    exact = {box[0], int(std::max<int64_t>(1, int64_t(h) * box[0] / w))};
                } else {
                    exact = {int(std::max<int64_t>(1, int64_t(w) * box[1] / h)), box[1]};
                }
                ASSERT_EQ(got, exact) << w << " x " << h << " in " << box[0] << " x " << box[1];
            }
        }
    }
}

}  // namespace
}  // namespace snap
