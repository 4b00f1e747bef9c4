// The WebP and AVIF header readers on headers written byte by byte.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "modernfixtures.h"
#include "picture/headerreaders.h"
#include "picture/imageinfo.h"

namespace snap {
namespace {

using test::AvifShape;

// The values a header read is expected to leave in CImageInfo. bits is the total across all
// channels, for example 24 for 8-bit RGB.
struct Expected {
    ImageType type;
    uint32_t width, height;
    uint16_t bits;
    uint32_t frames;
};

// fileSize is set before inspecting the bytes. Every case also expects dpi to stay 0.
void ExpectMeasured(const std::vector<uint8_t>& bytes, const Expected& e, const std::string& what) {
    CImageInfo info;
    info.fileSize = static_cast<uint32_t>(bytes.size());
    EXPECT_EQ(info.InspectHeader("x", bytes), HeaderAnswer::Read) << what;
    EXPECT_EQ(info.type, e.type) << what;
    EXPECT_EQ(info.width, e.width) << what;
    EXPECT_EQ(info.height, e.height) << what;
    EXPECT_EQ(info.bitsPerPixel, e.bits) << what;
    EXPECT_EQ(info.frames, e.frames) << what;
    EXPECT_EQ(info.dpi, 0u) << what;
}

// MakeWebpLossy(16383, 3, 3) stores 0xFFFF in each size field, so the reader must mask off the top
// two scale bits to get 16383 back. Lossless stores width - 1 in 14 bits, so 16384 is its maximum.
// Extended stores 24 bits of size - 1, giving a maximum of 16777216. Flag 0x10 adds alpha (32
// bits) and flag 0x02 is expected to report 2 frames.
TEST(WebpHeader, SizeDepthAndFramesOfTheThreeKinds) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Expected expected;
    } const cases[] = {
        {"lossy", test::MakeWebpLossy(640, 480), {ImageType::Webp, 640, 480, 24, 1}},
        {"lossy, scale bits ignored",
         test::MakeWebpLossy(16383, 3, 3),
         {ImageType::Webp, 16383, 3, 24, 1}},
        {"lossless", test::MakeWebpLossless(300, 200, false), {ImageType::Webp, 300, 200, 24, 1}},
        {"lossless with alpha",
         test::MakeWebpLossless(16384, 1, true),
         {ImageType::Webp, 16384, 1, 32, 1}},
        {"extended", test::MakeWebpExtended(1, 16777216, 0), {ImageType::Webp, 1, 16777216, 24, 1}},
        {"extended with alpha",
         test::MakeWebpExtended(800, 600, 0x10),
         {ImageType::Webp, 800, 600, 32, 1}},
        {"animated", test::MakeWebpExtended(400, 300, 0x02), {ImageType::Webp, 400, 300, 24, 2}},
        {"animated with alpha",
         test::MakeWebpExtended(400, 300, 0x12),
         {ImageType::Webp, 400, 300, 32, 2}},
    };
    for (const auto& c : cases) ExpectMeasured(c.bytes, c.expected, c.what);
}

// The chunk data starts at byte 20, after the 12-byte RIFF header and the 8-byte chunk header.
// Byte 20 is the lossy frame tag, whose bit 0 set means not a key frame. Byte 24 lies inside the
// start code. Byte 20 of a lossless chunk is its signature. Byte 16 is the low byte of the chunk
// size, and the extended chunk needs 10 data bytes.
TEST(WebpHeader, DamagedFirstChunksLeaveItUnrecognised) {
    std::vector<uint8_t> notKeyFrame = test::MakeWebpLossy(64, 64);
    notKeyFrame[20] |= 1;
    std::vector<uint8_t> noStartCode = test::MakeWebpLossy(64, 64);
    noStartCode[24] = 0;
    std::vector<uint8_t> badSignature = test::MakeWebpLossless(64, 64, false);
    badSignature[20] = 0x2E;
    std::vector<uint8_t> shortChunk = test::MakeWebpExtended(64, 64, 0);
    shortChunk[16] = 9;  // the chunk claims fewer bytes than its fields need
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        {"not a key frame", notKeyFrame},
        {"no start code", noStartCode},
        {"lossless signature", badSignature},
        {"lossless version", test::MakeWebpLossless(64, 64, false, 1)},
        {"chunk shorter than its fields", shortChunk},
        {"another first chunk", test::MakeWebpChunk("ALPH", std::vector<uint8_t>(16, 0))},
    };
    for (const auto& c : cases) {
        CImageInfo info;
        EXPECT_EQ(info.InspectHeader("a.webp", c.bytes), HeaderAnswer::Corrupt) << c.what;
        EXPECT_EQ(info.type, ImageType::Unrecognised) << c.what;
        EXPECT_EQ(info.width, 0u) << c.what;
        EXPECT_EQ(info.storageName, "") << c.what;
    }
}

