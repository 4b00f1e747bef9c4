/*
 * Checks the BMP decoder against files built by the writer helpers: indexed and direct-colour
 * pixels in several header kinds, RLE4 and RLE8 streams, hostile headers and truncated files.
 * Decoded pixels are compared with the source picture after applying the precision each format
 * keeps. Every failing case must leave the output bitmap empty. The last test encodes a bitmap
 * with EncodeBmp and decodes it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "picture/bmpcodec.h"
#include "picture/headerfixtures.h"
#include "picture/testpictures.h"

namespace snap::test {
namespace {

// One indexed file to write: the depth, the palette size of the pattern, the picture size, and
// writer options choosing the header kind, row order, RLE or colours-used count.
struct IndexedCase {
    std::string what;
    int bits;
    int colours;
    int width, height;
    BmpOptions options;
};

TEST(BmpDecoderTest, IndexedVariantsGiveThePaletteColours) {
    const std::vector<IndexedCase> cases = {
        {"1 bit", 1, 2, 13, 5, {}},
        {"4 bits", 4, 16, 9, 4, {}},
        {"8 bits", 8, 200, 21, 6, {}},
        {"8 bits top-down", 8, 100, 7, 5, {.topDown = true}},
        {"RLE8", 8, 5, 40, 7, {.rle = true}},
        {"RLE4", 4, 3, 33, 6, {.rle = true}},
        {"RLE8 of an odd width", 8, 256, 3, 3, {.rle = true}},
        {"OS/2 1.x, 3-byte palette", 8, 40, 11, 3, {.header = BmpHeader::Core12}},
        {"OS/2 1.x, 1 bit", 1, 2, 17, 2, {.header = BmpHeader::Core12}},
        {"OS/2 2.x", 4, 16, 10, 3, {.header = BmpHeader::Os2v2_64}},
        {"palette shorter than the depth", 8, 12, 8, 8, {.clrUsed = 12}},
        {"pixel offset left 0", 4, 16, 6, 6, {.zeroOffBits = true}},
        {"V5 header", 8, 30, 5, 9, {.header = BmpHeader::V5_124}},
    };
    for (const IndexedCase& c : cases) {
        const IndexedPicture picture = IndexPattern(c.width, c.height, c.colours);
        CBitmap32 out;
        const DecodeResult result = DecodeBmp(WriteIndexedBmp(picture, c.bits, c.options), out);
        ASSERT_TRUE(result.ok()) << c.what;
        EXPECT_EQ(result.sourceWidth, c.width) << c.what;
        EXPECT_EQ(result.sourceHeight, c.height) << c.what;
        // Indexed pixels carry no loss, so the palette colours must come back exactly.
        EXPECT_EQ(MaxDifference(out, picture.Colours()), 0) << c.what;
    }
}

// The value a channel of `bits` bits comes back as: scaled to 0..255 and rounded.
uint8_t Widened(uint8_t value8, int bits) {
    // Narrows an 8-bit value the way the writer stores it, then widens it back. With 5 bits and
    // 200: top = 31, stored = 200*31/255 = 24, back = round(24*255/31) = round(197.4) = 197.
    const uint32_t top = (1u << bits) - 1;
    const uint32_t stored = value8 * top / 255;
    return uint8_t(std::lround(stored * 255.0 / top));
}

TEST(BmpDecoderTest, DirectColourVariants) {
    const TestPicture picture = ColourPattern(11, 7, true);
    struct Case {
        std::string what;
        int bits;
        BmpOptions options;
        int redBits, greenBits, blueBits, alphaBits;  // 0: absent (alpha then opaque)
    };
    const std::vector<Case> cases = {
        {"24 bits", 24, {}, 8, 8, 8, 0},
        {"24 bits top-down", 24, {.topDown = true}, 8, 8, 8, 0},
        {"32 bits, fourth byte unused", 32, {}, 8, 8, 8, 0},
        {"16 bits 5-5-5", 16, {}, 5, 5, 5, 0},
        {"16 bits 5-6-5 bit fields", 16, {.masks = {0xF800, 0x07E0, 0x001F}}, 5, 6, 5, 0},
        {"16 bits 4-4-4-4 in a V4 header",
         16,
         {.header = BmpHeader::V4_108, .masks = {0x0F00, 0x00F0, 0x000F, 0xF000}},
         4,
         4,
         4,
         4},
        {"32 bits with alpha in a V5 header",
         32,
         {.header = BmpHeader::V5_124, .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
         8,
         8,
         8,
         8},
        {"32 bits alpha bit fields after a 40-byte header",
         32,
         {.masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
         8,
         8,
         8,
         8},
        {"32 bits 10-10-10", 32, {.masks = {0x3FF00000, 0xFFC00, 0x3FF}}, 10, 10, 10, 0},
        {"OS/2 1.x 24 bits", 24, {.header = BmpHeader::Core12}, 8, 8, 8, 0},
    };
    for (const Case& c : cases) {
        CBitmap32 out;
        ASSERT_TRUE(DecodeBmp(WriteColourBmp(picture, c.bits, c.options), out).ok()) << c.what;
        TestPicture expected = picture;
        for (Rgba& p : expected.pixels) {
            // Each channel is narrowed and widened at its own width; a file with no alpha channel
            // must decode as opaque.
            p = Rgba{Widened(p.r, c.redBits), Widened(p.g, c.greenBits), Widened(p.b, c.blueBits),
                     c.alphaBits ? Widened(p.a, c.alphaBits) : uint8_t(255)};
        }
        EXPECT_EQ(MaxDifference(out, expected), 0) << c.what;
    }
}

TEST(BmpDecoderTest, IndicesBeyondThePaletteAreOpaqueBlack) {
    IndexedPicture picture = IndexPattern(8, 2, 16);
    picture.palette.resize(4);  // only four entries written; indices 4..15 point past them
    // Index 15 is past the four written entries and must decode as opaque black; index 2 is within
    // them and keeps its palette colour.
    picture.indices[0] = 15;
    picture.indices[1] = 2;
    CBitmap32 out;
    ASSERT_TRUE(DecodeBmp(WriteIndexedBmp(picture, 4, {.clrUsed = 4}), out).ok());
    EXPECT_EQ(PixelOf(out, 0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(PixelOf(out, 1, 0), picture.palette[2]);
}

// A single-pixel column has rows of 1 byte padded to 4, so the decoder must step 10000 padded
// rows.
TEST(BmpDecoderTest, OneByTenThousand) {
    const IndexedPicture tall = IndexPattern(1, 10000, 7);
    CBitmap32 out;
    ASSERT_TRUE(DecodeBmp(WriteIndexedBmp(tall, 8), out).ok());
    EXPECT_EQ(out.width(), 1);
    EXPECT_EQ(out.height(), 10000);
    EXPECT_EQ(PixelOf(out, 0, 9999), tall.palette[tall.at(0, 9999)]);
}

// A 40-byte header with the given width, height, depth and compression, and some pixels.
std::vector<uint8_t> Header(int32_t width, int32_t height, int bits, uint32_t compression,
                            size_t pixelBytes) {
    CByteWriter w;
    // File header: "BM", file size 0, reserved 0, then the pixel offset. That offset is 54 plus a
    // palette of 4 bytes per entry for 2^bits entries, e.g. 54 + 1024 = 1078 at 8 bits.
    w.Text("BM").LE32(0).LE32(0).LE32(54 + (bits <= 8 ? 4u << bits : 0));
    // Info header: size 40, width and height stored as raw 32-bit values so that negative sizes
    // can be written, planes 1, then the depth.
    w.LE32(40).LE32(uint32_t(width)).LE32(uint32_t(height)).LE16(1).LE16(uint32_t(bits));
    // After the compression the 20 bytes of image size, resolutions and colour counts are left at
    // zero.
    w.LE32(compression).Fill(20, 0);
    // Palette entries are filled with 0x40 so that they are not zero.
    if (bits <= 8) w.Fill(size_t(4) << bits, 0x40);
    // Pixel bytes follow directly; pixelBytes may be far fewer than the declared size needs.
    w.Fill(pixelBytes, 0x11);
    return w.bytes;
}

TEST(BmpDecoderTest, HostileHeadersAreRefusedBeforeAllocating) {
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
        DecodeStatus expected;
    };
    const std::vector<Case> cases = {
        {"width beyond 20000", Header(20001, 1, 24, 0, 64), DecodeStatus::TooLarge},
        {"height beyond 20000, top-down", Header(1, -20001, 24, 0, 64), DecodeStatus::TooLarge},
        {"over 100 megapixels", Header(15000, 15000, 8, 0, 64), DecodeStatus::TooLarge},
        {"largest negative height", Header(4, INT32_MIN, 24, 0, 64), DecodeStatus::TooLarge},
        {"negative width", Header(-4, 4, 24, 0, 64), DecodeStatus::Damaged},
        {"zero height", Header(4, 0, 24, 0, 64), DecodeStatus::Damaged},
        {"pixels cut short", Header(100, 100, 24, 0, 1000), DecodeStatus::Damaged},
        {"2 bits", Header(4, 4, 2, 0, 64), DecodeStatus::Unsupported},
        {"RLE8 on 4 bits", Header(4, 4, 4, 1, 64), DecodeStatus::Unsupported},
        {"bit fields on 24 bits", Header(4, 4, 24, 3, 64), DecodeStatus::Unsupported},
        {"embedded JPEG", Header(4, 4, 24, 4, 64), DecodeStatus::Unsupported},
        {"header size 200",
         [] {
             // Byte 14 is the low byte of the info header size, turning 40 into 200; the 300 pixel
             // bytes keep 200 bytes inside the file.
             auto b = Header(4, 4, 24, 0, 300);
             b[14] = 200;
             return b;
         }(),
         DecodeStatus::Unsupported},
        {"header size beyond the file",
         [] {
             // Cutting to 40 bytes ends the file inside the info header, which starts at 14 and
             // needs 40 bytes.
             auto b = Header(4, 4, 24, 0, 0);
             b.resize(40);
             return b;
         }(),
         DecodeStatus::Damaged},
        {"pixel offset beyond the file",
         [] {
             auto b = Header(2, 2, 24, 0, 16);
             // Bytes 10 and 11 are the low half of the pixel offset, making it 65535 in a file of
             // 54 + 2 * 8 = 70 bytes.
             b[10] = 0xFF;
             b[11] = 0xFF;
             return b;
         }(),
         DecodeStatus::Damaged},
    };
    for (const Case& c : cases) {
        CBitmap32 out;
        EXPECT_EQ(DecodeBmp(c.bytes, out).status, c.expected) << c.what;
        // A refused header must leave nothing allocated in the output.
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST(BmpDecoderTest, EveryCutOfAFileFailsCleanly) {
    const IndexedPicture picture = IndexPattern(9, 5, 16);
    const std::vector<std::vector<uint8_t>> files = {
        WriteIndexedBmp(picture, 4), WriteIndexedBmp(picture, 8, {.rle = true}),
        WriteIndexedBmp(picture, 4, {.rle = true}), WriteColourBmp(ColourPattern(5, 3), 24)};
    for (const auto& file : files) {
        // Tries every prefix, from no bytes up to one byte short of the whole file.
        for (size_t cut = 0; cut < file.size(); ++cut) {
            // The padding of the very last row is not needed.
            CBitmap32 out;
            const DecodeResult result = DecodeBmp(std::span(file.data(), cut), out);
            if (result.ok()) {
                // A decode may succeed only when at most the last 4 bytes are missing.
                EXPECT_GE(cut + 4, file.size()) << "cut at " << cut;
            } else {
                // A failed decode must leave the bitmap empty.
                EXPECT_TRUE(out.empty());
            }
        }
    }
}

// Indices of a 4 x 3 RLE8 picture; 0 is the never-painted background.
const std::vector<Rgba> kRlePalette = {{10, 20, 30}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

TEST(BmpDecoderTest, RleEdgeCases) {
    struct Case {
        std::string what;
        std::vector<uint8_t> stream;
        DecodeStatus expected;
        // Expected pixel (x, y from the top) and colour, or x < 0 for none.
        int x = -1, y = 0;
        Rgba colour{};
    };
    const Rgba unpainted{0, 0, 0, 0};
    const std::vector<Case> cases = {
        {"a run past the right edge is cut",
         {9, 1, 0, 0, 2, 2, 0, 1},
         DecodeStatus::Ok,
         3,
         2,
         kRlePalette[1]},
        {"the next line starts at its left edge",
         {9, 1, 0, 0, 1, 2, 0, 1},
         DecodeStatus::Ok,
         0,
         1,
         kRlePalette[2]},
        {"a delta moves right and up",
         {0, 2, 2, 1, 1, 3, 0, 1},
         DecodeStatus::Ok,
         2,
         1,
         kRlePalette[3]},
        {"pixels skipped by a delta stay unpainted",
         {0, 2, 2, 1, 1, 3, 0, 1},
         DecodeStatus::Ok,
         0,
         2,
         unpainted},
        {"a delta past the top ends the picture",
         {0, 2, 0, 200, 5, 1, 0, 1},
         DecodeStatus::Ok,
         0,
         2,
         unpainted},
        {"a delta past the right edge",
         {0, 2, 250, 0, 3, 1, 0, 0, 1, 2, 0, 1},
         DecodeStatus::Ok,
         0,
         1,
         kRlePalette[2]},
        {"absolute run past the edge",
         {0, 6, 1, 2, 3, 1, 2, 3, 0, 1},
         DecodeStatus::Ok,
         3,
         2,
         kRlePalette[1]},
        {"absolute run past the data", {0, 200, 1, 2, 3}, DecodeStatus::Damaged},
        {"delta cut short", {0, 2, 1}, DecodeStatus::Damaged},
        {"ends before the last line", {4, 1, 0, 0}, DecodeStatus::Damaged},
        {"every line done without end mark",
         {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0},
         DecodeStatus::Ok,
         0,
         0,
         kRlePalette[3]},
        {"empty stream", {}, DecodeStatus::Damaged},
        {"end mark at once", {0, 1}, DecodeStatus::Ok, 1, 1, unpainted},
        {"index beyond the palette", {4, 200, 0, 1}, DecodeStatus::Ok, 0, 2, Rgba{0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        CBitmap32 out;
        // Each stream is wrapped as 4 x 3 at 8 bits. The file is bottom-up, so the first line
        // painted is y = 2 counted from the top, and a delta's upward move lowers y.
        auto file = BmpAroundRle(4, 3, 8, kRlePalette, c.stream);
        if (c.stream.empty()) file.push_back(0);  // keep the pixel offset inside the file
        const DecodeResult result = DecodeBmp(file, out);
        EXPECT_EQ(result.status, c.expected) << c.what;
        // Cases with x < 0 check only the status.
        if (result.ok() && c.x >= 0) {
            EXPECT_EQ(PixelOf(out, c.x, c.y), c.colour) << c.what;
        }
    }
}

TEST(BmpDecoderTest, Rle4NibblesAlternate) {
    // A run of 5 with value 0x12 paints 1, 2, 1, 2, 1; an absolute run of 3 paints 3, 1, 2.
    const std::vector<uint8_t> stream = {5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1};
    CBitmap32 out;
    ASSERT_TRUE(DecodeBmp(BmpAroundRle(5, 2, 4, kRlePalette, stream), out).ok());
    // In a bottom-up file of two rows the first line of the stream is y = 1 from the top.
    const int bottom = 1, top = 0;
    const uint8_t expectedBottom[5] = {1, 2, 1, 2, 1};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelOf(out, x, bottom), kRlePalette[expectedBottom[x]]);
    EXPECT_EQ(PixelOf(out, 0, top), kRlePalette[3]);
    EXPECT_EQ(PixelOf(out, 2, top), kRlePalette[2]);
}

TEST(BmpDecoderTest, EncodedBitmapReadsBack) {
    const TestPicture picture = ColourPattern(7, 3);
    CBitmap32 source;
    ASSERT_TRUE(source.Allocate(7, 3));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x) {
            const Rgba c = picture.at(x, y);
            uint8_t* p = source.row(y) + 4 * x;
            // The bitmap holds bytes in blue, green, red, alpha order.
            p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = 255;
        }
    }
    const auto file = EncodeBmp(source);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->size(), 54u + 3 * 24);  // rows of 21 bytes padded to 24
    CBitmap32 back;
    ASSERT_TRUE(DecodeBmp(*file, back).ok());
    EXPECT_EQ(MaxDifference(back, picture), 0);
    // An empty bitmap cannot be encoded and gives no value.
    EXPECT_FALSE(EncodeBmp(CBitmap32{}).has_value());
}

}  // namespace
}  // namespace snap::test
