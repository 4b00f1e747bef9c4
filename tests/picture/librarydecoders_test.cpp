// The decoders that wrap libpng, giflib, libtiff and libjpeg-turbo, and recognition by content.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zlib.h>

#include "picture/decoding.h"
#include "picture/gifdecoder.h"
#include "picture/jpegcodec.h"
#include "picture/pngcodec.h"
#include "picture/testpictures.h"
#include "picture/tiffdecoder.h"

namespace snap::test {
namespace {

TestPicture Grey(TestPicture p, bool keepAlpha) {
    // Grey encodings are compared with this, so it takes red as the grey level the writer stores;
    // alpha is kept or forced to 255.
    for (Rgba& c : p.pixels) c = Rgba{c.r, c.r, c.r, keepAlpha ? c.a : uint8_t(255)};
    return p;
}

TestPicture Opaque(TestPicture p) {
    // The expected result for encodings that carry no alpha.
    for (Rgba& c : p.pixels) c.a = 255;
    return p;
}

TEST(PngDecoderTest, ColourTypesAndDepths) {
    // All cases encode this one 17 x 9 picture with alpha and require an exact match, so 16-bit
    // samples must reduce to the same 8-bit values.
    const TestPicture picture = ColourPattern(17, 9, true);
    struct Case {
        std::string what;
        PngOptions options;
        TestPicture expected;
    };
    const std::vector<Case> cases = {
        {"RGBA", {.colourType = 6}, picture},
        {"RGB", {.colourType = 2}, Opaque(picture)},
        {"grey", {.colourType = 0}, Grey(picture, false)},
        {"grey and alpha", {.colourType = 4}, Grey(picture, true)},
        {"16-bit RGB", {.colourType = 2, .bitDepth = 16}, Opaque(picture)},
        {"16-bit RGBA", {.colourType = 6, .bitDepth = 16}, picture},
        {"interlaced RGB", {.colourType = 2, .interlaced = true}, Opaque(picture)},
        {"16-bit grey", {.colourType = 0, .bitDepth = 16}, Grey(picture, false)},
        {"interlaced grey", {.colourType = 0, .interlaced = true}, Grey(picture, false)},
        {"interlaced 16-bit grey",
         {.colourType = 0, .bitDepth = 16, .interlaced = true},
         Grey(picture, false)},
    };
    for (const Case& c : cases) {
        CBitmap32 out;
        const DecodeResult result = DecodePng(WritePng(picture, c.options), out);
        EXPECT_TRUE(result.ok()) << c.what;
        EXPECT_EQ(result.sourceWidth, 17) << c.what;
        EXPECT_EQ(MaxDifference(out, c.expected), 0) << c.what;
    }
}

TEST(PngDecoderTest, OneBitGreyComesBackBlackAndWhite) {
    TestPicture picture = ColourPattern(10, 3);
    // Pixels become pure black or white by the lowest bit of red, so one bit per pixel holds them
    // without loss.
    for (Rgba& c : picture.pixels) c = (c.r & 1) ? Rgba{255, 255, 255} : Rgba{0, 0, 0};
    CBitmap32 out;
    ASSERT_TRUE(DecodePng(WritePng(picture, {.colourType = 0, .bitDepth = 1}), out).ok());
    EXPECT_EQ(MaxDifference(out, Grey(picture, false)), 0);
}

TEST(PngDecoderTest, PaletteWithTransparency) {
    const IndexedPicture picture = IndexPattern(9, 9, 16);
    // A 16-colour palette fits at both 4 and 8 bits per index.
    for (const int depth : {4, 8}) {
        CBitmap32 out;
        ASSERT_TRUE(DecodePng(WritePalettePng(picture, {.colourType = 3,
                                                        .bitDepth = depth,
                                                        .transparentIndexZero = true}),
                              out)
                        .ok());
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                const uint8_t index = picture.at(x, y);
                if (index == 0) {
                    // Only alpha is checked for index 0; its colour is left free.
                    EXPECT_EQ(PixelOf(out, x, y).a, 0);
                } else {
                    EXPECT_EQ(PixelOf(out, x, y), picture.palette[index]);
                }
            }
        }
    }
}

