// The AVIF decoder on pictures written by libavif's encoder, and the header inspector on the
// same files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "modernwriters.h"
#include "picture/avifdecoder.h"
#include "picture/decoding.h"
#include "picture/imageinfo.h"
#include "picture/testpictures.h"
#include "picture/thumbnail.h"

namespace snap::test {
namespace {

// Smooth gradients with alpha rising along the diagonal.
TestPicture Gradient(int width, int height) {
    // Integer division keeps every channel below 255. For 64 x 48 the corner (63, 47) gets red
    // 63*255/64 = 251, green 47*255/48 = 249 and alpha 110*255/112 = 250, while (0, 0) gets alpha
    // 0; the alpha checks below rely on these numbers.
    TestPicture picture{width, height, {}};
    picture.pixels.reserve(size_t(width) * size_t(height));
    // Pixels are pushed row after row, so pixel (x, y) sits at index y * width + x.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(Rgba{uint8_t(x * 255 / width), uint8_t(y * 255 / height),
                                          uint8_t(128), uint8_t((x + y) * 255 / (width + height))});
    return picture;
}

TEST(AvifDecoderTest, DecodesCloseToThePictureWithOrWithoutAlpha) {
    const TestPicture picture = Gradient(64, 48);
    struct Case {
        const char* what;
        AvifOptions options;
    } const cases[] = {
        {"8 bits", {}},
        {"10 bits", {.depth = 10}},
        {"8 bits with alpha", {.alpha = true}},
    };
    for (const Case& c : cases) {
        CBitmap32 out;
        // DecodePicture gets only the bytes and no format, yet the test expects it to report AVIF
        // and the source size.
        const DecodeResult result = DecodePicture(WriteAvif(picture, c.options), out);
        ASSERT_TRUE(result.ok()) << c.what;
        EXPECT_EQ(result.format, PictureFormat::Avif) << c.what;
        EXPECT_EQ(result.sourceWidth, 64) << c.what;
        EXPECT_EQ(result.sourceHeight, 48) << c.what;
        // Lossy coding may move any channel by up to 16 levels.
        EXPECT_LE(MaxDifference(out, picture, false), 16) << c.what;
        // Without an alpha plane every pixel is opaque.
        const Rgba corner = PixelOf(out, 63, 47);
        // With alpha the corner keeps the gradient's 250, give or take 8 for lossy alpha coding;
        // without alpha it must be 255.
        EXPECT_NEAR(corner.a, c.options.alpha ? picture.at(63, 47).a : 255, 8) << c.what;
        EXPECT_NEAR(PixelOf(out, 0, 0).a, c.options.alpha ? 0 : 255, 8) << c.what;
    }
}

TEST(AvifDecoderTest, InspectorReadsWhatTheEncoderWrote) {
    struct Case {
        const char* what;
        AvifOptions options;
        // The expected depth counts every channel: 3 x 8 = 24, 3 x 10 = 30, or 4 x 8 = 32 once
        // alpha adds a fourth 8-bit channel.
        uint16_t bits;
    } const cases[] = {
        {"8 bits", {}, 24},
        {"10 bits", {.depth = 10}, 30},
        {"8 bits with alpha", {.alpha = true}, 32},
    };
    for (const Case& c : cases) {
        const auto avif = WriteAvif(Gradient(301, 199), c.options);
        CImageInfo info;
        // fileSize is set before InspectHeader, which is given only a name and the bytes.
        info.fileSize = static_cast<uint32_t>(avif.size());
        EXPECT_EQ(info.InspectHeader("x", avif), HeaderAnswer::Read) << c.what;
        EXPECT_EQ(info.type, ImageType::Avif) << c.what;
        EXPECT_EQ(info.width, 301u) << c.what;
        EXPECT_EQ(info.height, 199u) << c.what;
        EXPECT_EQ(info.bitsPerPixel, c.bits) << c.what;
        EXPECT_EQ(info.frames, 1u) << c.what;
    }
}

TEST(AvifDecoderTest, ThumbnailIsFittedIntoTheBox) {
    const auto avif = WriteAvif(Gradient(1600, 1200), {.quantizer = 30});
    CThumbnail builder;
    builder.maxWidth = 90;
    builder.maxHeight = 80;
    const CThumbBmp* product = builder.MakeThumbnail(avif, "p.avif", "p.avif");
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->sourceWidth, 1600);
    EXPECT_EQ(product->sourceHeight, 1200);
    // 1600 x 1200 is wider than 90 x 80 in proportion (1600 * 80 >= 1200 * 90), so the width fills
    // the box and the height is 1200 * 90 / 1600 = 67.5, cut to 67.
    EXPECT_EQ(product->bitmap.width(), 90);
    EXPECT_EQ(product->bitmap.height(), 67);
    // The centre column 45 of 90 maps to column 800 of 1600, whose red is 800 * 255 / 1600, about
    // 127.
    EXPECT_NEAR(PixelOf(product->bitmap, 45, 33).r, 127, 8);
}

TEST(AvifDecoderTest, FailuresSayWhy) {
    const auto avif = WriteAvif(Gradient(64, 48));
    // Keeps the first three quarters of the file.
    const std::vector<uint8_t> cut(avif.begin(), avif.begin() + long(avif.size() * 3 / 4));
    std::vector<uint8_t> noBrand = avif;
    // Offsets 0..3 hold the ftyp box size and 4..7 its type, so offset 8 is the first byte of the
    // major brand.
    noBrand[8] = 'x';  // the major brand; "mif1" stays among the compatible ones
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        DecodeOptions options;
        DecodeStatus status;
    } const cases[] = {
        {"cut short", cut, {}, DecodeStatus::Damaged},
        {"header only",
         std::vector<uint8_t>(avif.begin(), avif.begin() + 40),
         {},
         DecodeStatus::Damaged},
        {"beyond the side limit", avif, {.maxSide = 63}, DecodeStatus::TooLarge},
        {"beyond the pixel limit", avif, {.maxPixels = 64 * 48 - 1}, DecodeStatus::TooLarge},
        // Two copies of 3 bytes a pixel (8 bits, 4:4:4).
        {"beyond the memory limit", avif, {.maxMemory = 64 * 48 * 6 - 1}, DecodeStatus::TooLarge},
        {"within the memory limit", avif, {.maxMemory = 64 * 48 * 6}, DecodeStatus::Ok},
        {"stop requested", avif, {.stopRequested = [] { return true; }}, DecodeStatus::Stopped},
    };
    for (const Case& c : cases) {
        CBitmap32 out;
        // Every failure must still report AVIF as the format and leave the bitmap empty; only Ok
        // fills it.
        const DecodeResult result = DecodeAvif(c.bytes, out, c.options);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.format, PictureFormat::Avif) << c.what;
        EXPECT_EQ(out.empty(), c.status != DecodeStatus::Ok) << c.what;
    }
}

}  // namespace
}  // namespace snap::test