// Every cut short of the whole header answers more data needed and reads nothing past the
// cut: each prefix is copied to a buffer of exactly its size for the address sanitizer.
void ExpectEveryCutWaits(const std::vector<uint8_t>& whole,
                         HeaderAnswer (*read)(std::span<const uint8_t>, ImageHeaderInfo&),
                         size_t headerBytes, const std::string& what) {
    // Every prefix shorter than headerBytes, including the empty one, must answer MoreData and
    // leave the width unset.
    for (size_t count = 0; count < headerBytes; ++count) {
        const auto cut = std::make_unique<uint8_t[]>(count + 1);
        std::copy_n(whole.begin(), count, cut.get());
        ImageHeaderInfo info;
        EXPECT_EQ(read(std::span<const uint8_t>(cut.get(), count), info), HeaderAnswer::MoreData)
            << what << " cut at " << count;
        EXPECT_EQ(info.width, 0u) << what << " cut at " << count;
    }
    // Exactly headerBytes must be enough for a full read.
    ImageHeaderInfo info;
    EXPECT_EQ(read(std::span<const uint8_t>(whole.data(), headerBytes), info), HeaderAnswer::Read)
        << what;
}

TEST(WebpHeader, CutAtEveryLengthWaitsForMoreData) {
    // Lossy needs the 20 header bytes plus 10 of frame tag, start code and sizes. Lossless needs
    // 20 plus the signature byte and 4 size bytes (25). Extended needs 20 plus its 10 flag and
    // size bytes (30).
    ExpectEveryCutWaits(test::MakeWebpLossy(64, 48), ReadWebpHeader, 30, "lossy");
    ExpectEveryCutWaits(test::MakeWebpLossless(64, 48, true), ReadWebpHeader, 25, "lossless");
    ExpectEveryCutWaits(test::MakeWebpExtended(64, 48, 0x12), ReadWebpHeader, 30, "extended");

    // Through the inspector: a RIFF too short to name its form is taken for AVI, as any RIFF
    // was; from the form type on it is a WebP, measured once the first chunk is in reach.
    const std::vector<uint8_t> whole = test::MakeWebpLossy(64, 48);
    // Counts start at 4, where the RIFF tag is complete. The form type ends at byte 12, and the
    // lossy sizes end at byte 30.
    for (size_t count = 4; count <= whole.size(); ++count) {
        CImageInfo info;
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(count));
        (void)info.InspectHeader("a.webp", cut);
        EXPECT_EQ(info.type, count < 12 ? ImageType::Avi : ImageType::Webp) << count;
        EXPECT_EQ(info.width, count < 30 ? 0u : 64u) << count;
    }
}

// The form check is case-sensitive, so the lowercase "webp" form is still treated as video.
TEST(WebpHeader, OtherRiffFormsStayVideo) {
    for (const char* form : {"AVI ", "AVIX", "WAVE", "webp"}) {
        test::CByteWriter w;
        w.Text("RIFF").LE32(100).Text(form).Text("LIST").LE32(4).Text("hdrl");
        CImageInfo info;
        EXPECT_EQ(info.InspectHeader("clip.avi", w.bytes), HeaderAnswer::Read) << form;
        EXPECT_EQ(info.type, ImageType::Avi) << form;
        EXPECT_EQ(info.storageName.substr(info.storageName.size() - 4), ".avi") << form;
    }
}