TEST(GifDecoderTest, FirstFrameOnTheScreen) {
    const IndexedPicture full = IndexPattern(12, 10, 16);
    CBitmap32 out;
    // out is reused, so the second pass must fully overwrite the first.
    for (const bool interlaced : {false, true}) {
        const auto gif =
            WriteGif(12, 10, full.palette, {{.picture = full, .interlaced = interlaced}});
        const DecodeResult result = DecodeGif(gif, out);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(MaxDifference(out, full.Colours()), 0) << "interlaced " << interlaced;
    }
}

TEST(GifDecoderTest, FramePlacementTransparencyAndLaterFrames) {
    const std::vector<Rgba> palette = {{1, 2, 3}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
    IndexedPicture small = IndexPattern(4, 3, 4);
    small.palette = palette;
    IndexedPicture other = IndexPattern(20, 10, 4);
    other.palette = palette;
    const auto gif = WriteGif(
        20, 10, palette,
        {{.left = 5, .top = 2, .picture = small, .transparent = 0}, {.picture = other}}, 3);
    CBitmap32 out;
    ASSERT_TRUE(DecodeGif(gif, out).ok());
    ASSERT_EQ(out.width(), 20);
    ASSERT_EQ(out.height(), 10);
    // Outside the frame: the background colour, transparent.
    EXPECT_EQ(PixelOf(out, 0, 0), (Rgba{0, 0, 200, 0}));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t index = small.at(x, y);
            // Transparent pixels inside the frame take the same transparent background value.
            const Rgba expected = index == 0 ? Rgba{0, 0, 200, 0} : palette[index];
            EXPECT_EQ(PixelOf(out, 5 + x, 2 + y), expected) << x << "," << y;
        }
    }
}

TEST(GifDecoderTest, LocalPaletteAndAFrameReachingOffTheScreen) {
    const IndexedPicture frame = IndexPattern(6, 6, 4);
    // The screen is 4 x 4, but the 6 x 6 frame at (1, 1) reaches past it, so only a 3 x 3 corner
    // of the frame shows.
    const auto gif = WriteGif(4, 4, {{9, 9, 9}},
                              {{.left = 1, .top = 1, .picture = frame, .localPalette = true}});
    CBitmap32 out;
    ASSERT_TRUE(DecodeGif(gif, out).ok());
    // The bitmap keeps the screen's size and never grows to the frame.
    EXPECT_EQ(out.width(), 4);
    EXPECT_EQ(out.height(), 4);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x)
            EXPECT_EQ(PixelOf(out, x, y), frame.palette[frame.at(x - 1, y - 1)]);
}

TEST(GifDecoderTest, IndicesBeyondAShortColourTableAreOpaqueBlack) {
    // Written with a table of 256 colours, which is then cut to 2 in the screen descriptor: the
    // picture's codes still reach index 255.
    const IndexedPicture picture = IndexPattern(16, 4, 256);
    auto gif = WriteGif(16, 4, picture.palette, {{.picture = picture}});
    // Byte 10 is the packed field of the screen descriptor; low bits of 0 declare a global table
    // of 2 entries.
    gif[10] = uint8_t((gif[10] & 0xF8) | 0);  // 2 entries
    // Of the 768 table bytes (256 colours x 3), only the first 6, two colours, are kept after the
    // 13-byte header.
    gif.erase(gif.begin() + 13 + 6, gif.begin() + 13 + 768);
    CBitmap32 out;
    ASSERT_TRUE(DecodeGif(gif, out).ok());
    for (int x = 0; x < 16; ++x) {
        const uint8_t index = picture.at(x, 1);
        const Rgba expected = index < 2 ? picture.palette[index] : Rgba{0, 0, 0, 255};
        EXPECT_EQ(PixelOf(out, x, 1), expected) << x;
    }
}

