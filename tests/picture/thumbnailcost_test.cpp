// What a thumbnail may cost: a JPEG whose decoding would hold more memory than the cap is
// refused before its data are read, and a stop request ends a decode at its next check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "picture/decoding.h"
#include "picture/testpictures.h"
#include "picture/thumbnail.h"
#include "support/tempdir.h"

namespace snap::test {
namespace {

// The JPEG with its frame header saying width x height, every component sampled as given
// (0x11: 4:4:4; 0: as written, 4:2:0). Its data stay those of the small picture, read as far
// as they go by a decode that starts; one refused for its cost never starts.
std::vector<uint8_t> WithFrame(std::vector<uint8_t> jpeg, int width, int height,
                               uint8_t sampling = 0) {
    for (size_t at = 2; at + 10 < jpeg.size(); ++at) {
        if (jpeg[at] != 0xFF || (jpeg[at + 1] != 0xC0 && jpeg[at + 1] != 0xC2)) continue;
        jpeg[at + 5] = uint8_t(height >> 8);
        jpeg[at + 6] = uint8_t(height);
        jpeg[at + 7] = uint8_t(width >> 8);
        jpeg[at + 8] = uint8_t(width);
        const int components = jpeg[at + 9];
        for (int c = 0; sampling && c < components; ++c) jpeg[at + 11 + 3 * size_t(c)] = sampling;
        return jpeg;
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

TestPicture Pattern(int width, int height) {
    return ColourPattern(width, height);
}

// Progressive JPEGs keep coefficients of the whole picture while they decode: 2 bytes a
// sample. Normal large photos stay under the cap, a 20000 x 5000 one does not; a baseline
// JPEG of any allowed size needs no such buffer. A stop request that says yes at its first
// check tells a picture whose decode started (Stopped) from one refused before (TooLarge)
// without decoding it.
TEST(ThumbnailCostTest, ProgressiveJpegsNeedingTooMuchMemoryAreRefusedBeforeDecoding) {
    const std::vector<uint8_t> progressive = WriteJpeg(Pattern(64, 64), {.progressive = true});
    const std::vector<uint8_t> baseline = WriteJpeg(Pattern(64, 64));
    struct Case {
        const char* what;
        std::vector<uint8_t> jpeg;
        DecodeStatus status;
    } const cases[] = {
        {"6000 x 4000 progressive 4:2:0", WithFrame(progressive, 6000, 4000),
         DecodeStatus::Stopped},
        {"6000 x 4000 progressive 4:4:4", WithFrame(progressive, 6000, 4000, 0x11),
         DecodeStatus::Stopped},
        {"8000 x 6000 progressive 4:2:0", WithFrame(progressive, 8000, 6000),
         DecodeStatus::Stopped},
        {"8000 x 6000 baseline 4:4:4", WithFrame(baseline, 8000, 6000, 0x11),
         DecodeStatus::Stopped},
        {"20000 x 5000 baseline 4:4:4", WithFrame(baseline, 20000, 5000, 0x11),
         DecodeStatus::Stopped},
        {"8000 x 6000 progressive 4:4:4", WithFrame(progressive, 8000, 6000, 0x11),
         DecodeStatus::TooLarge},
        {"20000 x 5000 progressive 4:2:0", WithFrame(progressive, 20000, 5000),
         DecodeStatus::TooLarge},
        {"20000 x 5000 progressive 4:4:4", WithFrame(progressive, 20000, 5000, 0x11),
         DecodeStatus::TooLarge},
    };
    CThumbnail builder;
    builder.stopRequested = [] { return true; };
    for (const Case& c : cases) {
        EXPECT_EQ(builder.MakeThumbnail(c.jpeg, "p.jpg", "p.jpg"), nullptr) << c.what;
        EXPECT_EQ(builder.lastResult().status, c.status) << c.what;
    }
    builder.stopRequested = nullptr;

    // The cap is the builder's decode limit.
    const std::vector<uint8_t> small = WriteJpeg(Pattern(512, 512), {.progressive = true});
    EXPECT_NE(builder.MakeThumbnail(small, "p.jpg", "p.jpg"), nullptr);
    builder.limits.maxMemory = 512 << 10;  // a 512 x 512 progressive JPEG needs 0.75 MB
    EXPECT_EQ(builder.MakeThumbnail(small, "p.jpg", "p.jpg"), nullptr);
    EXPECT_EQ(builder.lastResult().status, DecodeStatus::TooLarge);
    const std::vector<uint8_t> flat = WriteJpeg(Pattern(512, 512));
    EXPECT_NE(builder.MakeThumbnail(flat, "p.jpg", "p.jpg"), nullptr) << "baseline";
}

// The stop request is asked while the picture decodes; the first yes ends the decode.
TEST(ThumbnailCostTest, AStopRequestEndsTheDecodeAtItsNextCheck) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        {"progressive JPEG", WriteJpeg(Pattern(512, 512), {.progressive = true})},
        {"baseline JPEG", WriteJpeg(Pattern(512, 512))},
        {"PNG", WritePng(Pattern(512, 512), {.colourType = 2})},
        {"interlaced PNG", WritePng(Pattern(512, 512), {.colourType = 2, .interlaced = true})},
    };
    for (const Case& c : cases) {
        CThumbnail builder;
        int asked = 0;
        builder.stopRequested = [&asked] {
            ++asked;
            return false;
        };
        ASSERT_NE(builder.MakeThumbnail(c.bytes, "p", "p"), nullptr) << c.what;
        const int whole = asked;
        EXPECT_GT(whole, 10) << c.what << ": asked along the way";

        asked = 0;
        builder.stopRequested = [&asked, whole] { return ++asked == whole / 2; };
        EXPECT_EQ(builder.MakeThumbnail(c.bytes, "p", "p"), nullptr) << c.what;
        EXPECT_EQ(builder.lastResult().status, DecodeStatus::Stopped) << c.what;
        EXPECT_EQ(asked, whole / 2) << c.what << ": not asked again";
        EXPECT_EQ(builder.product().sourceWidth, 0) << c.what;
    }

    // A stop requested before the build reads nothing.
    TempDir dir;
    const std::string path = dir.File("p.png");
    WriteBytes(path, WritePng(Pattern(64, 64), {.colourType = 2}));
    CThumbnail builder;
    builder.stopRequested = [] { return true; };
    EXPECT_EQ(builder.MakeThumbnail(path, "p.png"), nullptr);
    EXPECT_EQ(builder.lastResult().status, DecodeStatus::Stopped);
    builder.stopRequested = nullptr;
    EXPECT_NE(builder.MakeThumbnail(path, "p.png"), nullptr);
}

}  // namespace
}  // namespace snap::test
