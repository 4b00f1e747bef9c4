// Decoders that box-filter a thumbnail's rows as they produce them must give exactly the
// pixels of the whole decoded picture box-filtered afterwards, for every variant of every format,
// and fail the same way on the same damage.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "picture/boxfilter.h"
#include "picture/decoding.h"
#include "picture/testpictures.h"
#include "picture/thumbnail.h"

namespace snap::test {
namespace {

// The box side for both the fitted decode and the reference thumbnail; each variant named "that
// fits" is no larger than 90 on either side, so there is nothing to shrink.
constexpr int kBox = 90;

// Options for a decode that fits rows into the kBox square while decoding, instead of keeping the
// whole picture.
DecodeOptions RowsInBox() {
    DecodeOptions options;
    options.boxWidth = kBox;
    options.boxHeight = kBox;
    options.fitRowsInBox = true;
    return options;
}

// Equal sizes first, then equal bytes over stride times height of a, row padding included; the &&
// keeps std::equal from running over a b of another size.
bool SamePixels(const CBitmap32& a, const CBitmap32& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + a.stride() * size_t(a.height()), b.data());
}

// One encoded test file, with the name SCOPED_TRACE prints when a check fails.
struct Variant {
    std::string name;
    std::vector<uint8_t> bytes;
    bool rowsFitted = true;  // false: the decoder keeps the whole picture for this layout
};

// Covers plain and interlaced frames, frames inside the screen, reaching past its edges or
// starting beyond it (left 130 on a 120-wide screen), transparent indices, a local palette and a
// non-zero background index, which is WriteGif's last argument.
std::vector<Variant> GifVariants() {
    const IndexedPicture picture = IndexPattern(301, 203, 200);
    const IndexedPicture small = IndexPattern(150, 97, 60);
    const IndexedPicture wide = IndexPattern(260, 140, 32);
    // Only the palette of a 1 x 1 pattern is kept: 64 screen colours, more than the 60 or 32
    // indices of the small and wide frames.
    const std::vector<Rgba> screenColours = IndexPattern(1, 1, 64).palette;
    return {
        {"GIF", WriteGif(301, 203, picture.palette, {{.picture = picture}})},
        {"GIF interlaced",
         WriteGif(301, 203, picture.palette, {{.picture = picture, .interlaced = true}})},
        {"GIF frame inside the screen, transparent index, background",
         WriteGif(240, 180, screenColours,
                  {{.left = 37, .top = 50, .picture = small, .transparent = 5}}, 9)},
        {"GIF interlaced frame inside the screen",
         WriteGif(240, 180, screenColours,
                  {{.left = 37, .top = 50, .picture = small, .interlaced = true, .transparent = 3}},
                  2)},
        {"GIF frame reaching off the screen, local palette",
         WriteGif(200, 120, screenColours,
                  {{.left = 11, .top = 7, .picture = wide, .localPalette = true}})},
        {"GIF interlaced frame reaching off the screen",
         WriteGif(200, 120, screenColours,
                  {{.left = 11, .top = 7, .picture = wide, .interlaced = true}})},
        {"GIF frame beyond the screen's right edge",
         WriteGif(120, 100, screenColours, {{.left = 130, .top = 4, .picture = small}}, 1)},
        {"GIF that fits",
         WriteGif(80, 60, picture.palette, {{.picture = IndexPattern(80, 60, 200)}})},
    };
}

// Strip layouts with various compressions, byte orders, colour models and orientation 5 are
// expected to be fitted row by row; tiles, bottom-up and mirrored are marked false, so their
// fitted decode must return the whole picture.
std::vector<Variant> TiffVariants() {
    const TestPicture picture = ColourPattern(257, 171, true);
    TestPicture translucent = picture;
    // Alpha for the unassociated-alpha variant is a / 3 plus the low bit of red: a = 255 gives 86
    // with an odd red and 85 with an even one.
    for (Rgba& c : translucent.pixels) c.a = uint8_t(c.a / 3 + (c.r & 1));
    return {
        {"TIFF strips of 3 rows", WriteTiff(picture, {})},
        {"TIFF one strip, deflate, big-endian",
         WriteTiff(picture, {.bigEndian = true, .rowsPerStrip = 171, .deflate = true})},
        {"TIFF unassociated alpha", WriteTiff(translucent, {.withAlpha = true})},
        {"TIFF grey", WriteTiff(picture, {.rowsPerStrip = 8, .photometric = 1})},
        {"TIFF CMYK", WriteTiff(picture, {.photometric = 5})},
        {"TIFF palette", WritePaletteTiff(IndexPattern(199, 133, 200))},
        {"TIFF JPEG YCbCr", WriteTiff(picture, {.jpeg = true})},
        {"TIFF stored left-top", WriteTiff(picture, {.orientation = 5})},
        {"TIFF tiles", WriteTiff(picture, {.tiled = true}), false},
        {"TIFF stored bottom-up", WriteTiff(picture, {.orientation = 4}), false},
        {"TIFF stored mirrored", WriteTiff(picture, {.orientation = 2}), false},
        {"TIFF that fits", WriteTiff(ColourPattern(90, 41), {})},
    };
}

// An RLE8 stream over width x height that leaves whole rows and the ends of rows unpainted:
// runs, absolute runs, deltas within and across rows, and the end mark before the top rows.
std::vector<uint8_t> RleWithGaps(int width, int height) {
    std::vector<uint8_t> s;
    // Rows are painted only while r < height - 9: for height 120 the last delta starts at row 103
    // and lands on 106, so nothing above row 110 is painted.
    for (int r = 0; r < height - 9; ++r) {
        // The delta at the start of row r skips rows r to r + 2 and the first 6 pixels of row r +
        // 3; r += 3 keeps the counter on the row now painted.
        if (r % 11 == 4) {  // move 6 right and 3 rows up, then paint there
            s.insert(s.end(), {0, 2, 6, 3, 20, uint8_t(r % 4)});
            r += 3;
        }
        // An encoded run of 30 to 79 pixels, then the escape 0, 5 for an absolute run of the
        // indices 1, 2, 3, 0, 1, padded with one zero byte because an absolute run must fill a
        // whole number of 16-bit words.
        s.insert(s.end(), {uint8_t(30 + r % 50), uint8_t(r % 4), 0, 5, 1, 2, 3, 0, 1, 0});
        // Every fifth row: at r = 0 the first 35 pixels are painted, the jump lands on x = 75,
        // leaving 35 to 74 blank, and a run of 150 would end at 225, past the 150-wide row;
        // uint8_t(width) needs width at most 255.
        if (r % 5 == 0) s.insert(s.end(), {0, 2, 40, 0, uint8_t(width), 2});  // cut at the edge
        // End of line: the rest of the row stays unpainted and the next row starts at x = 0.
        s.insert(s.end(), {0, 0});
    }
    s.insert(s.end(), {0, 1});
    return s;
}

std::vector<Variant> BmpVariants() {
    const TestPicture picture = ColourPattern(211, 150, true);
    const IndexedPicture indexed = IndexPattern(211, 150, 200);
    const IndexedPicture sixteen = IndexPattern(133, 97, 16);
    // Four colours, enough for the indices 0 to 3 the hand-made stream uses.
    const std::vector<Rgba> rlePalette = {{10, 20, 30}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    return {
        {"BMP 24 bits bottom-up", WriteColourBmp(picture, 24)},
        {"BMP 24 bits top-down", WriteColourBmp(picture, 24, {.topDown = true})},
        {"BMP 32 bits with alpha mask",
         WriteColourBmp(picture, 32,
                        {.header = BmpHeader::V5_124,
                         .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}})},
        {"BMP 16 bits, OS/2 2.x header",
         WriteColourBmp(picture, 16, {.header = BmpHeader::Os2v2_64})},
        {"BMP 8 bits", WriteIndexedBmp(indexed, 8)},
        {"BMP 4 bits top-down", WriteIndexedBmp(sixteen, 4, {.topDown = true})},
        {"BMP 1 bit, OS/2 1.x header",
         WriteIndexedBmp(IndexPattern(203, 101, 2), 1, {.header = BmpHeader::Core12})},
        {"BMP RLE8", WriteIndexedBmp(indexed, 8, {.rle = true})},
        {"BMP RLE4", WriteIndexedBmp(sixteen, 4, {.rle = true})},
        {"BMP RLE8 with gaps and deltas",
         BmpAroundRle(150, 120, 8, rlePalette, RleWithGaps(150, 120))},
        {"BMP that fits", WriteColourBmp(ColourPattern(90, 90), 24)},
    };
}

// Encoded and plain lines, 3 or 4 colour planes, padded lines, runs that carry over line ends, and
// 1-, 2- and 8-bit indexed layouts including 1 bit in 4 planes.
std::vector<Variant> PcxVariants() {
    const TestPicture picture = ColourPattern(199, 143, true);
    const IndexedPicture indexed = IndexPattern(199, 143, 200);
    const IndexedPicture sixteen = IndexPattern(155, 121, 16);
    return {
        {"PCX 24 bits", WriteColourPcx(picture, 3)},
        {"PCX 32 bits, runs across lines, padded",
         WriteColourPcx(picture, 4, {.extraBytesPerLine = 3, .runsAcrossLines = true})},
        {"PCX 8 bits with palette", WriteIndexedPcx(indexed, 8, 1)},
        {"PCX 8 bits grey, not encoded",
         WriteIndexedPcx(indexed, 8, 1, {.encoded = false, .vgaPalette = false})},
        {"PCX 1 bit in 4 planes", WriteIndexedPcx(sixteen, 1, 4)},
        {"PCX 2 bits", WriteIndexedPcx(IndexPattern(155, 121, 4), 2, 1)},
        {"PCX that fits", WriteColourPcx(ColourPattern(33, 90), 3)},
    };
}

// Both tests walk the same files, GIF first, then TIFF, BMP and PCX.
std::vector<Variant> AllVariants() {
    std::vector<Variant> all;
    for (auto&& list : {GifVariants(), TiffVariants(), BmpVariants(), PcxVariants()})
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

TEST(RowFittingTest, RowsFittedAsTheyArriveEqualTheWholePictureBoxFiltered) {
    // The builder's box equals kBox, so its thumbnail can be checked against the same reference.
    CThumbnail builder;
    builder.maxWidth = kBox;
    builder.maxHeight = kBox;
    for (const Variant& v : AllVariants()) {
        SCOPED_TRACE(v.name);
        CBitmap32 whole, expected, rows;
        // Default options give the full-size picture; the reference is box-filtered from it to the
        // FitInBox size, and every path must match it byte for byte.
        ASSERT_TRUE(DecodePicture(v.bytes, whole).ok());
        const FittedSize size = FitInBox(whole.width(), whole.height(), kBox, kBox);
        ASSERT_TRUE(ResampleBox(whole, expected, size.width, size.height));

        const DecodeResult result = DecodePicture(v.bytes, rows, RowsInBox());
        ASSERT_TRUE(result.ok());
        // The fitted decode still reports the source picture's size, not the size of the rows it
        // kept.
        EXPECT_EQ(result.sourceWidth, whole.width());
        EXPECT_EQ(result.sourceHeight, whole.height());
        // A picture already inside the box has nothing to shrink, so even a layout the decoder
        // keeps whole must equal the reference.
        const bool fits = whole.width() <= kBox && whole.height() <= kBox;
        if (v.rowsFitted || fits) {
            EXPECT_TRUE(SamePixels(rows, expected));
        } else {
            // Layouts marked false come back as the whole picture, unreduced.
            EXPECT_TRUE(SamePixels(rows, whole));
        }

        // The builder must reach the reference for every variant, including layouts the decoder
        // leaves whole, so it box-filters whatever the decoder did not.
        const CThumbBmp* product = builder.MakeThumbnail(v.bytes, v.name, v.name);
        ASSERT_NE(product, nullptr);
        EXPECT_TRUE(SamePixels(product->bitmap, expected));
    }
}

// Damaged copies of a picture: cut inside the pixels, cut at the end, and overwritten in the
// middle (compressed data may then fail to decode; plain pixels change) or right after the
// first 8 bytes (the start of a TIFF's first strip, headers of the other formats).
std::vector<std::pair<std::string, std::vector<uint8_t>>> Damaged(
    const std::vector<uint8_t>& bytes) {
    // 64 bytes of 0xFF from a third of the way in: for a 3000-byte file, bytes 1000 to 1063;
    // fill_n stays inside the copy only when it has at least 96 bytes.
    std::vector<uint8_t> scrambled = bytes;
    std::fill_n(scrambled.begin() + long(bytes.size() / 3), 64, uint8_t{0xFF});
    std::vector<uint8_t> early = bytes;
    // Eight 0xFF bytes at offsets 8 to 15.
    std::fill_n(early.begin() + 8, 8, uint8_t{0xFF});
    // A 3000-byte file cut in half keeps its first 1500 bytes; the next copy loses only its last
    // 3.
    return {{"cut in half", {bytes.begin(), bytes.begin() + long(bytes.size() / 2)}},
            {"cut 3 bytes short", {bytes.begin(), bytes.end() - 3}},
            {"overwritten in the middle", scrambled},
            {"overwritten after 8 bytes", early}};
}

// Damaged data: the rows fitted so far are dropped and the status is the whole decode's; what
// still decodes is fitted as the whole picture is.
TEST(RowFittingTest, DamagedDataFailAsTheWholeDecodeFails) {
    for (const Variant& v : AllVariants()) {
        for (const auto& [damage, bytes] : Damaged(v.bytes)) {
            SCOPED_TRACE(v.name + ", " + damage);
            CBitmap32 whole, rows;
            const DecodeResult wholeResult = DecodePicture(bytes, whole);
            const DecodeResult rowsResult = DecodePicture(bytes, rows, RowsInBox());
            // The fitted decode must fail or succeed exactly as the whole decode does, with the
            // same status.
            EXPECT_EQ(rowsResult.status, wholeResult.status);
            if (!rowsResult.ok()) {
                // A failed fitted decode leaves no partial rows behind.
                EXPECT_TRUE(rows.empty());
            } else if (v.rowsFitted) {
                CBitmap32 expected;
                const FittedSize size = FitInBox(whole.width(), whole.height(), kBox, kBox);
                ASSERT_TRUE(ResampleBox(whole, expected, size.width, size.height));
                EXPECT_TRUE(SamePixels(rows, expected));
            }
        }
    }
}

}  // namespace
}  // namespace snap::test