TEST(TiffDecoderTest, StripsTilesOrdersAndColourModels) {
    // 37 x 21 is not a multiple of usual strip or tile sizes, so partial strips and edge tiles are
    // exercised.
    const TestPicture picture = ColourPattern(37, 21, true);
    struct Case {
        std::string what;
        TiffOptions options;
        TestPicture expected;
    };
    const std::vector<Case> cases = {
        {"strips", {}, Opaque(picture)},
        {"one strip per row, big-endian", {.bigEndian = true, .rowsPerStrip = 1}, Opaque(picture)},
        {"tiles", {.tiled = true}, Opaque(picture)},
        {"tiles, big-endian, deflate",
         {.bigEndian = true, .tiled = true, .deflate = true},
         Opaque(picture)},
        {"grey", {.photometric = 1}, Grey(picture, false)},
        {"CMYK", {.photometric = 5}, Opaque(picture)},
    };
    for (const Case& c : cases) {
        CBitmap32 out;
        const DecodeResult result = DecodeTiff(WriteTiff(picture, c.options), out);
        EXPECT_TRUE(result.ok()) << c.what;
        EXPECT_EQ(MaxDifference(out, c.expected), 0) << c.what;
    }
    // The library hands out colours multiplied by alpha; they come back divided, so high
    // alphas keep them within rounding.
    TestPicture translucent = picture;
    // 128 + a / 2 keeps every alpha at 128 or above, which bounds the rounding error of undoing
    // the premultiplication.
    for (Rgba& c : translucent.pixels) c.a = uint8_t(128 + c.a / 2);
    CBitmap32 out;
    ASSERT_TRUE(DecodeTiff(WriteTiff(translucent, {.withAlpha = true}), out).ok());
    EXPECT_LE(MaxDifference(out, translucent), 1);

    const IndexedPicture indexed = IndexPattern(9, 4, 50);
    // A 50-colour palette TIFF must decode to its exact colours.
    ASSERT_TRUE(DecodeTiff(WritePaletteTiff(indexed), out).ok());
    EXPECT_EQ(MaxDifference(out, indexed.Colours()), 0);
}

TEST(JpegPictureTest, VariantsDecodeCloseToTheirPixels) {
    // Smooth content keeps the compression error small.
    TestPicture picture{48, 40, {}};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
            picture.pixels.push_back(Rgba{uint8_t(x * 5), uint8_t(y * 6), 128});
    struct Case {
        std::string what;
        JpegOptions options;
        TestPicture expected;
    };
    const std::vector<Case> cases = {
        {"baseline", {}, picture},
        {"progressive", {.progressive = true}, picture},
        {"grey", {.components = 1}, Grey(picture, false)},
        {"CMYK", {.components = 4}, picture},
    };
    for (const Case& c : cases) {
        CBitmap32 out;
        const DecodeResult result = DecodeJpegPicture(WriteJpeg(picture, c.options), out);
        ASSERT_TRUE(result.ok()) << c.what;
        // 12 is the tolerance for JPEG loss on this smooth content across all four variants.
        EXPECT_LE(MaxDifference(out, c.expected), 12) << c.what;
    }
}