// A major brand of "avis" reports 2 frames. The depth is the sum of the pixi channel bits, and an
// alpha plane adds one more channel at the same depth: 24 + 8 = 32, and 30 + 10 = 40. Without a
// pixi box the depth falls back to 24. With associations present, the primary item's 640 × 480
// size wins over the 8 × 8 size listed before it.
TEST(AvifHeader, SizeAndDepthOfThePrimaryItem) {
    struct Case {
        const char* what;
        AvifShape shape;
        Expected expected;
    } const cases[] = {
        {"still picture", {}, {ImageType::Avif, 640, 480, 24, 1}},
        {"sequence",
         {.majorBrand = "avis", .compatibleBrand = "avif"},
         {ImageType::Avif, 640, 480, 24, 2}},
        {"by compatible brand",
         {.majorBrand = "mif1", .compatibleBrand = "avif"},
         {ImageType::Avif, 640, 480, 24, 1}},
        {"ten bits a channel",
         {.width = 4000, .height = 3000, .channelBits = {10, 10, 10}},
         {ImageType::Avif, 4000, 3000, 30, 1}},
        {"monochrome", {.channelBits = {8}}, {ImageType::Avif, 640, 480, 8, 1}},
        {"with an alpha plane", {.alphaPlane = true}, {ImageType::Avif, 640, 480, 32, 1}},
        {"ten bits with an alpha plane",
         {.channelBits = {10, 10, 10}, .alphaPlane = true},
         {ImageType::Avif, 640, 480, 40, 1}},
        {"no depth property", {.channelBits = {}}, {ImageType::Avif, 640, 480, 24, 1}},
        {"another item's size listed first",
         {.otherItemFirst = true},
         {ImageType::Avif, 640, 480, 24, 1}},
        // Without associations the first size property is taken.
        {"no associations",
         {.otherItemFirst = true, .associations = false},
         {ImageType::Avif, 8, 8, 24, 1}},
    };
    for (const auto& c : cases) ExpectMeasured(test::MakeAvif(c.shape), c.expected, c.what);
}

TEST(AvifHeader, MetadataPastTheInspectedBytesLeavesTheSizeUnknown) {
    // A 9016-byte media data box placed before the metadata pushes the metadata past the inspected
    // bytes. The type is already known from ftyp, but the size is not.
    const std::vector<uint8_t> late = test::MakeAvif({.dataBefore = 9000});
    CImageInfo info;
    info.fileSize = static_cast<uint32_t>(late.size());
    EXPECT_EQ(info.InspectHeader("a.avif", late), HeaderAnswer::MoreData);
    EXPECT_EQ(info.type, ImageType::Avif);
    EXPECT_EQ(info.width, 0u);
    EXPECT_EQ(info.height, 0u);
    EXPECT_EQ(info.frames, 1u);
    EXPECT_EQ(info.storageName.substr(21), ".avif");
}

TEST(AvifHeader, CutAtEveryLengthWaitsForMoreData) {
    const std::vector<uint8_t> whole = test::MakeAvif({.otherItemFirst = true});
    // The media data box is 8 header bytes plus 16 data bytes (24 in all), and it comes last.
    // Every byte before it is metadata the reader needs.
    const size_t metadataEnd = whole.size() - 24;  // the media data box follows
    ExpectEveryCutWaits(whole, ReadAvifHeader, metadataEnd, "avif");
}

TEST(AvifHeader, BoxesThatOverrunTheirParentOrLackTheSizeAreCorrupt) {
    std::vector<uint8_t> overrun = test::MakeAvif({});
    // ftyp is 24 bytes. meta's size, type, and version with flags take bytes 24 to 35, so hdlr
    // starts at 36. Writing 0x10 into the second byte of its size makes it claim at least 0x100000
    // bytes.
    overrun[36 + 1] = 0x10;  // the handler box (after ftyp and meta's header) overruns meta
    std::vector<uint8_t> shorterThanHeader = test::MakeAvif({});
    // meta's size is small enough that its upper three bytes are zero, so byte 27 holds all of it.
    // A size of 4 is less than its own 8-byte header.
    shorterThanHeader[24 + 3] = 4;  // meta claims fewer bytes than its own header
    std::vector<uint8_t> noSize = test::MakeAvif({.channelBits = {}});
    // Rename the size property so that none is left.
    const std::string_view ispe = "ispe";
    // With no pixi box, the only "ispe" in the file is the size property.
    const auto at = std::search(noSize.begin(), noSize.end(), ispe.begin(), ispe.end());
    ASSERT_NE(at, noSize.end());
    *at = 'x';
    for (const auto& [what, bytes] :
         {std::pair{"overrun", overrun}, std::pair{"shorter than header", shorterThanHeader},
          std::pair{"no size property", noSize}}) {
        CImageInfo info;
        EXPECT_EQ(info.InspectHeader("a.avif", bytes), HeaderAnswer::Corrupt) << what;
        EXPECT_EQ(info.type, ImageType::Unrecognised) << what;
    }
}

}  // namespace
}  // namespace snap
