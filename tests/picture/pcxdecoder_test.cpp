/*
 * Tests the PCX decoder by writing pictures with the byte-level PCX writers, decoding them and
 * requiring an exact match in size and colours. Cases cover bit depths, plane counts, plain and
 * run-length lines, padded lines and runs that cross lines. They also cover the grey levels used
 * when no VGA palette is present and 3- or 4-plane colour. Further tests build a DCX container by
 * hand and expect its first page, patch header bytes to get a set status for each hostile file,
 * require every truncated file to fail, and check the header test used to recognise PCX data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bytes.h"
#include "picture/pcxdecoder.h"
#include "picture/testpictures.h"

namespace snap::test {
namespace {

// A width of 19 is not a multiple of 8, so at 1 bit a line takes 3 bytes with 5 unused bits at the
// end, and the decoder must stop at the picture width.
TEST(PcxDecoderTest, IndexedVariants) {
    struct Case {
        std::string what;
        int bits, planes, colours;
        PcxOptions options;
    };
    const std::vector<Case> cases = {
        {"1 bit, 1 plane", 1, 1, 2, {}},
        {"1 bit, 4 planes (16 colours)", 1, 4, 16, {}},
        {"1 bit, 3 planes (8 colours)", 1, 3, 8, {}},
        {"2 bits packed", 2, 1, 4, {}},
        {"4 bits packed", 4, 1, 16, {}},
        {"8 bits with the 256-colour palette", 8, 1, 256, {}},
        {"8 bits, plain rows", 8, 1, 100, {.encoded = false}},
        {"8 bits, padded lines", 8, 1, 50, {.extraBytesPerLine = 3}},
        {"8 bits, one colour, runs across lines", 8, 1, 1, {.runsAcrossLines = true}},
        {"4 planes, runs across lines", 1, 4, 16, {.runsAcrossLines = true}},
    };
    for (const Case& c : cases) {
        IndexedPicture picture = IndexPattern(19, 6, c.colours);
        // WriteIndexedPcx puts the picture's palette into the header, so this also changes the
        // written palette to match the expected colours.
        if (c.bits == 1 && c.planes == 1) {  // one-plane pictures are black and white
            picture.palette = {{0, 0, 0}, {255, 255, 255}};
        }
        CBitmap32 out;
        const DecodeResult result =
            DecodePcx(WriteIndexedPcx(picture, c.bits, c.planes, c.options), out);
        ASSERT_TRUE(result.ok()) << c.what;
        EXPECT_EQ(result.sourceWidth, 19) << c.what;
        EXPECT_EQ(result.sourceHeight, 6) << c.what;
        // MaxDifference returns 256 when the sizes differ, so a zero here also confirms the
        // decoded dimensions.
        EXPECT_EQ(MaxDifference(out, picture.Colours()), 0) << c.what;
    }
}

// Without the trailing 256-colour palette, an 8-bit single-plane file is decoded with each index
// as a grey level; for example, x = 0 on row 4 has index (0 + 12) % 200 = 12, giving grey 12.
TEST(PcxDecoderTest, EightBitsWithoutPaletteAreGreyLevels) {
    const IndexedPicture picture = IndexPattern(5, 5, 200);
    CBitmap32 out;
    ASSERT_TRUE(DecodePcx(WriteIndexedPcx(picture, 8, 1, {.vgaPalette = false}), out).ok());
    for (int x = 0; x < 5; ++x) {
        const uint8_t level = picture.at(x, 4);
        EXPECT_EQ(PixelOf(out, x, 4), (Rgba{level, level, level, 255}));
    }
}

TEST(PcxDecoderTest, ColourPlanes) {
    for (const int planes : {3, 4}) {
        // Only the 4-plane pictures carry varying alpha, since the fourth plane holds the alpha
        // channel.
        const TestPicture picture = ColourPattern(13, 4, planes == 4);
        for (const bool encoded : {true, false}) {
            CBitmap32 out;
            ASSERT_TRUE(DecodePcx(WriteColourPcx(picture, planes, {.encoded = encoded}), out).ok());
            EXPECT_EQ(MaxDifference(out, picture), 0) << planes << " planes";
        }
    }
}

TEST(PcxDecoderTest, FirstPageOfADcxFile) {
    const IndexedPicture first = IndexPattern(6, 4, 16);
    const IndexedPicture second = IndexPattern(3, 3, 4);
    const auto page1 = WriteIndexedPcx(first, 4, 1);
    const auto page2 = WriteIndexedPcx(second, 4, 1);
    // The 16-byte head holds the magic number, the offset of page 1 (16), the offset of page 2
    // (just after page 1), and a zero that ends the offset table, which is why the last four bytes
    // stay zero.
    std::vector<uint8_t> dcx(16, 0);
    StoreLE<uint32_t>(dcx, 0, 0x3ADE68B1);
    StoreLE<uint32_t>(dcx, 4, 16);
    StoreLE<uint32_t>(dcx, 8, uint32_t(16 + page1.size()));
    dcx.insert(dcx.end(), page1.begin(), page1.end());
    dcx.insert(dcx.end(), page2.begin(), page2.end());
    CBitmap32 out;
    ASSERT_TRUE(DecodePcx(dcx, out).ok());
    EXPECT_EQ(MaxDifference(out, first.Colours()), 0);

    // The first offset now points 5 bytes past the end of the file, so no page can be read.
    StoreLE<uint32_t>(dcx, 4, uint32_t(dcx.size() + 5));  // first page beyond the file
    EXPECT_EQ(DecodePcx(dcx, out).status, DecodeStatus::Damaged);
}

TEST(PcxDecoderTest, HostileFiles) {
    const auto good = WriteIndexedPcx(IndexPattern(10, 10, 16), 4, 1);
    // Copies the good file and overwrites bytes from offset at. The header holds x min, y min, x
    // max and y max as 16-bit little-endian values at 4, 6, 8 and 10, the plane count at 65 and
    // the bytes per line at 66.
    const auto patched = [&](size_t at, std::vector<uint8_t> values) {
        auto bytes = good;
        for (size_t i = 0; i < values.size(); ++i) bytes[at + i] = values[i];
        return bytes;
    };
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
        DecodeStatus expected;
    };
    // These cases are based on a 10 × 10 picture at 4 bits, which needs 5 bytes a line. The
    // patches set the maxima to 0 (1 × 1), x min 5 above x max 4, x max 0x7530 (30000), both
    // maxima 0xFFFF, 2 bytes a line, and 0 or 2 planes. Two cases cut the file at 128 bytes,
    // leaving no pixel data, or at 100 bytes, inside the header.
    const std::vector<Case> cases = {
        {"last column before the first", patched(8, {0, 0, 0, 0}), DecodeStatus::Ok},  // 1 x 1
        {"x max below x min", patched(4, {5, 0, 5, 0, 4, 0}), DecodeStatus::Damaged},
        {"wider than 20000", patched(8, {0x30, 0x75}), DecodeStatus::TooLarge},
        {"65536 x 65536", patched(8, {0xFF, 0xFF, 0xFF, 0xFF}), DecodeStatus::TooLarge},
        {"line shorter than its pixels", patched(66, {2, 0}), DecodeStatus::Damaged},
        {"no planes", patched(65, {0}), DecodeStatus::Unsupported},
        {"4 bits in 2 planes", patched(65, {2}), DecodeStatus::Unsupported},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 128),
         DecodeStatus::Damaged},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 100),
         DecodeStatus::Damaged},
    };
    for (const Case& c : cases) {
        CBitmap32 out;
        EXPECT_EQ(DecodePcx(c.bytes, out).status, c.expected) << c.what;
        // Whatever the status, the output must be empty on failure and filled on success.
        EXPECT_EQ(out.empty(), c.expected != DecodeStatus::Ok) << c.what;
    }
}

TEST(PcxDecoderTest, EveryCutOfThePixelDataFails) {
    const auto file = WriteColourPcx(ColourPattern(8, 5), 3);
    // Cuts run from 0 bytes up to one byte short of the file; a 3-plane colour file has no
    // trailing palette, so every cut loses pixel data.
    for (size_t cut = 0; cut < file.size(); ++cut) {
        CBitmap32 out;
        EXPECT_FALSE(DecodePcx(std::span(file.data(), cut), out).ok()) << "cut at " << cut;
    }
}

TEST(PcxDecoderTest, RecognisedByItsHeader) {
    const auto good = WriteIndexedPcx(IndexPattern(2, 2, 2), 1, 1);
    EXPECT_TRUE(LooksLikePcx(good));
    auto wrongVersion = good;
    // The writer puts version 5 in byte 1 and the bits per pixel in byte 3; 3 bits is not a depth
    // the writers produce.
    wrongVersion[1] = 1;
    EXPECT_FALSE(LooksLikePcx(wrongVersion));
    auto wrongDepth = good;
    wrongDepth[3] = 3;
    EXPECT_FALSE(LooksLikePcx(wrongDepth));
    // A newline is byte 0x0A, the same first byte as a PCX file, so the check must look beyond the
    // first byte.
    const std::vector<uint8_t> text = {'\n', 'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(LooksLikePcx(text));
}

}  // namespace
}  // namespace snap::test
