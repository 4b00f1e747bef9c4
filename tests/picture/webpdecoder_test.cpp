// The WebP decoder on pictures written by libwebp's encoder, its reduction while decoding, and
// the header inspector on the same files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "modernwriters.h"
#include "picture/boxfilter.h"
#include "picture/decoding.h"
#include "picture/imageinfo.h"
#include "picture/testpictures.h"
#include "picture/thumbnail.h"
#include "picture/webpdecoder.h"

namespace snap::test {
namespace {

// Smooth gradients: lossy coding keeps them close.
TestPicture Gradient(int width, int height, bool alpha = false) {
    // Red rises with x and green with y, blue stays at 128, and alpha, when asked for, rises along
    // the diagonal. Integer division keeps every channel below 255: at x = width - 1 the red is
    // (width - 1) * 255 / width, 254 for width 64.
    TestPicture picture{width, height, {}};
    // Reserving width * height pixels up front lets the push_back loop below run without
    // reallocating.
    picture.pixels.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(Rgba{uint8_t(x * 255 / width), uint8_t(y * 255 / height),
                                          uint8_t(128),
                                          uint8_t(alpha ? (x + y) * 255 / (width + height) : 255)});
    return picture;
}

// One colour everywhere, so any reduction factor must leave the centre pixel at that colour.
TestPicture Plain(int width, int height, Rgba colour) {
    return TestPicture{width, height, std::vector<Rgba>(size_t(width) * size_t(height), colour)};
}

// Lossless coding must give back every channel exactly (difference 0). Lossy coding at quality 95
// may differ by at most 12 per channel on the smooth gradient, and it reports the source size.
TEST(WebpDecoderTest, LosslessIsExactAndLossyIsClose) {
    const TestPicture pattern = ColourPattern(37, 23, true);
    CBitmap32 out;
    DecodeResult result = DecodePicture(WriteWebp(pattern, {.lossless = true}), out);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.format, PictureFormat::Webp);
    EXPECT_EQ(MaxDifference(out, pattern), 0);

    const TestPicture gradient = Gradient(64, 48, true);
    result = DecodePicture(WriteWebp(gradient, {.quality = 95}), out);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.sourceWidth, 64);
    EXPECT_EQ(result.sourceHeight, 48);
    EXPECT_LE(MaxDifference(out, gradient), 12);
}

// Both lossy and lossless files are decoded against each box. The check is the decoded bitmap's
// size, the reported source size (always 800 x 600), and the centre pixel's green.
TEST(WebpDecoderTest, ReducesWhileDecodingButNeverBelowTheFittedSize) {
    for (const bool lossless : {false, true}) {
        const auto webp = WriteWebp(Plain(800, 600, Rgba{90, 120, 150}), {.lossless = lossless});
        struct Case {
            int boxWidth, boxHeight;
            int width, height;  // of the decoded bitmap
        };
        // The factor is the largest whole one that keeps both sides at least the fitted size. For
        // 201 x 200 the scale is max(800/201, 600/200) = 3.98, fitted 201 x 150. A factor of 4
        // gives 200 < 201, so 3 is used: 800/3 = 266, 600/3 = 200. For 90 x 80, a factor of 9
        // would give 88 < 90, so the factor is 8.
        const Case cases[] = {
            {90, 80, 800 / 8, 600 / 8},  // fitted 90 x 67: a factor of 8
            {200, 200, 200, 150},        // fitted 200 x 150: exactly a factor of 4
            {201, 200, 266, 200},        // fitted 201 x 150: a factor of 3
            {799, 600, 800, 600},        // fitted 799 x 599: no reduction
            {1000, 1000, 800, 600},     {0, 0, 800, 600},  // no box
        };
        for (const Case& c : cases) {
            CBitmap32 out;
            const DecodeResult result =
                DecodeWebp(webp, out, {.boxWidth = c.boxWidth, .boxHeight = c.boxHeight});
            const std::string what = std::to_string(c.boxWidth) + " x " +
                                     std::to_string(c.boxHeight) + (lossless ? " lossless" : "");
            ASSERT_TRUE(result.ok()) << what;
            EXPECT_EQ(result.sourceWidth, 800) << what;
            EXPECT_EQ(result.sourceHeight, 600) << what;
            EXPECT_EQ(out.width(), c.width) << what;
            EXPECT_EQ(out.height(), c.height) << what;
            // The plain green of 120 must survive the reduction within 3, whatever factor was
            // chosen.
            EXPECT_NEAR(PixelOf(out, out.width() / 2, out.height() / 2).g, 120, 3) << what;
        }
    }
}

