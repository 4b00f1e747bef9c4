/*
 * Tests a thumbnail builder that takes a picture from a file path or from bytes in memory, finds
 * its format from the content and box-filters it into a maxWidth by maxHeight box. The box sides
 * and decode limits are set on the builder before MakeThumbnail; each call returns a pointer to
 * the builder's one product, or null on failure, and lastResult() gives the decode status and
 * format. MakeSubstitute builds a built-in picture into the same product. Several tests compare
 * the builder's output with a full decode box-filtered by ResampleBox, and builders are reused
 * across builds to expose anything left from the build before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "picture/boxfilter.h"
#include "picture/builtinthumbs.h"
#include "picture/decoding.h"
#include "picture/testpictures.h"
#include "picture/thumbnail.h"
#include "support/tempdir.h"

namespace snap::test {
namespace {

// A single colour survives any box filtering, so the corner pixel check holds at every thumbnail
// size.
TestPicture Flat(int width, int height, Rgba colour) {
    return TestPicture{width, height, std::vector<Rgba>(size_t(width) * size_t(height), colour)};
}

TEST(ThumbnailTest, SizesFollowTheFittingRule) {
    struct Case {
        int width, height, boxWidth, boxHeight;
        int thumbWidth, thumbHeight;
    };
    // Each side is scaled by the smaller box-to-source ratio, rounded down, at least 1: 1600 x
    // 1200 into 90 x 80 gives 90 x 67.5, so 90 x 67; 90 x 81 scales by 80 / 81 to 88.9, so 88;
    // 2000 x 1 keeps a height of 1.
    const std::vector<Case> cases = {
        {1600, 1200, 90, 80, 90, 67}, {30, 500, 80, 80, 4, 80}, {2000, 1, 80, 80, 80, 1},
        {90, 80, 90, 80, 90, 80},     {90, 81, 90, 80, 88, 80}, {1, 10000, 90, 80, 1, 80},
    };
    TempDir dir;
    CThumbnail builder;
    for (const Case& c : cases) {
        // The same name each round; WriteBytes replaces the previous case's picture.
        const std::string path = dir.File("picture.bmp");
        WriteBytes(path, WriteColourBmp(Flat(c.width, c.height, {10, 200, 30}), 24));
        builder.maxWidth = c.boxWidth;
        builder.maxHeight = c.boxHeight;
        // In the path form the second argument becomes the product's file name.
        const CThumbBmp* product = builder.MakeThumbnail(path, "cat.bmp");
        ASSERT_NE(product, nullptr) << c.width << " x " << c.height;
        // The returned pointer is the builder's own product, not a new object.
        EXPECT_EQ(product, &builder.product());
        EXPECT_EQ(product->bitmap.width(), c.thumbWidth) << c.width << " x " << c.height;
        EXPECT_EQ(product->bitmap.height(), c.thumbHeight) << c.width << " x " << c.height;
        EXPECT_EQ(product->sourceWidth, c.width);
        EXPECT_EQ(product->sourceHeight, c.height);
        EXPECT_EQ(product->sourcePath, path);
        EXPECT_EQ(product->fileName, "cat.bmp");
        EXPECT_EQ(PixelOf(product->bitmap, 0, 0), (Rgba{10, 200, 30, 255}));
    }
}

TEST(ThumbnailTest, APictureThatFitsKeepsItsPixels) {
    // Exactly the box size, so the thumbnail must equal the palette colours with no difference at
    // all.
    const IndexedPicture picture = IndexPattern(90, 80, 256);
    CThumbnail builder;
    builder.maxWidth = 90;
    builder.maxHeight = 80;
    const CThumbBmp* product =
        builder.MakeThumbnail(WriteIndexedBmp(picture, 8), "/x/p.bmp", "p.bmp");
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(MaxDifference(product->bitmap, picture.Colours()), 0);
}

TEST(ThumbnailTest, TheFormatComesFromTheContentNotTheName) {
    TempDir dir;
    // A .jpg name on PNG content: the format must come from the bytes.
    const std::string path = dir.File("really-a-png.jpg");
    WriteBytes(path, WritePng(Flat(200, 100, {1, 2, 3}), {.colourType = 2}));
    CThumbnail builder;
    const CThumbBmp* product = builder.MakeThumbnail(path, "x.jpg");
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(builder.lastResult().format, PictureFormat::Png);
    // The builder's default box turns 200 x 100 into 90 x 45.
    EXPECT_EQ(product->bitmap.width(), 90);
    EXPECT_EQ(product->bitmap.height(), 45);
}

TEST(ThumbnailTest, FailuresLeaveZeroSizesAndEmptyTexts) {
    TempDir dir;
    CThumbnail builder;
    const std::string good = dir.File("good.bmp");
    WriteBytes(good, WriteColourBmp(Flat(300, 300, {5, 5, 5}), 24));
    const std::string avi = dir.File("movie.avi");
    // Sixteen bytes of a RIFF header with an AVI form type; the literal is split so the last hex
    // escape stops before "AVI", and the length 16 keeps the embedded zero bytes that would
    // otherwise end the string.
    std::string riff(
        "RIFF\x00\x10\x00\x00"
        "AVI LIST",
        16);
    riff += std::string(200, '\0');
    WriteBytes(avi, std::vector<uint8_t>(riff.begin(), riff.end()));
    const std::string cut = dir.File("cut.png");
    auto png = WritePng(Flat(300, 300, {9, 9, 9}), {.colourType = 2});
    // A valid PNG cut in half: good header, pixel data ending early.
    png.resize(png.size() / 2);
    WriteBytes(cut, png);

    // Four failures: a file that is no picture, a truncated picture, a missing file and a
    // directory.
    for (const std::string& bad : {avi, cut, dir.File("missing.gif"), dir.path().string()}) {
        // A good build before each bad one fills the product, so the checks show that a failure
        // clears sizes and texts rather than keeping the previous values.
        ASSERT_NE(builder.MakeThumbnail(good, "good"), nullptr);
        EXPECT_EQ(builder.MakeThumbnail(bad, "bad"), nullptr) << bad;
        EXPECT_EQ(builder.product().sourceWidth, 0) << bad;
        EXPECT_EQ(builder.product().sourceHeight, 0) << bad;
        EXPECT_TRUE(builder.product().sourcePath.empty()) << bad;
        EXPECT_TRUE(builder.product().fileName.empty()) << bad;
    }
    // lastResult holds the latest call's outcome, the directory's failure.
    EXPECT_FALSE(builder.lastResult().ok());
}

TEST(ThumbnailTest, LimitsAreTheBuildersDecodeLimits) {
    CThumbnail builder;
    const auto bytes = WriteColourBmp(Flat(100, 100, {1, 1, 1}), 24);
    // 100 x 100 is 10000 pixels: a limit one below fails with TooLarge and a limit equal to it
    // succeeds, so the limit is inclusive.
    builder.limits.maxPixels = 9999;
    EXPECT_EQ(builder.MakeThumbnail(bytes, "p", "p"), nullptr);
    EXPECT_EQ(builder.lastResult().status, DecodeStatus::TooLarge);
    builder.limits.maxPixels = 10000;
    EXPECT_NE(builder.MakeThumbnail(bytes, "p", "p"), nullptr);
}

TEST(ThumbnailTest, BoxSidesBelowOneMakeAOnePixelThumbnail) {
    CThumbnail builder;
    // A zero and a negative side both count as 1, so a 4 x 3 picture becomes one pixel.
    builder.maxWidth = 0;
    builder.maxHeight = -5;
    const CThumbBmp* product =
        builder.MakeThumbnail(WriteColourBmp(Flat(4, 3, {7, 7, 7}), 24), "p", "p");
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->bitmap.width(), 1);
    EXPECT_EQ(product->bitmap.height(), 1);
}

// A JPEG thumbnail is reduced by the library while decoding, then box-filtered: its size is
// exactly that of the full-size path and its pixels stay close to it.
TEST(ThumbnailTest, ReducedJpegDecodingMatchesTheFullDecode) {
    // 1600 x 1200 of gradients along x, y and the diagonal, with no hard edges where a reduced
    // decode would drift far from the full one.
    TestPicture picture{1600, 1200, {}};
    picture.pixels.reserve(1600 * 1200);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x)
            picture.pixels.push_back(Rgba{uint8_t(x / 7), uint8_t(y / 5), uint8_t((x + y) / 11)});
    const auto jpeg = WriteJpeg(picture, {.quality = 90});

    CThumbnail builder;
    builder.maxWidth = 90;
    builder.maxHeight = 80;
    const CThumbBmp* product = builder.MakeThumbnail(jpeg, "p.jpg", "p.jpg");
    ASSERT_NE(product, nullptr);
    // The size the fitting rule gives for the full picture: 1600 x 1200 into 90 x 80 is 90 x 67.
    ASSERT_EQ(product->bitmap.width(), 90);
    ASSERT_EQ(product->bitmap.height(), 67);

    CBitmap32 full, reference;
    ASSERT_TRUE(DecodePicture(jpeg, full).ok());
    ASSERT_EQ(full.width(), 1600);
    ASSERT_TRUE(ResampleBox(full, reference, 90, 67));
    int worst = 0;
    // Each row is compared over 90 * 4 bytes, every channel of every pixel; the uint8_t values
    // become int before subtracting, so std::abs sees the signed difference.
    for (int y = 0; y < 67; ++y)
        for (int x = 0; x < 90 * 4; ++x)
            worst = std::max(worst, std::abs(product->bitmap.row(y)[x] - reference.row(y)[x]));
    // The reduced decode may stray by up to 6 per channel from box filtering the full-size decode.
    EXPECT_LE(worst, 6);
}

TEST(ThumbnailTest, BuiltInPicturesAre32By32With16Colours) {
    // The numbers with a built-in picture; the numbers checked at the end sit just outside these
    // ranges.
    const std::vector<int> numbers = {338, 345, 346, 347, 348, 349, 350, 351, 352, 353, 354, 355};
    CThumbnail builder;
    builder.maxWidth = 90;
    builder.maxHeight = 80;
    for (const int number : numbers) {
        const std::span<const uint8_t> bytes = BuiltInThumb(number);
        // A 14-byte BMP file header plus a 40-byte info header make 54 bytes, and put the bit
        // count at offset 28.
        ASSERT_GT(bytes.size(), 54u) << number;
        EXPECT_EQ(bytes[28], 4) << number;  // bits per pixel
        // MakeSubstitute writes into the same product as MakeThumbnail and leaves its path and
        // name empty.
        const CBitmap32* bitmap = builder.MakeSubstitute(number);
        ASSERT_NE(bitmap, nullptr) << number;
        EXPECT_EQ(bitmap, &builder.product().bitmap);
        EXPECT_EQ(bitmap->width(), 32);
        EXPECT_EQ(bitmap->height(), 32);
        EXPECT_TRUE(builder.product().sourcePath.empty());
        EXPECT_TRUE(builder.product().fileName.empty());
        std::set<uint32_t> colours;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const Rgba c = PixelOf(*bitmap, x, y);
                // Red, green and blue packed into one key, so the set counts distinct colours and
                // ignores alpha.
                colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        EXPECT_LE(colours.size(), 16u) << number;
        EXPECT_GE(colours.size(), 3u) << number;  // a drawing, not a blank
    }
    // Zero, a negative number and the neighbours of the valid numbers have no picture.
    for (const int other : {0, 337, 339, 344, 356, -1}) {
        EXPECT_TRUE(BuiltInThumb(other).empty());
        EXPECT_EQ(builder.MakeSubstitute(other), nullptr) << other;
    }
}

TEST(ThumbnailTest, EveryBuildReusesTheProduct) {
    CThumbnail builder;
    // 400 x 200 shrinks to 90 x 45; 20 x 10 fits and is kept as is.
    const auto big = WriteColourBmp(Flat(400, 200, {1, 2, 3}), 24);
    const auto small = WriteColourBmp(Flat(20, 10, {4, 5, 6}), 24);
    const CThumbBmp* first = builder.MakeThumbnail(big, "a", "a");
    const CThumbBmp* second = builder.MakeThumbnail(small, "b", "b");
    ASSERT_NE(first, nullptr);
    // Both builds return the same pointer; the second overwrote the first.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->bitmap.width(), 20);
    // The small picture's bottom-right pixel: size and pixels follow the latest build, with
    // nothing left of the larger one.
    EXPECT_EQ(PixelOf(second->bitmap, 19, 9), (Rgba{4, 5, 6, 255}));
    const CThumbBmp* third = builder.MakeThumbnail(big, "a", "a");
    // Rebuilding the large picture grows the product again; 89, 44 is its last pixel.
    EXPECT_EQ(third->bitmap.width(), 90);
    EXPECT_EQ(PixelOf(third->bitmap, 89, 44), (Rgba{1, 2, 3, 255}));
}

// A crawl makes a picture's thumbnail from the bytes it received when it kept them: the same
// thumbnail, pixel for pixel, as from the saved file. One builder makes them all in turn, so
// that a bitmap reused from the build before shows through wherever a decode leaves a pixel
// unwritten.
TEST(ThumbnailTest, FromMemoryEqualsFromTheFile) {
    const TestPicture colours = ColourPattern(640, 480);
    const IndexedPicture indexed = IndexPattern(300, 200, 200);
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> pictures = {
        {"baseline.jpg", WriteJpeg(colours, {.quality = 90})},
        {"progressive.jpg", WriteJpeg(colours, {.progressive = true})},
        {"grey.jpg", WriteJpeg(colours, {.components = 1})},
        {"palette.png", WritePalettePng(indexed, {.colourType = 3, .interlaced = true})},
        {"rgba.png", WritePng(ColourPattern(500, 400, true), {})},
        {"interlaced.png", WritePng(colours, {.colourType = 2, .interlaced = true})},
        {"small.png", WritePng(ColourPattern(40, 30), {.colourType = 2})},
        {"frame.gif",
         WriteGif(320, 240, indexed.palette, {{.left = 10, .top = 20, .picture = indexed}})},
    };
    TempDir dir;
    // One builder per source, each run over all pictures in the same order.
    CThumbnail fromFile, fromMemory;
    for (const auto& [name, bytes] : pictures) {
        const std::string path = dir.File(name);
        WriteBytes(path, bytes);
        const CThumbBmp* expected = fromFile.MakeThumbnail(path, name);
        // The memory form takes the bytes, the path to record and the file name.
        const CThumbBmp* product = fromMemory.MakeThumbnail(bytes, path, name);
        ASSERT_NE(expected, nullptr) << name;
        ASSERT_NE(product, nullptr) << name;
        ASSERT_EQ(product->bitmap.width(), expected->bitmap.width()) << name;
        ASSERT_EQ(product->bitmap.height(), expected->bitmap.height()) << name;
        // Whole rows are compared, stride times height, padding included.
        const size_t size = expected->bitmap.stride() * size_t(expected->bitmap.height());
        EXPECT_TRUE(std::equal(product->bitmap.data(), product->bitmap.data() + size,
                               expected->bitmap.data()))
            << name;
        EXPECT_EQ(product->sourcePath, path);
        EXPECT_EQ(product->sourceWidth, expected->sourceWidth);
    }
}

// A PNG that is not interlaced is box-filtered row by row as it decodes: the thumbnail is the
// one the whole decoded picture gives.
TEST(ThumbnailTest, PngRowsFilteredAsTheyArriveGiveTheWholePicturesThumbnail) {
    const IndexedPicture indexed = IndexPattern(333, 211, 150);
    // Extremes: 37 x 900 scales by 90 / 900 to 3 x 90, and 1001 x 7 goes to 90 wide and under one
    // row high, which the rule raises to 1.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> pictures = {
        {"rgba", WritePng(ColourPattern(640, 480, true), {})},
        {"rgb 16 bits", WritePng(ColourPattern(500, 377), {.colourType = 2, .bitDepth = 16})},
        {"grey", WritePng(ColourPattern(1001, 7), {.colourType = 0})},
        {"palette", WritePalettePng(indexed, {.colourType = 3, .transparentIndexZero = true})},
        {"tall", WritePng(ColourPattern(37, 900), {.colourType = 2})},
        {"fits", WritePng(ColourPattern(60, 50, true), {})},
        {"interlaced", WritePng(ColourPattern(640, 480), {.colourType = 2, .interlaced = true})},
    };
    // The builder keeps its default box; the reference below assumes 90 x 90, the box that gave 90
    // x 45 for 200 x 100.
    CThumbnail builder;
    for (const auto& [name, bytes] : pictures) {
        SCOPED_TRACE(name);
        const CThumbBmp* product = builder.MakeThumbnail(bytes, name, name);
        ASSERT_NE(product, nullptr);
        CBitmap32 full, expected;
        ASSERT_TRUE(DecodePicture(bytes, full).ok());
        const FittedSize size = FitInBox(full.width(), full.height(), 90, 90);
        ASSERT_TRUE(ResampleBox(full, expected, size.width, size.height));
        ASSERT_EQ(product->bitmap.width(), size.width);
        ASSERT_EQ(product->bitmap.height(), size.height);
        // Byte comparison over the reference's stride times height; the sizes were asserted equal
        // just above.
        EXPECT_TRUE(std::equal(product->bitmap.data(),
                               product->bitmap.data() + expected.stride() * size_t(size.height),
                               expected.data()));
        EXPECT_EQ(product->sourceWidth, full.width());
        EXPECT_EQ(product->sourceHeight, full.height());
    }
}

}  // namespace
}  // namespace snap::test
