/*
 * Tests CThumbnailBase and the free functions that read its file. The file is an 11-byte header
 * beginning "TND0110" and holding an entry count, followed by entries that are a 4-byte
 * little-endian length and that many JPEG bytes; a row points at its entry through
 * PictureRecord::thumbOffset. Open rebuilds missing, empty or cut files but leaves a foreign file
 * untouched and unavailable. StoreEntry appends and returns the offset, or 0 on refusal. Reads
 * reject bad offsets, lengths and data, and ThumbnailEntryAt never reads past a given image.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "databasefixtures.h"
#include "picture/jpegcodec.h"
#include "store/thumbnailbase.h"
#include "support/tempdir.h"

namespace snap {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> SmallJpeg() {
    // A 16 by 12 solid bitmap encoded within the size limit; the width is checked later through
    // the holder.
    return *EncodeJpeg(test::SolidBitmap(16, 12, 10, 200, 30), kMaxThumbnailBytes);
}

// The length is passed separately from the bytes so that tests can write a length that does not
// match the data.
std::vector<uint8_t> Entry(uint32_t length, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> e(4);
    test::PutI32(e, 0, static_cast<int32_t>(length));
    e.insert(e.end(), bytes.begin(), bytes.end());
    return e;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

PictureRecord RowWithThumbnail(int32_t offset) {
    PictureRecord row;
    // Only the offset is set; offset 0 means the row has no thumbnail.
    row.thumbOffset = offset;
    return row;
}

class ThumbnailBaseTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Open and Create take the directory; the file name inside it is fixed.
    std::string file = dir.File("Thumbnail.dat");
};

TEST_F(ThumbnailBaseTest, OpenMakesMissingEmptyOrCutFilesAndLeavesOthersAlone) {
    const std::vector<uint8_t> existing = Concat(test::ThumbnailHeader(5), Entry(3, {1, 2, 3}));
    const struct {
        const char* what;
        bool present;
        std::vector<uint8_t> before;
        bool available;
        std::vector<uint8_t> after;
        uint32_t count;
    } cases[] = {
        {"missing", false, {}, true, test::ThumbnailHeader(0), 0},
        {"empty", true, {}, true, test::ThumbnailHeader(0), 0},
        {"cut in the magic", true, {'T', 'N', 'D'}, true, test::ThumbnailHeader(0), 0},
        {"cut in the count",
         true,
         {'T', 'N', 'D', '0', '1', '1', '0', 9},
         true,
         test::ThumbnailHeader(0),
         0},
        {"a database", true, existing, true, existing, 5},
        {"someone else's",
         true,
         {'X', 'N', 'D', '0', '1', '1', '0', 0, 0, 0, 0, 7},
         false,
         {'X', 'N', 'D', '0', '1', '1', '0', 0, 0, 0, 0, 7},
         0},
    };
    for (const auto& c : cases) {
        fs::remove(file);
        if (c.present) test::WriteBytes(file, c.before);
        CThumbnailBase thumbs;
        thumbs.Open(dir.path().string());
        EXPECT_EQ(thumbs.available(), c.available) << c.what;
        EXPECT_EQ(thumbs.count, c.count) << c.what;
        EXPECT_EQ(test::ReadBytes(file), c.after) << c.what;
        // Nothing is stored into someone else's file.
        EXPECT_EQ(thumbs.StoreEntry(SmallJpeg()) != 0, c.available) << c.what;
        if (!c.available) {
            EXPECT_EQ(test::ReadBytes(file), c.after) << c.what;
        }
    }
}

TEST_F(ThumbnailBaseTest, EntriesAreAppendedAtTheirOffsets) {
    CThumbnailBase thumbs;
    thumbs.Create(dir.path().string());
    ASSERT_TRUE(thumbs.available());
    // A new file is only the 11-byte header, so the first entry starts at offset 11.
    EXPECT_EQ(fs::file_size(file), 11u);
    const std::vector<uint8_t> jpeg = SmallJpeg();
    EXPECT_EQ(thumbs.StoreEntry(jpeg), 11);
    // Each entry takes 4 length bytes plus its data, so the second starts at 11 + 4 + jpeg.size().
    EXPECT_EQ(thumbs.StoreEntry(jpeg), int32_t(11 + 4 + jpeg.size()));
    EXPECT_EQ(test::ReadBytes(file),
              Concat(Concat(test::ThumbnailHeader(0), Entry(uint32_t(jpeg.size()), jpeg)),
                     Entry(uint32_t(jpeg.size()), jpeg)));
    EXPECT_EQ(thumbs.ReadEntry(11), jpeg);

    // Entries that would be refused when read are not written.
    EXPECT_EQ(thumbs.StoreEntry({}), 0);
    // The limit is inclusive: kMaxThumbnailBytes is stored, one byte more is refused with 0.
    EXPECT_EQ(thumbs.StoreEntry(std::vector<uint8_t>(kMaxThumbnailBytes + 1, 0xFF)), 0);
    EXPECT_NE(thumbs.StoreEntry(std::vector<uint8_t>(kMaxThumbnailBytes, 0xFF)), 0);

    // Create empties an existing file.
    thumbs.Create(dir.path().string());
    EXPECT_EQ(test::ReadBytes(file), test::ThumbnailHeader(0));
}

TEST_F(ThumbnailBaseTest, BadOffsetsAndEntriesYieldNoThumbnail) {
    const std::vector<uint8_t> jpeg = SmallJpeg();
    std::vector<uint8_t> image = test::ThumbnailHeader(0);
    image = Concat(image, Entry(uint32_t(jpeg.size()), jpeg));  // at 11: good
    // Each entry's offset is the image size just before it is appended.
    const int32_t huge = int32_t(image.size());
    image = Concat(image,
                   Entry(kMaxThumbnailBytes + 1, std::vector<uint8_t>(kMaxThumbnailBytes + 1, 0)));
    const int32_t garbage = int32_t(image.size());
    image = Concat(image, Entry(40, std::vector<uint8_t>(40, 0x33)));
    const int32_t empty = int32_t(image.size());
    image = Concat(image, Entry(0, {}));
    const int32_t cut = int32_t(image.size());
    image = Concat(image,
                   Entry(5000, std::vector<uint8_t>(100, 0xFF)));  // announces more than is there
    test::WriteBytes(file, image);

    CThumbnailBase thumbs;
    thumbs.Open(dir.path().string());
    ASSERT_TRUE(thumbs.available());
    // The good entry at 11 decodes, which fills the holder before the failing cases run.
    ASSERT_TRUE(thumbs.LoadThumbnail(RowWithThumbnail(11)));
    const struct {
        const char* what;
        int32_t offset;
    } cases[] = {
        {"no thumbnail", 0},
        {"inside the header", 7},
        {"length over 10240", huge},
        {"not a JPEG", garbage},
        {"empty entry", empty},
        {"entry cut short", cut},
        {"length word cut short", int32_t(image.size()) - 2},
        {"at the end", int32_t(image.size())},
        {"past the end", int32_t(image.size()) + 1000},
        {"in the middle of an entry", 11 + 20},
        {"negative", -5},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(thumbs.LoadThumbnail(RowWithThumbnail(c.offset))) << c.what;
        // The same answer from an image of the file, which is what the fuzzer reads.
        const auto entry = ThumbnailEntryAt(image, c.offset);
        // ThumbnailEntryAt may return an entry, such as the 40 bytes of 0x33, that only
        // DecodeThumbnail then rejects.
        EXPECT_TRUE(!entry || !DecodeThumbnail(*entry, PictureRecord())) << c.what;
    }
    // An over-long length and a cut entry are already refused at the entry level, before decoding.
    EXPECT_FALSE(ThumbnailEntryAt(image, huge).has_value());
    EXPECT_FALSE(ThumbnailEntryAt(image, cut).has_value());
    // The holder still holds the last good thumbnail.
    ASSERT_TRUE(thumbs.holder());
    EXPECT_EQ(thumbs.holder()->bitmap.width(), 16);
}

TEST(ThumbnailEntryAtTest, NeverReachesPastTheImage) {
    // Exactly one entry of 3 bytes; every shorter image must be refused.
    const std::vector<uint8_t> image = Concat(test::ThumbnailHeader(0), Entry(3, {7, 8, 9}));
    const auto whole = ThumbnailEntryAt(image, 11);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(std::vector<uint8_t>(whole->begin(), whole->end()), (std::vector<uint8_t>{7, 8, 9}));
    // Every prefix of 0 to 17 bytes cuts the header, the length word or the data.
    for (size_t size = 0; size < image.size(); ++size) {
        EXPECT_FALSE(ThumbnailEntryAt(std::span(image.data(), size), 11).has_value()) << size;
    }
}

}  // namespace
}  // namespace snap
