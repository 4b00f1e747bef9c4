/*
 * Tests the header inspector against small pictures built byte by byte by the fixture writers.
 * Most cases go through CImageInfo::InspectHeader on a whole or cut buffer and compare the six
 * measured fields, while the JPEG cases also cover reading on past the inspected bytes with ReadOn
 * and EndOfFile. The last test calls each format reader directly. Cutting a buffer short checks
 * the MoreData answer and how far the fields are filled before the bytes run out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "headerfixtures.h"
#include "picture/headerreaders.h"
#include "picture/imageinfo.h"
#include "picture/jpegheaderwalker.h"

namespace snap {
namespace {

using test::GifShape;
using test::JpegShape;
using test::TiffShape;

// The fields are in the order used by the brace-initialised expectations below: type, width,
// height, bits per pixel, dpi, frames.
struct Measured {
    ImageType type;
    uint32_t width, height;
    uint16_t bits;
    uint32_t dpi, frames;
};

// Each field is compared on its own so that a failure names the field, and `what` names the case.
void ExpectMeasured(const CImageInfo& info, const Measured& m, const std::string& what) {
    EXPECT_EQ(info.type, m.type) << what;
    EXPECT_EQ(info.width, m.width) << what;
    EXPECT_EQ(info.height, m.height) << what;
    EXPECT_EQ(info.bitsPerPixel, m.bits) << what;
    EXPECT_EQ(info.dpi, m.dpi) << what;
    EXPECT_EQ(info.frames, m.frames) << what;
}

// The file size is set to the buffer's size before inspecting. The answer is dropped, so callers
// that use this judge only by the fields left in `info`.
CImageInfo Inspect(const std::vector<uint8_t>& bytes, std::string_view name = "x") {
    CImageInfo info;
    info.fileSize = static_cast<uint32_t>(bytes.size());
    (void)info.InspectHeader(name, bytes);
    return info;
}

// The vector is taken by value, so the caller's bytes stay whole. Every call here passes a count
// below the size.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t count) {
    bytes.resize(count);
    return bytes;
}

// The expectations give 8 bits per component (1, 3, 4 components give 8, 24, 32). For unit 2, 28
// per centimetre is 28 × 2.54 = 71.12, kept as 71. Unit 0 gives 96, and an unknown unit or no JFIF
// segment gives 0. The progressive and arithmetic frame markers measure like the baseline one.
TEST(JpegHeader, SizeDepthAndResolutionByDensityUnit) {
    struct Case {
        const char* what;
        JpegShape shape;
        Measured expected;
    } const cases[] = {
        {"72 dots per inch", {}, {ImageType::Jpeg, 640, 480, 24, 72, 1}},
        {"28 dots per centimetre",
         {.densityUnit = 2, .density = 28},
         {ImageType::Jpeg, 640, 480, 24, 71, 1}},
        {"no unit", {.densityUnit = 0, .density = 1}, {ImageType::Jpeg, 640, 480, 24, 96, 1}},
        {"unknown unit", {.densityUnit = 3, .density = 300}, {ImageType::Jpeg, 640, 480, 24, 0, 1}},
        {"no JFIF segment", {.jfif = false}, {ImageType::Jpeg, 640, 480, 24, 0, 1}},
        {"grey", {.components = 1}, {ImageType::Jpeg, 640, 480, 8, 72, 1}},
        {"CMYK", {.components = 4}, {ImageType::Jpeg, 640, 480, 32, 72, 1}},
        {"progressive", {.frameMarker = 0xC2}, {ImageType::Jpeg, 640, 480, 24, 72, 1}},
        {"arithmetic coded", {.frameMarker = 0xC9}, {ImageType::Jpeg, 640, 480, 24, 72, 1}},
        {"large", {.width = 65535, .height = 1}, {ImageType::Jpeg, 65535, 1, 24, 72, 1}},
    };
    for (const auto& c : cases)
        ExpectMeasured(Inspect(test::MakeJpeg(c.shape)), c.expected, c.what);
}

// The frame data starts at 2 + 18 + 69 + 4 = 93, past the marker and length. It holds precision
// (1), height (2), width (2) and component count (1), so 93 + 5 bytes still lack the count and
// only 93 + 6 answer Read.
TEST(JpegHeader, AnswersMoreDataUntilTheFrameHeaderIsInReach) {
    const std::vector<uint8_t> jpeg = test::MakeJpeg({});
    // The frame header begins after SOI (2), JFIF (18) and the table (69): marker at 90.
    const size_t frameData = 2 + 18 + 69 + 4;
    for (size_t count : {size_t{3}, size_t{19}, size_t{40}, frameData + 5}) {
        CImageInfo info;
        EXPECT_EQ(info.InspectHeader("x.jpg", Cut(jpeg, count)), HeaderAnswer::MoreData) << count;
        EXPECT_EQ(info.type, ImageType::Jpeg) << count;
        EXPECT_EQ(info.width, 0u) << count;
        EXPECT_EQ(info.frames, 1u) << count;
    }
    CImageInfo info;
    EXPECT_EQ(info.InspectHeader("x.jpg", Cut(jpeg, frameData + 6)), HeaderAnswer::Read);
    EXPECT_EQ(info.width, 640u);
    // The JFIF resolution is kept even when the frame is out of reach.
    EXPECT_EQ(Inspect(Cut(jpeg, 40)).dpi, 72u);
}

// With 9000 padding bytes the frame header is beyond what InspectHeader looks at. The type and the
// JFIF resolution are still known, the name is made, and the info waits for the frame header.
TEST(JpegHeader, FrameHeaderBeyondTheInspectedBytesLeavesTheSizeUnknown) {
    const std::vector<uint8_t> jpeg = test::MakeJpeg({.paddingBeforeFrame = 9000});
    const CImageInfo info = Inspect(jpeg, "big.jpg");
    ExpectMeasured(info, {ImageType::Jpeg, 0, 0, 0, 72, 1}, "padded");
    EXPECT_EQ(info.storageName.size(), 26u);
    EXPECT_TRUE(info.AwaitsFrameHeader());
}

// Whatever the pieces, reading on from the inspected bytes ends where reading it whole does.
TEST(JpegHeader, ReadsOnInPiecesOfAnySizeToAFrameHeaderPastTheInspectedBytes) {
    // 70000 padding bytes need two APP1 segments (65533 and 4467 data bytes). Pieces of 1 and 3
    // bytes split markers and length fields across ReadOn calls. Every piece size must still end
    // in Read, so the walk carries a partly read marker or length from one call to the next.
    const std::vector<uint8_t> jpeg = test::MakeJpeg({.paddingBeforeFrame = 70000});
    for (const size_t piece : {size_t{1}, size_t{3}, size_t{4096}, size_t{65536}, jpeg.size()}) {
        CImageInfo info;
        info.fileSize = static_cast<uint32_t>(jpeg.size());
        EXPECT_EQ(info.InspectHeader("x.jpg", jpeg), HeaderAnswer::MoreData);
        const std::string name = info.storageName;
        EXPECT_TRUE(info.AwaitsFrameHeader());
        EXPECT_EQ(info.nextOffset(), CImageInfo::kMaxInspected);
        HeaderAnswer answer = HeaderAnswer::MoreData;
        for (size_t at = CImageInfo::kMaxInspected; at < jpeg.size(); at += piece) {
            const size_t count = std::min(piece, jpeg.size() - at);
            answer = info.ReadOn(std::span(jpeg).subspan(at, count));
            if (answer != HeaderAnswer::MoreData) break;
        }
        EXPECT_EQ(answer, HeaderAnswer::Read) << piece;
        EXPECT_FALSE(info.AwaitsFrameHeader()) << piece;
        ExpectMeasured(info, {ImageType::Jpeg, 640, 480, 24, 72, 1}, std::to_string(piece));
        EXPECT_EQ(info.storageName, name) << "named by the inspected bytes";
        info.EndOfFile();  // nothing is awaited any more
        EXPECT_EQ(info.type, ImageType::Jpeg);
    }
    // A frame header within the inspected bytes awaits nothing.
    CImageInfo info;
    (void)info.InspectHeader("x.jpg", test::MakeJpeg({}));
    EXPECT_FALSE(info.AwaitsFrameHeader());
    // When nothing is awaited, ReadOn answers Read at once and leaves the measured size as it was.
    EXPECT_EQ(info.ReadOn(jpeg), HeaderAnswer::Read);
    EXPECT_EQ(info.width, 640u);
}

// A corrupt JPEG falls back to Unrecognised with every field zero, no storage name and nothing
// awaited.
TEST(JpegHeader, AFrameHeaderThatNeverComesMakesTheJpegCorrupt) {
    const auto corrupt = [](CImageInfo& info, const std::string& what) {
        ExpectMeasured(info, {ImageType::Unrecognised, 0, 0, 0, 0, 0}, what);
        EXPECT_EQ(info.storageName, "") << what;
        EXPECT_FALSE(info.AwaitsFrameHeader()) << what;
    };
    std::vector<uint8_t> jpeg = test::MakeJpeg({.paddingBeforeFrame = 20000});
    CImageInfo info;
    (void)info.InspectHeader("x.jpg", jpeg);
    // EndOfFile while the frame header is still awaited is what turns this file corrupt.
    info.EndOfFile();  // the file ended before it
    corrupt(info, "ended");

    // A segment length below 2 after the inspected bytes.
    const size_t at = 2 + 18 + 4 + 20000;  // past SOI, JFIF and the APP1 segment
    // The bytes before `at` are SOI (2), JFIF (18), and the APP1 marker with its length (4) plus
    // its 20000 data bytes, so `at` is the 0xFF of the table marker.
    ASSERT_EQ(jpeg[at + 1], 0xDB);
    jpeg[at + 1] = 0xE2;
    jpeg[at + 2] = 0;
    jpeg[at + 3] = 1;
    (void)info.InspectHeader("x.jpg", jpeg);
    EXPECT_EQ(info.ReadOn(std::span(jpeg).subspan(info.nextOffset())), HeaderAnswer::Corrupt);
    corrupt(info, "bad segment");

    // A frame header is sought in the first 16 MB only.
    for (const auto& [padding, answer] : {std::pair{(15u << 20) + 60000u, HeaderAnswer::Read},
                                          std::pair{16u << 20, HeaderAnswer::Corrupt}}) {
        const std::vector<uint8_t> photo = test::MakeJpeg({.paddingBeforeFrame = padding});
        (void)info.InspectHeader("x.jpg", photo);
        EXPECT_EQ(info.ReadOn(std::span(photo).subspan(info.nextOffset())), answer) << padding;
        if (answer == HeaderAnswer::Read) {
            EXPECT_EQ(info.width, 640u);
        } else {
            corrupt(info, "past 16 MB");
        }
    }
}

// Inserting at 20 first keeps 20 at the end of the JFIF segment. The stray 0x00 0x12 is then
// followed by an extra 0xFF before the table's own 0xFF 0xDB, and the later insert at 2 puts two
// fill bytes before the JFIF marker.
TEST(JpegHeader, FillBytesAndStrayBytesBeforeMarkersAreSkipped) {
    std::vector<uint8_t> jpeg = test::MakeJpeg({});
    // Stray bytes after the JFIF segment (which ends at 20), and fill bytes before its marker.
    jpeg.insert(jpeg.begin() + 20, {0x00, 0x12, 0xFF});
    jpeg.insert(jpeg.begin() + 2, {0xFF, 0xFF});
    ExpectMeasured(Inspect(jpeg), {ImageType::Jpeg, 640, 480, 24, 72, 1}, "fill");
}

// The APP1 length of 1 is refused before the valid frame header that follows is reached.
TEST(JpegHeader, SegmentLengthBelowTwoIsCorrupt) {
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x01, 0xFF, 0xC0,
                                       0,    11,   8,    0,    1,    0,    1,    3};
    CImageInfo info;
    EXPECT_EQ(info.InspectHeader("x.jpg", jpeg), HeaderAnswer::Corrupt);
    ExpectMeasured(info, {ImageType::Unrecognised, 0, 0, 0, 0, 0}, "corrupt");
    EXPECT_EQ(info.storageName, "");
}

// Frames are counted to at most 2, and a file with no image gives 0. Bits per pixel follow the
// colour table size bits: 1, 4 or 8 here.
TEST(GifHeader, CountsFramesUpToTwo) {
    struct Case {
        const char* what;
        GifShape shape;
        Measured expected;
    } const cases[] = {
        {"one image", {}, {ImageType::Gif, 32, 16, 4, 0, 1}},
        {"two images", {.frames = 2}, {ImageType::Gif, 32, 16, 4, 0, 2}},
        {"five images", {.frames = 5}, {ImageType::Gif, 32, 16, 4, 0, 2}},
        {"two colours", {.colourBits = 1}, {ImageType::Gif, 32, 16, 1, 0, 1}},
        {"256 colours",
         {.width = 1000, .height = 700, .colourBits = 8},
         {ImageType::Gif, 1000, 700, 8, 0, 1}},
        {"no image", {.frames = 0}, {ImageType::Gif, 32, 16, 4, 0, 0}},
    };
    for (const auto& c : cases) ExpectMeasured(Inspect(test::MakeGif(c.shape)), c.expected, c.what);
}

// A trailer-less file ending in 0x00 still answers Read because an image was seen.
TEST(GifHeader, AnswersByWhatFollowsTheBlocks) {
    // One image and then bytes that are no block: read, since an image was seen.
    std::vector<uint8_t> oneImage = test::MakeGif({.trailer = false});
    oneImage.push_back(0x00);
    CImageInfo info;
    EXPECT_EQ(info.InspectHeader("x.gif", oneImage), HeaderAnswer::Read);
    EXPECT_EQ(info.frames, 1u);

    // No image before an unknown block: not a GIF after all.
    std::vector<uint8_t> noImage = test::MakeGif({.frames = 0, .trailer = false});
    noImage.push_back(0x99);
    // The type is reset to Unrecognised as well as answering NotThisFormat.
    EXPECT_EQ(info.InspectHeader("x.gif", noImage), HeaderAnswer::NotThisFormat);
    EXPECT_EQ(info.type, ImageType::Unrecognised);

    // Cut inside the first image's data.
    const std::vector<uint8_t> gif = test::MakeGif({.frames = 2});
    // In this file, header 13 + table 48 + loop extension 19 + control 8 + descriptor 10 put the
    // LZW data at 98. Byte 100 is inside it, and the frame already counts once its descriptor is
    // read.
    EXPECT_EQ(info.InspectHeader("x.gif", Cut(gif, 100)), HeaderAnswer::MoreData);
    EXPECT_EQ(info.type, ImageType::Gif);
    EXPECT_EQ(info.frames, 1u);

    // The width bytes lie within 12 bytes, yet the width stays 0 until all 13 bytes of the screen
    // descriptor are there.
    EXPECT_EQ(info.InspectHeader("x.gif", Cut(gif, 12)), HeaderAnswer::MoreData);
    EXPECT_EQ(info.width, 0u);
    EXPECT_EQ(info.InspectHeader("x.gif", Cut(gif, 13)), HeaderAnswer::MoreData);
    EXPECT_EQ(info.width, 32u);
}

// The zero-size sub-block right after the comment label ends the extension. A flags byte of 0,
// with no global table, gives 1 bit per pixel.
TEST(GifHeader, EmptyExtensionEndsAtOnce) {
    test::CByteWriter w;
    w.Text("GIF89a").LE16(2).LE16(2).U8(0).U8(0).U8(0);
    w.U8(0x21).U8(0xFE).U8(0);  // a comment with no data
    w.U8(0x2C).LE16(0).LE16(0).LE16(2).LE16(2).U8(0).U8(2).U8(1).U8(0x44).U8(0).U8(0x3B);
    ExpectMeasured(Inspect(w.bytes), {ImageType::Gif, 2, 2, 1, 0, 1}, "comment");
}

// The resolution is per metre: 3780 × 0.0254 = 96.01 gives 96, and 2835 gives 72. A negative
// height is taken as its size, and INT32_MIN becomes 2147483648. Zero or negative resolution gives
// 0. At 22 bytes the width (bytes 18 to 21) is whole but the height is not. At 21 the type is
// still Bmp but frames is 0.
TEST(BmpHeader, WindowsAndOs2Headers) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Measured expected;
    } const cases[] = {
        {"top-down, 3780 per metre",
         test::MakeBmp(300, -200, 24, 3780),
         {ImageType::Bmp, 300, 200, 24, 96, 1}},
        {"bottom-up", test::MakeBmp(300, 200, 8, 2835), {ImageType::Bmp, 300, 200, 8, 72, 1}},
        {"no resolution", test::MakeBmp(1, 1, 32, 0), {ImageType::Bmp, 1, 1, 32, 0, 1}},
        {"negative resolution", test::MakeBmp(1, 1, 32, -3780), {ImageType::Bmp, 1, 1, 32, 0, 1}},
        {"most negative height",
         test::MakeBmp(1, INT32_MIN, 1, 0),
         {ImageType::Bmp, 1, 2147483648u, 1, 0, 1}},
        {"OS/2", test::MakeOs2Bmp(640, 480, 1, 24), {ImageType::Bmp, 640, 480, 24, 0, 1}},
        {"OS/2 huge product",
         test::MakeOs2Bmp(1, 1, 65535, 65535),
         {ImageType::Bmp, 1, 1, 1, 0, 1}},
        // Only 22 bytes: the height and everything after read as zero.
        {"cut at 22",
         Cut(test::MakeBmp(300, 200, 24, 3780), 22),
         {ImageType::Bmp, 300, 0, 0, 0, 1}},
        {"cut at 21", Cut(test::MakeBmp(300, 200, 24, 3780), 21), {ImageType::Bmp, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) ExpectMeasured(Inspect(c.bytes), c.expected, c.what);
}

// The expected depths are channels × depth for types 0, 2, 4 and 6 (1, 3, 2, 4 channels). Palette
// type 3 gives 8 even at depth 4, and type 1 is not accepted.
TEST(PngHeader, DepthByColourType) {
    struct Case {
        uint8_t depth, colourType;
        uint16_t bits;
    } const cases[] = {
        {8, 6, 32}, {16, 6, 64}, {8, 2, 24},  {16, 2, 48},
        {4, 3, 8},  {1, 0, 1},   {16, 0, 16}, {8, 4, 16},
    };
    for (const auto& c : cases) {
        const std::string what =
            "depth " + std::to_string(c.depth) + " type " + std::to_string(c.colourType);
        ExpectMeasured(Inspect(test::MakePng(800, 600, c.depth, c.colourType)),
                       {ImageType::Png, 800, 600, c.bits, 0, 1}, what);
    }
    ExpectMeasured(Inspect(test::MakePng(800, 600, 8, 1)), {ImageType::Unrecognised, 0, 0, 0, 0, 0},
                   "type 1");
}

// The header chunk ends at 8 + 4 + 4 + 13 = 29 bytes. Byte 11 is the low byte of the chunk length
// (13 made 4), and byte 12 is the first letter of the chunk type.
TEST(PngHeader, RefusesOtherFirstChunksAndWaitsFor29Bytes) {
    std::vector<uint8_t> png = test::MakePng(8, 8, 8, 6);
    ExpectMeasured(Inspect(Cut(png, 28)), {ImageType::Png, 0, 0, 0, 0, 0}, "28 bytes");
    std::vector<uint8_t> shortChunk = png;
    shortChunk[11] = 4;
    EXPECT_EQ(Inspect(shortChunk).type, ImageType::Unrecognised);
    std::vector<uint8_t> otherChunk = png;
    otherChunk[12] = 'i';
    EXPECT_EQ(Inspect(otherChunk).type, ImageType::Unrecognised);
    EXPECT_EQ(Inspect(test::MakePng(8, 8, 8, 6, true)).type, ImageType::Unrecognised);
}

// The width is xMax − xMin + 1 (319 gives 320) and the bits are bits per plane × planes (8 × 3 =
// 24). Reversed extents give width 0, while yMax − yMin + 1 = 6 still counts.
TEST(PcxHeader, ExtentsPlanesAndResolution) {
    ExpectMeasured(Inspect(test::MakePcx(0, 0, 319, 199, 8, 3, 150)),
                   {ImageType::Pcx, 320, 200, 24, 150, 1}, "rgb");
    ExpectMeasured(Inspect(test::MakePcx(10, 20, 10, 20, 1, 0, 0)), {ImageType::Pcx, 1, 1, 1, 0, 1},
                   "no planes");
    ExpectMeasured(Inspect(test::MakePcx(50, 0, 10, 5, 8, 1, 72)), {ImageType::Pcx, 0, 6, 8, 72, 1},
                   "reversed");
    ExpectMeasured(Inspect(Cut(test::MakePcx(0, 0, 9, 9, 8, 1, 72), 73)),
                   {ImageType::Pcx, 0, 0, 0, 0, 0}, "73 bytes");

    // DCX content: a page table read with the same layout gives no sensible width.
    test::CByteWriter dcx;
    // The storage name is 26 characters, and its last four are ".pcx" here.
    dcx.U8(0xB1).U8(0x68).U8(0xDE).U8(0x3A).LE32(4100).LE32(0).Fill(120, 0);
    const CImageInfo info = Inspect(dcx.bytes, "fax.dcx");
    EXPECT_EQ(info.type, ImageType::Pcx);
    EXPECT_EQ(info.width, 0u);
    EXPECT_EQ(info.storageName.substr(22), ".pcx");
}

// Four 8-bit samples give 24, not 32. Per centimetre, 118 × 2.54 = 299.72 gives 299; 1441 / 2 =
// 720.5 gives 720. Units 1 and 7 and a zero denominator give 0, while missing resolution tags give
// 1. Frames stay 0 for TIFF.
TEST(TiffHeader, DepthFromSamplesInBothByteOrders) {
    struct Case {
        const char* what;
        TiffShape shape;
        Measured expected;
    } const cases[] = {
        {"LE 3 x 8", {}, {ImageType::Tiff, 100, 50, 24, 300, 0}},
        {"BE 3 x 8", {.little = false}, {ImageType::Tiff, 100, 50, 24, 300, 0}},
        {"LE 4 x 8", {.samples = 4}, {ImageType::Tiff, 100, 50, 24, 300, 0}},
        {"BE 4 x 8", {.little = false, .samples = 4}, {ImageType::Tiff, 100, 50, 24, 300, 0}},
        {"BE 3 x 16",
         {.little = false, .samples = 3, .bits = 16},
         {ImageType::Tiff, 100, 50, 48, 300, 0}},
        {"grey", {.samples = 1, .bits = 8}, {ImageType::Tiff, 100, 50, 8, 300, 0}},
        {"3 samples, one value",
         {.samples = 3, .bitsPerSampleForEachSample = false},
         {ImageType::Tiff, 100, 50, 24, 300, 0}},
        {"4 samples, one value",
         {.little = false, .samples = 4, .bitsPerSampleForEachSample = false},
         {ImageType::Tiff, 100, 50, 24, 300, 0}},
        {"per centimetre", {.xNumerator = 118, .unit = 3}, {ImageType::Tiff, 100, 50, 24, 299, 0}},
        {"fraction per inch",
         {.xNumerator = 1441, .xDenominator = 2},
         {ImageType::Tiff, 100, 50, 24, 720, 0}},
        {"no unit", {.unit = 1}, {ImageType::Tiff, 100, 50, 24, 0, 0}},
        {"odd unit", {.unit = 7}, {ImageType::Tiff, 100, 50, 24, 0, 0}},
        {"zero denominator", {.xDenominator = 0}, {ImageType::Tiff, 100, 50, 24, 0, 0}},
        {"no resolution tags", {.resolution = false}, {ImageType::Tiff, 100, 50, 24, 1, 0}},
        {"huge per centimetre",
         {.xNumerator = 4294967295u, .unit = 3},
         {ImageType::Tiff, 100, 50, 24, 4294967295u, 0}},
        {"large", {.width = 100000, .height = 70000}, {ImageType::Tiff, 100000, 70000, 24, 300, 0}},
    };
    for (const auto& c : cases)
        ExpectMeasured(Inspect(test::MakeTiff(c.shape)), c.expected, c.what);
}

// The directory sits at header 8 + three 2-byte bit values + 16 resolution bytes = 30. At 61 bytes
// the first two entries (to 56) are whole and the third is cut.
TEST(TiffHeader, WaitsForTheDirectoryAndItsEntries) {
    const std::vector<uint8_t> tiff = test::MakeTiff({});
    // Directory at 8 + 6 + 16 = 30; its entries from 32, twelve bytes each.
    ExpectMeasured(Inspect(Cut(tiff, 7)), {ImageType::Tiff, 0, 0, 0, 0, 0}, "7 bytes");
    ExpectMeasured(Inspect(Cut(tiff, 31)), {ImageType::Tiff, 0, 0, 0, 0, 0}, "31 bytes");
    // Two whole entries: width and height are known, the rest is not.
    ExpectMeasured(Inspect(Cut(tiff, 32 + 24 + 5)), {ImageType::Tiff, 100, 50, 0, 0, 0},
                   "two entries");

    // Offsets into the header and offsets near 2^32, where adding the directory's size would wrap,
    // must still answer MoreData with the type kept.
    for (const uint32_t directory : {0u, 7u, 0xFFFFFFFFu, 0xFFFFFFFEu}) {
        std::vector<uint8_t> moved = tiff;
        for (int i = 0; i < 4; ++i) moved[4 + i] = static_cast<uint8_t>(directory >> (8 * i));
        CImageInfo info;
        EXPECT_EQ(info.InspectHeader("x.tif", moved), HeaderAnswer::MoreData) << directory;
        EXPECT_EQ(info.type, ImageType::Tiff) << directory;
    }
}

// The third entry starts at 32 + 24 = 56, and its value field follows the 8 bytes of tag, type and
// count.
TEST(TiffHeader, DataAtAnOffsetMustLieWithinTheInspectedBytes) {
    std::vector<uint8_t> tiff = test::MakeTiff({});
    // Point the BitsPerSample data (third entry, value at 32 + 24 + 8) far away.
    const size_t field = 32 + 24 + 8;
    for (int i = 0; i < 4; ++i) tiff[field + i] = static_cast<uint8_t>(0xFFFFFFF0u >> (8 * i));
    CImageInfo info;
    EXPECT_EQ(info.InspectHeader("x.tif", tiff), HeaderAnswer::MoreData);
    EXPECT_EQ(info.width, 100u);
    EXPECT_EQ(info.bitsPerPixel, 0u);
}

// Nine entries are declared. Width 16 shows that each of the seven widths overwrites the last and
// that neither entry after them is read.
TEST(TiffHeader, ReadsNoMoreThanSevenWantedEntries) {
    test::CByteWriter w;
    w.Text("II").LE16(42).LE32(8).LE16(9);
    for (int i = 0; i < 7; ++i) w.LE16(256).LE16(4).LE32(1).LE32(10 + i);  // seven widths
    w.LE16(257).LE16(4).LE32(1).LE32(99);                                  // never reached
    w.LE16(256).LE16(4).LE32(1).LE32(99);
    w.LE32(0);
    const CImageInfo info = Inspect(w.bytes);
    EXPECT_EQ(info.width, 16u);
    EXPECT_EQ(info.height, 0u);
}

// Type 12 has no size known to the reader, so its 3 values at an offset are skipped. The bits and
// dpi come out as 1 when their entries are not read.
TEST(TiffHeader, SkipsFieldTypesOfUnknownSize) {
    test::CByteWriter w;
    w.Text("MM").BE16(42).BE32(8).BE16(3);
    w.BE16(258).BE16(12).BE32(3).BE32(0xFFFFFFFF);  // double values: not read
    w.BE16(256).BE16(3).BE32(1).BE16(7).BE16(0);
    w.BE16(257).BE16(3).BE32(1).BE16(9).BE16(0);
    w.BE32(0);
    ExpectMeasured(Inspect(w.bytes), {ImageType::Tiff, 7, 9, 1, 1, 0}, "double bits");
}

// Each reader answers MoreData on empty input rather than a refusal. Only four of them are tried
// on a foreign 16-byte start.
TEST(HeaderReaders, CalledDirectlyOnTooFewBytes) {
    const std::vector<uint8_t> none;
    ImageHeaderInfo info;
    EXPECT_EQ(CJpegHeaderWalker().Feed(none, info), HeaderAnswer::MoreData);
    EXPECT_EQ(ReadGifHeader(none, info), HeaderAnswer::MoreData);
    EXPECT_EQ(ReadBmpHeader(none, info), HeaderAnswer::MoreData);
    EXPECT_EQ(ReadPngHeader(none, info), HeaderAnswer::MoreData);
    EXPECT_EQ(ReadPcxHeader(none, info), HeaderAnswer::MoreData);
    EXPECT_EQ(ReadTiffHeader(none, info), HeaderAnswer::MoreData);
    EXPECT_EQ(ReadWebpHeader(none, info), HeaderAnswer::MoreData);
    EXPECT_EQ(ReadAvifHeader(none, info), HeaderAnswer::MoreData);
    const std::vector<uint8_t> other = {'X', 'X', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ReadWebpHeader(other, info), HeaderAnswer::NotThisFormat);
    EXPECT_EQ(ReadAvifHeader(other, info), HeaderAnswer::NotThisFormat);
    EXPECT_EQ(CJpegHeaderWalker().Feed(other, info), HeaderAnswer::NotThisFormat);
    EXPECT_EQ(ReadTiffHeader(other, info), HeaderAnswer::NotThisFormat);
}

}  // namespace
}  // namespace snap