TEST(JpegPictureTest, ReducesWhileDecodingButNeverBelowTheFittedSize) {
    TestPicture picture{800, 600, std::vector<Rgba>(800 * 600, Rgba{90, 120, 150})};
    const auto jpeg = WriteJpeg(picture);
    struct Case {
        int boxWidth, boxHeight;
        int width, height;  // of the decoded bitmap
    };
    // The decoder picks the smallest scale n/8 whose size still covers the picture fitted into the
    // box. For a 120 x 120 box the fit is 120 x 90: 1/8 gives 100 x 75, too small, so 2/8 gives
    // 200 x 150. For 201 x 200, 2/8 gives 200 wide, one short, so 3/8 applies.
    const std::vector<Case> cases = {
        {90, 80, 100, 75},                         // fitted 90 x 67: 1/8 is enough
        {120, 120, 200, 150},                      // fitted 120 x 90: 2/8
        {200, 200, 200, 150},                      // fitted 200 x 150: exactly 2/8
        {201, 200, 300, 225},                      // fitted 201 x 150: 3/8
        {799, 600, 800, 600},                      // fitted 799 x 599: no reduction
        {1000, 1000, 800, 600}, {0, 0, 800, 600},  // no box
    };
    for (const Case& c : cases) {
        CBitmap32 out;
        const DecodeResult result =
            DecodeJpegPicture(jpeg, out, {.boxWidth = c.boxWidth, .boxHeight = c.boxHeight});
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.sourceWidth, 800);
        EXPECT_EQ(result.sourceHeight, 600);
        EXPECT_EQ(out.width(), c.width) << c.boxWidth << " x " << c.boxHeight;
        EXPECT_EQ(out.height(), c.height) << c.boxWidth << " x " << c.boxHeight;
        // The flat green of 120 must survive every reduction.
        EXPECT_NEAR(PixelOf(out, out.width() / 2, out.height() / 2).g, 120, 2);
    }
}

TEST(JpegPictureTest, CutDataFailButRepairableDamageIsAccepted) {
    const auto jpeg = WriteJpeg(ColourPattern(64, 64));
    CBitmap32 out;
    // Half the file is kept, which ends the data well before the end marker.
    const std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
    // Damaged leaves the bitmap empty as well.
    EXPECT_EQ(DecodeJpegPicture(cut, out).status, DecodeStatus::Damaged);
    EXPECT_TRUE(out.empty());
    // Stray bytes before the end marker: the library warns and goes on.
    std::vector<uint8_t> stray(jpeg.begin(), jpeg.end() - 2);
    // Two stray bytes, then the end marker put back.
    stray.insert(stray.end(), {0x12, 0x34, 0xFF, 0xD9});
    EXPECT_TRUE(DecodeJpegPicture(stray, out).ok());
}

// A sound file of each format; the hostile cases below start from these.
std::vector<std::pair<std::string, std::vector<uint8_t>>> SoundFiles() {
    // The same 24 x 16 content for every format, so each cut below lands at a comparable point.
    const TestPicture picture = ColourPattern(24, 16);
    const IndexedPicture indexed = IndexPattern(24, 16, 16);
    return {
        {"png", WritePng(picture, {.colourType = 2})},
        {"interlaced png", WritePng(picture, {.colourType = 2, .interlaced = true})},
        {"gif", WriteGif(24, 16, indexed.palette, {{.picture = indexed}})},
        {"tiff", WriteTiff(picture, {})},
        {"jpeg", WriteJpeg(picture)},
        {"progressive jpeg", WriteJpeg(picture, {.progressive = true})},
    };
}

TEST(PictureDecodingTest, TruncatedFilesFail) {
    for (const auto& [what, file] : SoundFiles()) {
        for (const double part : {0.1, 0.5, 0.9}) {
            // Cuts at 10, 50 and 90 percent of the file size; every one must fail and leave the
            // output empty.
            const size_t cut = size_t(double(file.size()) * part);
            CBitmap32 out;
            const DecodeResult result = DecodePicture(std::span(file.data(), cut), out);
            EXPECT_FALSE(result.ok()) << what << " cut to " << cut;
            EXPECT_TRUE(out.empty()) << what;
        }
    }
}