// The thumbnail of a reduced decode has the size of the full-size path and pixels close to it.
TEST(WebpDecoderTest, ThumbnailMatchesTheFullDecode) {
    // Box 90 x 80 on 1600 x 1200: scale max(17.78, 15) = 17.78, fitted 90 x 67.5, truncated to 67.
    const auto webp = WriteWebp(Gradient(1600, 1200), {.quality = 90});
    CThumbnail builder;
    builder.maxWidth = 90;
    builder.maxHeight = 80;
    const CThumbBmp* product = builder.MakeThumbnail(webp, "p.webp", "p.webp");
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->sourceWidth, 1600);
    EXPECT_EQ(product->sourceHeight, 1200);
    ASSERT_EQ(product->bitmap.width(), 90);
    ASSERT_EQ(product->bitmap.height(), 67);

    // The reference is the full-size decode box-filtered to the same 90 x 67, the path the
    // thumbnail would take without reduction.
    CBitmap32 full, reference;
    ASSERT_TRUE(DecodePicture(webp, full).ok());
    ASSERT_EQ(full.width(), 1600);
    ASSERT_TRUE(ResampleBox(full, reference, 90, 67));
    int worst = 0;
    // Rows are compared byte by byte, four bytes a pixel, hence 90 * 4. The worst channel
    // difference may be 6.
    for (int y = 0; y < 67; ++y)
        for (int x = 0; x < 90 * 4; ++x)
            worst = std::max(worst, std::abs(product->bitmap.row(y)[x] - reference.row(y)[x]));
    EXPECT_LE(worst, 6);
}

// The 10 x 10 box is given, yet the bitmap stays 40 x 30: the first frame of the animation comes
// back unreduced. It is red, the first frame's colour. The inspector's answer is discarded; only
// its fields are checked.
TEST(WebpDecoderTest, AnimationGivesItsFirstFrameAndCountsTwoFrames) {
    const Rgba red{200, 20, 20}, blue{20, 20, 200};
    const auto webp = WriteAnimatedWebp({Plain(40, 30, red), Plain(40, 30, blue)});
    CBitmap32 out;
    const DecodeResult result = DecodePicture(webp, out, {.boxWidth = 10, .boxHeight = 10});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(out.width(), 40);
    EXPECT_EQ(out.height(), 30);
    EXPECT_EQ(PixelOf(out, 20, 15), red);

    CImageInfo info;
    (void)info.InspectHeader("a.webp", webp);
    EXPECT_EQ(info.type, ImageType::Webp);
    EXPECT_EQ(info.width, 40u);
    EXPECT_EQ(info.height, 30u);
    EXPECT_EQ(info.frames, 2u);
}

// The header inspector agrees with the encoder on all three first chunks.
TEST(WebpDecoderTest, InspectorReadsWhatTheEncoderWrote) {
    // Alpha decides the bits per pixel, 24 without and 32 with, for lossy and lossless alike. A
    // still picture counts one frame. fileSize is set to the file's length before each inspection.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint16_t bits;
    } const cases[] = {
        {"lossy", WriteWebp(Gradient(301, 199)), 24},
        {"lossy with alpha", WriteWebp(Gradient(301, 199, true)), 32},
        {"lossless", WriteWebp(Gradient(301, 199), {.lossless = true}), 24},
        {"lossless with alpha", WriteWebp(Gradient(301, 199, true), {.lossless = true}), 32},
    };
    for (const Case& c : cases) {
        CImageInfo info;
        info.fileSize = static_cast<uint32_t>(c.bytes.size());
        EXPECT_EQ(info.InspectHeader("x", c.bytes), HeaderAnswer::Read) << c.what;
        EXPECT_EQ(info.type, ImageType::Webp) << c.what;
        EXPECT_EQ(info.width, 301u) << c.what;
        EXPECT_EQ(info.height, 199u) << c.what;
        EXPECT_EQ(info.bitsPerPixel, c.bits) << c.what;
        EXPECT_EQ(info.frames, 1u) << c.what;
    }
}

TEST(WebpDecoderTest, FailuresSayWhy) {
    const auto lossy = WriteWebp(Gradient(64, 48));
    const auto lossless = WriteWebp(Gradient(300, 200), {.lossless = true});
    // The first half of a valid lossy file. The cast to long gives the iterator offset a signed
    // type.
    const std::vector<uint8_t> cut(lossy.begin(), lossy.begin() + long(lossy.size() / 2));
    std::vector<uint8_t> noisy = lossless;
    // Every third byte from offset 40 on is flipped by XOR. The header stays intact while the
    // coded data are spoiled.
    for (size_t i = 40; i < noisy.size(); i += 3) noisy[i] ^= 0x5A;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        DecodeOptions options;
        DecodeStatus status;
    } const cases[] = {
        {"cut in half", cut, {}, DecodeStatus::Damaged},
        {"header only",
         std::vector<uint8_t>(lossy.begin(), lossy.begin() + 30),
         {},
         DecodeStatus::Damaged},
        {"corrupt data", noisy, {}, DecodeStatus::Damaged},
        {"beyond the side limit", lossy, {.maxSide = 63}, DecodeStatus::TooLarge},
        {"lossless beyond the memory limit",
         lossless,
         {.maxMemory = 300 * 200 * 4 - 1},
         DecodeStatus::TooLarge},
        {"lossy within the same memory limit", lossy, {.maxMemory = 1}, DecodeStatus::Ok},
        {"stop requested", lossy, {.stopRequested = [] { return true; }}, DecodeStatus::Stopped},
    };
    // Whatever the failure, the format is still reported as WebP. The output bitmap is empty
    // exactly when the status is not Ok.
    for (const Case& c : cases) {
        CBitmap32 out;
        const DecodeResult result = DecodeWebp(c.bytes, out, c.options);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.format, PictureFormat::Webp) << c.what;
        EXPECT_EQ(out.empty(), c.status != DecodeStatus::Ok) << c.what;
    }
}

}  // namespace
}  // namespace snap::test