TEST(PictureDecodingTest, HugeDeclaredSizesAreRefusedFromTheHeader) {
    // Each file's declared size is patched to 30000 x 30000 (or 65535) with no data for it.
    CBitmap32 out;
    auto png = WritePng(ColourPattern(4, 4), {.colourType = 2});
    // Bytes 16 to 23 are the IHDR width and height; 0x7530 is the 30000 stated above.
    png[16] = 0, png[17] = 0, png[18] = 0x75, png[19] = 0x30;  // IHDR width, big-endian
    png[20] = 0, png[21] = 0, png[22] = 0x75, png[23] = 0x30;
    // The changed IHDR fails its CRC first, so the data counts as damaged rather than too large.
    EXPECT_EQ(DecodePicture(png, out).status, DecodeStatus::Damaged);  // the CRC no longer fits
    // The CRC covers 17 bytes from offset 12: the 4-byte chunk type and 13 bytes of IHDR data. It
    // is written big-endian at bytes 29 to 32.
    const uLong crc = crc32(0, png.data() + 12, 17);                   // chunk type and data
    for (int i = 0; i < 4; ++i) png[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    // With a matching CRC, the size alone is refused before any pixel data is read.
    EXPECT_EQ(DecodePicture(png, out).status, DecodeStatus::TooLarge);

    const IndexedPicture indexed = IndexPattern(4, 4, 4);
    auto gif = WriteGif(4, 4, indexed.palette, {{.picture = indexed}});
    // Bytes 6 to 9 hold the screen width and height, each set to 65535.
    gif[6] = 0xFF, gif[7] = 0xFF, gif[8] = 0xFF, gif[9] = 0xFF;  // the screen
    EXPECT_EQ(DecodePicture(gif, out).status, DecodeStatus::TooLarge);

    // A 4 x 4 JPEG has 16 pixels, one more than the 15 allowed.
    EXPECT_EQ(DecodePicture(WriteJpeg(ColourPattern(4, 4)), out, {.maxPixels = 15}).status,
              DecodeStatus::TooLarge);
    // 40 wide against a maxSide of 39: a single side too long is refused even though the area is
    // small.
    EXPECT_EQ(DecodePicture(WriteTiff(ColourPattern(40, 4), {}), out, {.maxSide = 39}).status,
              DecodeStatus::TooLarge);
    EXPECT_TRUE(out.empty());
}

TEST(PictureDecodingTest, RecognisesTheFormatFromTheContent) {
    const TestPicture picture = ColourPattern(3, 3);
    const IndexedPicture indexed = IndexPattern(3, 3, 4);
    struct Case {
        std::vector<uint8_t> bytes;
        PictureFormat format;
    };
    // Both TIFF byte orders must be recognised.
    const std::vector<Case> cases = {
        {WriteJpeg(picture), PictureFormat::Jpeg},
        {WritePng(picture, {}), PictureFormat::Png},
        {WriteGif(3, 3, indexed.palette, {{.picture = indexed}}), PictureFormat::Gif},
        {WriteTiff(picture, {}), PictureFormat::Tiff},
        {WriteTiff(picture, {.bigEndian = true}), PictureFormat::Tiff},
        {WriteColourBmp(picture, 24), PictureFormat::Bmp},
        {WriteColourPcx(picture, 3), PictureFormat::Pcx},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectPictureFormat(c.bytes), c.format) << PictureFormatName(c.format);
        CBitmap32 out;
        const DecodeResult result = DecodePicture(c.bytes, out);
        EXPECT_TRUE(result.ok()) << PictureFormatName(c.format);
        EXPECT_EQ(result.format, c.format);
        EXPECT_EQ(out.width(), 3);
    }
    // The explicit length of 16 keeps the zero bytes inside the RIFF header.
    const std::string avi = std::string("RIFF\x10\0\0\0AVI LIST", 16) + std::string(64, '\0');
    // A RIFF video, HTML, nothing at all, and bare GIF and PNG signatures with no data after them
    // must all fail to decode.
    const std::string others[] = {avi, "<html><body></body></html>", "", "GIF8", "\x89PNG"};
    for (const std::string& text : others) {
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        CBitmap32 out;
        EXPECT_FALSE(DecodePicture(bytes, out).ok());
    }
    // A RIFF file is not taken for any picture format, even though it shares a form with WebP.
    EXPECT_EQ(DetectPictureFormat(std::vector<uint8_t>(avi.begin(), avi.end())),
              PictureFormat::Unknown);
}

}  // namespace
}  // namespace snap::test
