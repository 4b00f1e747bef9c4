/*
 * Tests CPictureBase against its on-disk form: a 19-byte header and 436-byte picture records, with
 * thumbnails in a separate file beside it. Expected bytes are laid out by hand with PictureHeader,
 * PictureBytes and PictureFile and compared with what Create, Open, AddPicture and UpdatePicture
 * leave on disk. The in-memory lists rows and searchResults are checked to stay in step with the
 * file. Further tests cover the name-key index for duplicate lookups and name claims, refusal of
 * foreign, damaged or linked files, concurrent use, and PictureFilePath keeping saved names inside
 * the project folder.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/fixedtext.h"
#include "databasefixtures.h"
#include "store/errors.h"
#include "store/picturebase.h"
#include "store/thumbnailbase.h"
#include "support/tempdir.h"

namespace snap {
namespace {

namespace fs = std::filesystem;
using test::HandPicture;
using test::PictureBytes;
using test::PictureFile;
using test::PictureHeader;

// What a crawl worker hands over for one picture.
PictureFileRecord WorkerRecord(int32_t taskId, const std::string& savedName,
                               const std::string& nameKey) {
    // Builds a record with every field set, as a crawl worker hands it over; the name key gets at
    // most 20 bytes and no terminator, so a 20-character key fills the field exactly.
    PictureFileRecord r = EmptyPictureFileRecord();
    r.taskId = taskId;
    SetText(r.savedName, savedName);
    SetText(r.fileName, "cat.jpg");
    SetText(r.notes, "found on the cats page");
    SetText(r.url, "http://example.test/cats/");
    std::memcpy(r.nameKey, nameKey.data(), std::min<size_t>(20, nameKey.size()));
    r.created = 1600000000;
    r.frames = 1;
    r.width = 640;
    r.height = 480;
    r.dpi = 72;
    r.colorDepth = 24;
    r.size = 123456;
    r.type = 5;
    return r;
}

// Both paths are in one temporary folder; Create writes the thumbnail file under thumbPath beside
// the database, so tests can read or remove it by that name.
class PictureBaseTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.File("SnapInfo.dat");
    std::string thumbPath = dir.File("Thumbnail.dat");
};

// Create writes a header with count 0 and an empty thumbnail file, and on an existing database it
// cuts the file back to that header.
TEST_F(PictureBaseTest, CreateWritesTheHeaderAndAnEmptyThumbnailFile) {
    CPictureBase base;
    ASSERT_EQ(base.Create(path), 1);
    EXPECT_EQ(test::ReadBytes(path), PictureHeader(0));
    EXPECT_EQ(test::ReadBytes(thumbPath), test::ThumbnailHeader(0));
    EXPECT_EQ(base.rows.size(), 0u);
    EXPECT_EQ(base.pictureCount, 0);

    // Create empties an existing database.
    test::WriteBytes(path, PictureFile(1, {HandPicture{}}));
    ASSERT_EQ(base.Create(path), 1);
    EXPECT_EQ(test::ReadBytes(path), PictureHeader(0));
}

// The first record lands right after the 19-byte header and the second at 19 + 436 = 455, so the
// file grows to 455 and then 891 bytes. Ids come from the database's count and the download time
// is stamped at the addition, whatever the worker set.
TEST_F(PictureBaseTest, AddPictureAppendsFlushedRecordsAsLaidOutByHand) {
    CPictureBase base;
    ASSERT_EQ(base.Create(path), 1);
    const int32_t before = static_cast<int32_t>(std::time(nullptr));
    PictureFileRecord first =
        WorkerRecord(3, "A\\bcdefghijklmnopqrstu.jpg", "A\\bcdefghijklmnopqrs");
    first.pictureId = 77;   // given out by the database, whatever the worker says
    first.thumbOffset = 5;  // no thumbnail was given
    // A 40-character file name: the row in memory keeps 31 characters, while the record written to
    // disk keeps all 40.
    SetText(first.fileName, std::string(40, 'f'));
    const auto row1 = base.AddPicture(first, nullptr);
    ASSERT_TRUE(row1.has_value());
    EXPECT_EQ(fs::file_size(path), 455u);
    const auto row2 = base.AddPicture(WorkerRecord(4, "B\\x.gif", "B\\xx"), nullptr);
    ASSERT_TRUE(row2.has_value());
    EXPECT_EQ(fs::file_size(path), 891u);

    EXPECT_EQ(row1->pictureId, 1);
    EXPECT_EQ(row1->filePos, 19);
    EXPECT_EQ(row2->pictureId, 2);
    EXPECT_EQ(row2->filePos, 455);
    EXPECT_EQ(base.pictureCount, 2);
    EXPECT_GE(row1->downloaded, before);
    EXPECT_EQ(GetText(row1->fileName), std::string(31, 'f'));  // 31 in memory

    HandPicture expected;
    expected.taskId = 3;
    expected.pictureId = 1;
    expected.notes = "found on the cats page";
    expected.savedName = "A\\bcdefghijklmnopqrstu.jpg";
    expected.fileName = std::string(40, 'f');  // the record keeps what the worker gave
    expected.created = 1600000000;
    expected.downloaded = row1->downloaded;
    expected.url = "http://example.test/cats/";
    expected.nameKey = "A\\bcdefghijklmnopqrs";
    expected.frames = 1;
    expected.width = 640;
    expected.height = 480;
    expected.dpi = 72;
    expected.colorDepth = 24;
    expected.size = 123456;
    expected.type = 5;
    std::vector<uint8_t> file = PictureHeader(2);
    const std::vector<uint8_t> r1 = PictureBytes(expected);
    file.insert(file.end(), r1.begin(), r1.end());
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 891u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 455), file);
    // The second record is checked only at its byte 4, the id, and its byte 168, the download
    // time.
    EXPECT_EQ(test::GetI32(bytes, 455 + 4), 2);
    EXPECT_EQ(test::GetI32(bytes, 455 + 168), row2->downloaded);

    // The rows are there, the order is stale until the next count.
    EXPECT_EQ(base.rows.size(), 2u);
    EXPECT_TRUE(base.rows.stale());
    ASSERT_TRUE(base.rows.FindById(2).has_value());
    EXPECT_EQ(base.rows.FindById(2)->taskId, 4);
}

// Reading applies the field limits: a 64-character note with no terminator reads as 63 characters,
// a 40-character file name as 31 and a 214-character url as 213. Numeric fields, even a negative
// created time, come back unchanged.
TEST_F(PictureBaseTest, OpenLoadsHandBuiltRecordsWithTheirLimits) {
    HandPicture a;
    a.taskId = 2;
    a.pictureId = 5;
    a.notes = std::string(64, 'n');  // no terminator in the field
    a.savedName = "Q\\abcdefghijklmnopqrst.png";
    a.fileName = std::string(40, 'x');
    a.created = -1;
    a.downloaded = 1700000000;
    a.url = std::string(214, 'u');  // a crawl may fill the whole field
    a.nameKey = "Q\\abcdefghijklmnopqr";
    a.frames = 3;
    a.thumbOffset = 11;
    a.width = 100;
    a.height = 50;
    a.dpi = 300;
    a.colorDepth = 8;
    a.size = 4096;
    a.type = 9;
    a.state = 1;
    HandPicture b;
    b.pictureId = 6;
    b.savedName = "R\\x.jpg";
    b.nameKey = "R\\x";
    b.state = 2;
    std::vector<uint8_t> file = PictureFile(9, {a, b});
    // 200 bytes are less than one 436-byte record, so only the two whole records are loaded.
    file.insert(file.end(), 200, 0xEE);  // a record cut short at the end
    file[4] = 'X';                       // only "SGD" is checked
    test::WriteBytes(path, file);

    CPictureBase base;
    ASSERT_EQ(base.Open(path), 1);
    // The picture count comes from the header, not from the number of records.
    EXPECT_EQ(base.pictureCount, 9);
    // The deleted record b is counted as loaded, though FindById does not return it.
    EXPECT_EQ(base.rowsLoaded, 2);
    EXPECT_EQ(test::ReadBytes(path), file);  // opening writes nothing
    const std::vector<PictureRecord> rows = base.rows.AllRows();
    ASSERT_EQ(rows.size(), 2u);
    const PictureRecord& r = rows[0];
    EXPECT_EQ(r.filePos, 19);
    EXPECT_EQ(r.taskId, 2);
    EXPECT_EQ(r.pictureId, 5);
    EXPECT_EQ(GetText(r.notes), std::string(63, 'n'));
    EXPECT_EQ(GetText(r.savedName), a.savedName);
    EXPECT_EQ(GetText(r.fileName), std::string(31, 'x'));
    EXPECT_EQ(r.url, std::string(213, 'u'));
    EXPECT_EQ(std::string(r.nameKey, 20), a.nameKey);
    EXPECT_EQ(r.created, -1);
    EXPECT_EQ(r.downloaded, 1700000000);
    EXPECT_EQ(r.frames, 3);
    EXPECT_EQ(r.thumbOffset, 11);
    EXPECT_EQ(r.width, 100);
    EXPECT_EQ(r.height, 50);
    EXPECT_EQ(r.dpi, 300);
    EXPECT_EQ(r.colorDepth, 8);
    EXPECT_EQ(r.size, 4096);
    EXPECT_EQ(r.type, 9);
    EXPECT_EQ(r.state, 1);
    EXPECT_EQ(rows[1].filePos, 455);
    EXPECT_EQ(rows[1].state, 2);
    EXPECT_FALSE(base.rows.FindById(6).has_value());  // deleted

    // The next record goes over the cut one, so the file stays whole.
    const auto added = base.AddPicture(WorkerRecord(1, "Z\\z.jpg", "Z\\z"), nullptr);
    ASSERT_TRUE(added.has_value());
    // The new id is the header count 9 plus one, and the record starts at 19 + 2 * 436 = 891, over
    // the 200 cut bytes, so the file ends at 19 + 3 * 436.
    EXPECT_EQ(added->pictureId, 10);
    EXPECT_EQ(added->filePos, 891);
    EXPECT_EQ(fs::file_size(path), 19u + 3 * 436);
}

// A damaged counter never hands out an id outside 1 .. 2147483647: the addition is refused,
// the file stays as it was, and the message says why.
TEST_F(PictureBaseTest, NoPictureIdIsGivenOutPastTheLargestOne) {
    // Both the largest int32 and a negative counter leave no valid next id: AddPicture fails with
    // kErrNoPictureId, and neither the rows nor the file change.
    for (const int32_t counter : {int32_t{0x7FFFFFFF}, int32_t{-5}}) {
        SCOPED_TRACE(counter);
        const std::vector<uint8_t> file = PictureFile(counter, {});
        test::WriteBytes(path, file);
        CPictureBase base;
        ASSERT_EQ(base.Open(path), 1);
        EXPECT_FALSE(base.HasPictureIdLeft());
        EXPECT_FALSE(base.AddPicture(WorkerRecord(1, "Z\\z.jpg", "Z\\z"), nullptr).has_value());
        EXPECT_EQ(base.lastError, kErrNoPictureId);
        EXPECT_EQ(base.pictureCount, counter);
        EXPECT_EQ(base.rows.size(), 0u);
        EXPECT_EQ(test::ReadBytes(path), file);
        EXPECT_NE(PictureBaseErrorText(base.lastError, path).find("picture id"), std::string::npos);
    }
    // One below the largest value allows exactly one more picture, given id 2147483647; after it
    // the counter is spent and the next addition is refused.
    test::WriteBytes(path, PictureFile(0x7FFFFFFE, {}));
    CPictureBase base;
    ASSERT_EQ(base.Open(path), 1);
    ASSERT_TRUE(base.HasPictureIdLeft());
    const auto last = base.AddPicture(WorkerRecord(1, "Z\\z.jpg", "Z\\z"), nullptr);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->pictureId, 0x7FFFFFFF);
    EXPECT_FALSE(base.HasPictureIdLeft());
    EXPECT_FALSE(base.AddPicture(WorkerRecord(1, "Y\\y.jpg", "Y\\y"), nullptr).has_value());
    EXPECT_EQ(base.rows.size(), 1u);
}

TEST_F(PictureBaseTest, FilesThatAreNotDatabasesAreRefusedUntouched) {
    // Each case puts a keyless record after a bad header; a successful Open would fill its key and
    // rewrite it, so an unchanged file shows nothing ran past the header check.
    HandPicture keyless;  // would get a name key if the fill ran
    keyless.savedName = "A\\abcdefghijklmnopqrst.jpg";
    const std::vector<uint8_t> record = PictureBytes(keyless);
    auto with = [&](std::vector<uint8_t> header) {
        header.insert(header.end(), record.begin(), record.end());
        return header;
    };
    // A wrong or short magic gives kErrMagic; a wrong record or header size, or a header cut
    // short, gives kErrSizes.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int code;
    } cases[] = {
        {"empty file", {}, kErrMagic},
        {"five bytes", {'S', 'G', 'D', '0', '1'}, kErrMagic},
        {"other magic", with(PictureHeader(1, 436, 19, "SGE0110")), kErrMagic},
        {"record size 400", with(PictureHeader(1, 400)), kErrSizes},
        {"header size 20", with(PictureHeader(1, 436, 20)), kErrSizes},
        {"header cut at 12 bytes",
         {'S', 'G', 'D', '0', '1', '1', '0', 1, 0, 0, 0, 0xB4},
         kErrSizes},
    };
    for (const auto& c : cases) {
        test::WriteBytes(path, c.bytes);
        // The thumbnail file is removed first, so its absence afterwards shows a refused Open does
        // not create one.
        fs::remove(thumbPath);
        CPictureBase base;
        EXPECT_EQ(base.Open(path), 0) << c.what;
        EXPECT_EQ(base.lastError, c.code) << c.what;
        EXPECT_EQ(base.rows.size(), 0u) << c.what;
        EXPECT_EQ(base.rowsLoaded, 0) << c.what;
        EXPECT_EQ(base.pictureCount, 0) << c.what;
        EXPECT_FALSE(base.isOpen()) << c.what;
        EXPECT_EQ(test::ReadBytes(path), c.bytes) << c.what;
        EXPECT_FALSE(fs::exists(thumbPath)) << c.what;
        // After a failed Open the database is not open, so AddPicture is refused with
        // kErrOpenFile.
        EXPECT_FALSE(base.AddPicture(WorkerRecord(1, "a", "a"), nullptr).has_value()) << c.what;
        EXPECT_EQ(base.lastError, kErrOpenFile) << c.what;
    }
    CPictureBase base;
    // A file that does not exist is reported as kErrOpenFile, not as a bad magic.
    EXPECT_EQ(base.Open(dir.File("missing.dat")), 0);
    EXPECT_EQ(base.lastError, kErrOpenFile);
}

// When the first record has no name key, Open gives every record the first 20 bytes of its saved
// name as key, overwriting any key a later record had. It also clears the url field's last byte
// and writes the records back.
TEST_F(PictureBaseTest, NameKeyFillCopiesSavedNamesWhenTheFirstRecordHasNoKey) {
    std::vector<HandPicture> pictures(3);
    const char* names[] = {"A\\abcdefghijklmnopqrst.jpg", "B\\short.gif",
                           "C\\0123456789012345678x.png"};
    for (int i = 0; i < 3; ++i) {
        pictures[i].pictureId = i + 1;
        pictures[i].savedName = names[i];
        pictures[i].url = std::string(214, 'w');  // the fill clears the field's last byte
    }
    pictures[1].nameKey = "zzzz";  // later records are filled whatever they hold
    test::WriteBytes(path, PictureFile(3, pictures));

    CPictureBase base;
    ASSERT_EQ(base.Open(path), 1);
    std::vector<uint8_t> expected = PictureHeader(3);
    // The expected file applies the same change to each hand-built record: the url's last byte
    // cleared and the 20 key bytes replaced by the saved name's first 20 bytes.
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> r = PictureBytes(pictures[i]);
        r[385] = 0;
        std::fill(r.begin() + 386, r.begin() + 406, 0);
        std::copy(r.begin() + 72, r.begin() + 92, r.begin() + 386);
        expected.insert(expected.end(), r.begin(), r.end());
    }
    EXPECT_EQ(test::ReadBytes(path), expected);
    const std::vector<PictureRecord> rows = base.rows.AllRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::string(rows[0].nameKey, 20), std::string(names[0], 20));
    EXPECT_EQ(rows[2].url, std::string(213, 'w'));
    // The short saved name becomes the whole key, and the long one matches on its first 19
    // characters, so a name that differs only after them is held.
    EXPECT_TRUE(base.HoldsPictureNamed("B\\short.gif"));
    EXPECT_TRUE(base.HoldsPictureNamed("A\\abcdefghijklmnopqZZZ"));

    // With a key in the first record nothing is written, even when later records lack one.
    pictures[0].nameKey = "A\\abcdefghijklmnopqr";
    pictures[1].nameKey = "";
    const std::vector<uint8_t> keyed = PictureFile(3, pictures);
    test::WriteBytes(path, keyed);
    // Reopening a file whose first record has a key writes nothing, and the second record's empty
    // key leaves its name unheld.
    ASSERT_EQ(base.Open(path), 1);
    EXPECT_EQ(test::ReadBytes(path), keyed);
    EXPECT_FALSE(base.HoldsPictureNamed("B\\short.gif"));
}

// Three records are written, then the file is cut at every length from the start of the third
// record to one byte short of its end, as if the process died partway through the write.
TEST_F(PictureBaseTest, KilledInTheMiddleOfAnAdditionLeavesEveryEarlierRecord) {
    std::vector<uint8_t> whole;
    std::vector<PictureRecord> firstTwo;
    {
        CPictureBase base;
        ASSERT_EQ(base.Create(path), 1);
        for (int i = 0; i < 3; ++i) {
            const std::string name = "K\\name" + std::to_string(i) + "abcdefghijklmn.jpg";
            ASSERT_TRUE(base.AddPicture(WorkerRecord(1, name, name), nullptr).has_value());
        }
        const auto rows = base.rows.AllRows();
        firstTwo.assign(rows.begin(), rows.begin() + 2);
        whole = test::ReadBytes(path);
    }
    ASSERT_EQ(whole.size(), 19u + 3 * 436);
    for (size_t cut = whole.size() - 436; cut < whole.size(); ++cut) {
        test::WriteBytes(path, std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
        CPictureBase base;
        // Every cut file opens with the two whole records as they were.
        ASSERT_EQ(base.Open(path), 1) << cut;
        ASSERT_EQ(base.rowsLoaded, 2) << cut;
        const auto rows = base.rows.AllRows();
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(rows[i].pictureId, firstTwo[i].pictureId) << cut;
            EXPECT_EQ(rows[i].filePos, firstTwo[i].filePos) << cut;
            EXPECT_EQ(rows[i].downloaded, firstTwo[i].downloaded) << cut;
            EXPECT_STREQ(rows[i].savedName, firstTwo[i].savedName) << cut;
        }
        // The count was written before the record: the lost picture's id is not reused.
        const auto added = base.AddPicture(WorkerRecord(2, "N\\new.jpg", "N\\new"), nullptr);
        ASSERT_TRUE(added.has_value()) << cut;
        EXPECT_EQ(added->pictureId, 4) << cut;
        // The new record starts where the cut one did, so the file regains its full length and a
        // reopen finds three records.
        EXPECT_EQ(added->filePos, 19 + 2 * 436) << cut;
        ASSERT_EQ(fs::file_size(path), whole.size()) << cut;
        CPictureBase reopened;
        ASSERT_EQ(reopened.Open(path), 1) << cut;
        EXPECT_EQ(reopened.rowsLoaded, 3) << cut;
        ASSERT_TRUE(reopened.rows.FindById(4).has_value()) << cut;
        EXPECT_EQ(reopened.rows.FindById(4)->taskId, 2) << cut;
    }
}

// Notes past 63 characters and a url past 213 are cut to fit, and the caller's row is updated to
// what was stored. The record is rewritten from memory, so the 40-character file name on disk
// becomes the 31 characters held in the row; the second record stays as it was.
TEST_F(PictureBaseTest, UpdatePictureRewritesTheRecordAndKeepsBothListsInStep) {
    HandPicture a;
    a.taskId = 1;
    a.pictureId = 1;
    a.fileName = std::string(40, 'x');
    a.savedName = "A\\a.jpg";
    a.nameKey = "A\\a";
    HandPicture b = a;
    b.pictureId = 2;
    b.taskId = 2;
    b.savedName = "B\\b.jpg";
    b.nameKey = "B\\b";
    test::WriteBytes(path, PictureFile(2, {a, b}));
    CPictureBase base;
    ASSERT_EQ(base.Open(path), 1);
    // The search results hold every row and reloadRequest is lowered, so the checks below show
    // UpdatePicture raising it and changing both lists.
    base.searchResults.Assign(base.rows.AllRows());
    base.reloadRequest = false;

    PictureRecord row = *base.rows.FindById(1);
    SetText(row.notes, std::string(70, 'n'));  // the field holds 63 characters
    row.state = kPictureChecked;
    row.url = std::string(300, 'u');
    ASSERT_EQ(base.UpdatePicture(row, nullptr), 1);
    EXPECT_TRUE(base.reloadRequest);
    EXPECT_EQ(row.url.size(), 213u);  // the row as it is now stored

    HandPicture expected = a;
    expected.notes = std::string(63, 'n');
    expected.fileName = std::string(31, 'x');  // rewritten from memory
    expected.url = std::string(213, 'u');
    expected.state = 1;
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 19, bytes.begin() + 455),
              PictureBytes(expected));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 455, bytes.end()), PictureBytes(b));
    for (CPictureList* list : {&base.rows, &base.searchResults}) {
        const auto found = list->FindById(1);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->state, 1);
        EXPECT_EQ(GetText(found->notes), std::string(63, 'n'));
    }

    // Deleting keeps the record, in the file and in the rows.
    row.state = kPictureDeleted;
    ASSERT_EQ(base.UpdatePicture(row, nullptr), 1);
    EXPECT_EQ(fs::file_size(path), 891u);
    // The record's byte 434 holds the state, now 2, the value record b had above; the record stays
    // in the file and in the row count, but FindById no longer returns it.
    EXPECT_EQ(test::ReadBytes(path)[19 + 434], 2);
    EXPECT_EQ(base.rows.size(), 2u);
    EXPECT_FALSE(base.rows.FindById(1).has_value());
    EXPECT_FALSE(base.searchResults.FindById(1).has_value());

    // Rows that are not this file's records are never written.
    const std::vector<uint8_t> before = test::ReadBytes(path);
    // UpdatePicture must refuse these with 0: an id not among the rows, and positions at 0, inside
    // the header, between record starts and at the end of the file.
    PictureRecord stranger = row;
    stranger.pictureId = 99;  // no such row
    PictureRecord noPlace = row;
    noPlace.filePos = 0;
    PictureRecord header = row;
    header.filePos = 11;
    PictureRecord between = row;
    between.filePos = 19 + 100;
    PictureRecord beyond = row;
    beyond.filePos = 891;
    for (PictureRecord* bad : {&stranger, &noPlace, &header, &between, &beyond}) {
        EXPECT_EQ(base.UpdatePicture(*bad, nullptr), 0) << bad->filePos;
    }
    EXPECT_EQ(test::ReadBytes(path), before);
}

// A name is compared with each name key over its first 19 characters, case included, so a name
// shorter than that must equal the key exactly.
TEST_F(PictureBaseTest, DuplicateLookupComparesNineteenCharactersOfTheNameKey) {
    CPictureBase base;
    ASSERT_EQ(base.Create(path), 1);
    // The stored name carries the link's own prefix; the key is the content-derived name.
    ASSERT_TRUE(
        base.AddPicture(WorkerRecord(1, "k\\cat_fghijklmnopqrstu.jpg", "k\\abcdefghijklmnopqr"),
                        nullptr)
            .has_value());
    ASSERT_TRUE(base.AddPicture(WorkerRecord(1, "s\\x.jpg", "s\\short"), nullptr).has_value());
    const struct {
        std::string name;
        bool held;
    } cases[] = {
        {"k\\abcdefghijklmnopqrstu.jpg", true},
        {"k\\abcdefghijklmnopqXXXXX.png", true},  // the 20th character does not count
        {"k\\abcdefghijklmnopXrstu.jpg", false},  // the 19th does
        {"K\\abcdefghijklmnopqrstu.jpg", false},  // case counts
        {"k\\cat_fghijklmnopqrstu.jpg", false},   // the saved name is not the key
        {"s\\short", true},
        {"s\\shor", false},
        {"s\\shortX", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(base.HoldsPictureNamed(c.name), c.held) << c.name;

    // Downloads in progress claim their names: a recorded or claimed name cannot be claimed.
    EXPECT_FALSE(base.ClaimPictureName("k\\abcdefghijklmnopqrstu.jpg"));
    EXPECT_TRUE(base.ClaimPictureName("n\\newnewnewnewnewnewn.jpg"));
    EXPECT_FALSE(base.ClaimPictureName("n\\newnewnewnewnewnewX.png"));
    base.ReleasePictureName("n\\newnewnewnewnewnewn.jpg");
    EXPECT_TRUE(base.ClaimPictureName("n\\newnewnewnewnewnewn.jpg"));

    // Deleted pictures still count; the index survives a reopen.
    PictureRecord row = *base.rows.FindById(1);
    row.state = kPictureDeleted;
    ASSERT_EQ(base.UpdatePicture(row, nullptr), 1);
    // Close empties the index, and Open rebuilds it from every record, the deleted one included.
    base.Close();
    EXPECT_FALSE(base.HoldsPictureNamed("k\\abcdefghijklmnopqrstu.jpg"));
    ASSERT_EQ(base.Open(path), 1);
    EXPECT_TRUE(base.HoldsPictureNamed("k\\abcdefghijklmnopqrstu.jpg"));

    // A row rewritten with another key moves in the index.
    row = *base.rows.FindById(2);
    std::memcpy(row.nameKey, "t\\other\0\0\0\0\0\0\0\0\0\0\0\0\0", 20);
    ASSERT_EQ(base.UpdatePicture(row, nullptr), 1);
    EXPECT_FALSE(base.HoldsPictureNamed("s\\short"));
    EXPECT_TRUE(base.HoldsPictureNamed("t\\other"));
}

// Each thumbnail is appended to the thumbnail file as a 4-byte length followed by the encoded
// bytes. The first starts at 11, just past that file's header, and the second at 11 + 4 + the
// first length.
TEST_F(PictureBaseTest, ThumbnailsAreStoredWithPicturesAndLoadedBack) {
    CPictureBase base;
    ASSERT_EQ(base.Create(path), 1);
    const CBitmap32 red = test::SolidBitmap(40, 30, 0, 0, 250);
    const auto first = base.AddPicture(WorkerRecord(1, "A\\a.jpg", "A\\a"), &red);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->thumbOffset, 11);
    const std::vector<uint8_t> thumbs = test::ReadBytes(thumbPath);
    const int32_t firstLength = test::GetI32(thumbs, 11);
    ASSERT_EQ(thumbs.size(), 11u + 4 + size_t(firstLength));
    EXPECT_EQ(thumbs[15], 0xFF);
    EXPECT_EQ(thumbs[16], 0xD8);

    const CBitmap32 blue = test::SolidBitmap(20, 20, 250, 0, 0);
    const auto second = base.AddPicture(WorkerRecord(1, "B\\b.jpg", "B\\b"), &blue);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->thumbOffset, 11 + 4 + firstLength);

    // LoadThumbnail decodes the entry at its stored size, 40 by 30, and takes the source size,
    // saved name and file name from the record; the pixel channel set to 250 is compared within 8.
    const auto holder = base.LoadThumbnail(*first);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->bitmap.width(), 40);
    EXPECT_EQ(holder->bitmap.height(), 30);
    EXPECT_NEAR(holder->bitmap.row(10)[4 * 10 + 2], 250, 8);
    EXPECT_EQ(holder->sourceWidth, 640);
    EXPECT_EQ(holder->sourceHeight, 480);
    EXPECT_EQ(holder->sourcePath, "A\\a.jpg");
    EXPECT_EQ(holder->fileName, "cat.jpg");
    // An earlier holder stays valid after the next load.
    ASSERT_TRUE(base.LoadThumbnail(*second));
    EXPECT_EQ(holder->bitmap.width(), 40);

    // A new thumbnail through UpdatePicture is appended; the old one stays in the file.
    PictureRecord row = *first;
    const size_t sizeBefore = fs::file_size(thumbPath);
    ASSERT_EQ(base.UpdatePicture(row, &blue), 1);
    EXPECT_EQ(row.thumbOffset, int32_t(sizeBefore));
    EXPECT_EQ(test::GetI32(test::ReadBytes(path), 19 + 408), int32_t(sizeBefore));
    EXPECT_EQ(base.LoadThumbnail(row)->bitmap.width(), 20);

    // With "Store thumbnails" off nothing is stored.
    base.saveThumbnails = false;
    const auto third = base.AddPicture(WorkerRecord(1, "C\\c.jpg", "C\\c"), &red);
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->thumbOffset, 0);
    EXPECT_FALSE(base.LoadThumbnail(*third));
    EXPECT_FALSE(base.LoadThumbnailBytes(*third).has_value());
    // A thumbnail too big to fit is not stored either, and the picture is added anyway.
    base.saveThumbnails = true;
    // Each 300-pixel row is 1200 bytes, 4 per pixel, all filled from a linear congruential
    // sequence, which gives the large entry the comment above describes.
    CBitmap32 noise;
    ASSERT_TRUE(noise.Allocate(300, 300));
    uint32_t s = 7;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 1200; ++x)
            noise.row(y)[x] = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
    }
    const auto fourth = base.AddPicture(WorkerRecord(1, "D\\d.jpg", "D\\d"), &noise);
    ASSERT_TRUE(fourth.has_value());
    EXPECT_EQ(fourth->thumbOffset, 0);
}

// A crawl worker encodes the entry before the hand-over: the database stores those bytes as
// they are, the same bytes it would have encoded from the bitmap, and only when it stores
// thumbnails at all.
TEST_F(PictureBaseTest, AnEntryEncodedBeforehandIsStoredAsTheBitmapWouldBe) {
    // The entry from EncodeThumbnailEntry must equal what AddPicture encodes from the bitmap, and
    // a given entry is stored unchanged; both are read back with LoadThumbnailBytes.
    CPictureBase base;
    ASSERT_EQ(base.Create(path), 1);
    const CBitmap32 red = test::SolidBitmap(40, 30, 0, 0, 250);
    const auto entry = EncodeThumbnailEntry(red);
    ASSERT_TRUE(entry.has_value());
    const auto fromBitmap = base.AddPicture(WorkerRecord(1, "A\\a.jpg", "A\\a"), &red);
    const auto fromEntry = base.AddPicture(WorkerRecord(1, "B\\b.jpg", "B\\b"), &red, *entry);
    ASSERT_TRUE(fromBitmap && fromEntry);
    EXPECT_EQ(base.LoadThumbnailBytes(*fromEntry), entry);
    EXPECT_EQ(base.LoadThumbnailBytes(*fromBitmap), entry);

    // With storing off the given entry is dropped as well: offset 0, and the thumbnail file keeps
    // its size.
    base.saveThumbnails = false;
    const size_t sizeBefore = fs::file_size(thumbPath);
    const auto unstored = base.AddPicture(WorkerRecord(1, "C\\c.jpg", "C\\c"), &red, *entry);
    ASSERT_TRUE(unstored.has_value());
    EXPECT_EQ(unstored->thumbOffset, 0);
    EXPECT_EQ(fs::file_size(thumbPath), sizeBefore);
}

// A thumbnail file without a thumbnail header makes thumbnailsAvailable false; pictures are still
// added with offset 0, and the foreign file keeps its bytes.
TEST_F(PictureBaseTest, AForeignThumbnailFileIsLeftAloneAndPicturesStillAdd) {
    ASSERT_EQ(CPictureBase().Create(path), 1);
    const std::vector<uint8_t> foreign = {'N', 'O', 'T', 'T', 'H', 'U', 'M', 'B', 'S', 0, 1, 2};
    test::WriteBytes(thumbPath, foreign);
    CPictureBase base;
    ASSERT_EQ(base.Open(path), 1);
    EXPECT_FALSE(base.thumbnailsAvailable());
    const CBitmap32 red = test::SolidBitmap(8, 8, 0, 0, 255);
    const auto row = base.AddPicture(WorkerRecord(1, "A\\a.jpg", "A\\a"), &red);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->thumbOffset, 0);
    EXPECT_EQ(test::ReadBytes(thumbPath), foreign);
}

// A crawl adds pictures while a view counts, pages, sorts, rewrites rows and reads thumbnails
// and workers look names up. Afterwards the file and the rows agree.
TEST_F(PictureBaseTest, ThreadsAddReadAndRewriteWithoutLosingAnything) {
    // One thread adds 40 pictures to tasks 1..3, with a thumbnail on every fourth. Another counts,
    // sorts with keys 1..11, fetches five rows and rewrites their state, adding a thumbnail every
    // fifth round. A third looks up a name. Afterwards a reopened file must match the rows in
    // memory field by field.
    CPictureBase base;
    ASSERT_EQ(base.Create(path), 1);
    const CBitmap32 thumb = test::SolidBitmap(16, 16, 10, 20, 30);
    std::atomic<bool> done{false};
    std::thread crawl([&] {
        for (int i = 0; i < 40; ++i) {
            const std::string name = "c\\" + std::to_string(1000 + i) + "abcdefghijklmnop";
            EXPECT_TRUE(base.AddPicture(WorkerRecord(1 + i % 3, name + ".jpg", name),
                                        i % 4 ? nullptr : &thumb));
        }
        done = true;
    });
    std::thread view([&] {
        int round = 0;
        while (!done) {
            const int32_t task = round % 4;
            base.rows.CountForTask(task);
            base.rows.Sort(round % 2 == 0, 1 + round % 11);
            base.rows.FetchPage(task, 5, 1);
            // Each page row is copied, so the change reaches the database only through
            // UpdatePicture, which must succeed while additions run.
            for (PictureRecord row : base.rows.page()) {
                row.state = static_cast<uint8_t>(round % 2);
                EXPECT_EQ(base.UpdatePicture(row, round % 5 ? nullptr : &thumb), 1);
                (void)base.LoadThumbnail(row);
            }
            ++round;
        }
    });
    std::thread workers([&] {
        while (!done) (void)base.HoldsPictureNamed("c\\1005abcdefghijklmnop.jpg");
    });
    crawl.join();
    view.join();
    workers.join();

    ASSERT_EQ(base.rows.size(), 40u);
    std::map<int32_t, PictureRecord> inMemory;
    for (const PictureRecord& row : base.rows.AllRows()) inMemory[row.pictureId] = row;
    CPictureBase reopened;
    ASSERT_EQ(reopened.Open(path), 1);
    ASSERT_EQ(reopened.rowsLoaded, 40);
    for (const PictureRecord& row : reopened.rows.AllRows()) {
        const PictureRecord& mine = inMemory[row.pictureId];
        EXPECT_EQ(row.filePos, mine.filePos) << row.pictureId;
        EXPECT_EQ(row.state, mine.state) << row.pictureId;
        EXPECT_EQ(row.thumbOffset, mine.thumbOffset) << row.pictureId;
        EXPECT_EQ(row.taskId, mine.taskId) << row.pictureId;
        // Every stored offset must still lead to a readable thumbnail in the reopened file.
        if (row.thumbOffset) {
            EXPECT_TRUE(reopened.LoadThumbnail(row)) << row.pictureId;
        }
    }
    EXPECT_TRUE(reopened.HoldsPictureNamed("c\\1039abcdefghijklmnop.jpg"));
}

// A walk over the rows while a crawl adds pictures sees one state of the database: every row
// added so far, in order, and the largest id given out equal to the rows seen.
TEST_F(PictureBaseTest, VisitRowsSeesWholeStatesWhilePicturesAreAdded) {
    // Walks repeat while 3000 pictures are added. Each must see ids 1..n with no gap and never
    // fewer rows than the previous walk. The count read during the walk must equal n, so no
    // addition lands partway through a walk.
    CPictureBase base;
    ASSERT_EQ(base.Create(path), 1);
    constexpr int kAdded = 3000;
    std::atomic<bool> done{false};
    std::thread crawl([&] {
        for (int i = 0; i < kAdded; ++i) {
            const std::string name = "v\\" + std::to_string(1000 + i) + "abcdefghijklmnop";
            EXPECT_TRUE(base.AddPicture(WorkerRecord(1, name + ".jpg", name), nullptr));
        }
        done = true;
    });
    size_t lastSeen = 0;
    const auto walk = [&] {
        std::vector<int32_t> ids;
        int32_t countDuringWalk = -1;
        const size_t visited = base.VisitRows([&](const PictureRecord& row) {
            ids.push_back(row.pictureId);
            countDuringWalk = base.pictureCount;
        });
        EXPECT_EQ(visited, ids.size());
        EXPECT_GE(ids.size(), lastSeen);
        for (size_t i = 0; i < ids.size(); ++i) {
            ASSERT_EQ(ids[i], static_cast<int32_t>(i + 1));
        }
        if (!ids.empty()) {
            EXPECT_EQ(countDuringWalk, static_cast<int32_t>(ids.size()));
        }
        lastSeen = ids.size();
    };
    while (!done) walk();
    crawl.join();
    // A last walk after the crawl must see all 3000 rows.
    walk();
    EXPECT_EQ(lastSeen, size_t{kAdded});
}

// Links planted in the project folder in place of a database file must not make the project
// empty, rewrite or append to the file they point to.
TEST_F(PictureBaseTest, DatabaseFilesAreNeverOpenedThroughALink) {
    namespace fs = std::filesystem;
    // A one-picture database is built, then both of its files are moved to another folder and
    // replaced by symbolic links to them.
    test::TempDir elsewhere;
    {
        CPictureBase made;
        ASSERT_EQ(made.Create(path), 1);
        ASSERT_TRUE(made.AddPicture(EmptyPictureFileRecord(), nullptr).has_value());
    }
    const std::string pictures = elsewhere.File("SnapInfo.dat");
    const std::string thumbnails = elsewhere.File("Thumbnail.dat");
    fs::rename(path, pictures);
    fs::rename(thumbPath, thumbnails);
    const std::vector<uint8_t> pictureBytes = test::ReadBytes(pictures);
    const std::vector<uint8_t> thumbnailBytes = test::ReadBytes(thumbnails);
    fs::create_symlink(pictures, path);
    fs::create_symlink(thumbnails, thumbPath);

    CPictureBase base;
    // Open and Create both refuse the linked database, and the file the link leads to keeps its
    // bytes.
    EXPECT_EQ(base.Open(path), 0);
    EXPECT_EQ(base.lastError, kErrOpenFile);
    EXPECT_EQ(base.Create(path), 0);
    EXPECT_EQ(test::ReadBytes(pictures), pictureBytes);

    // A real picture database beside a linked thumbnail file works without thumbnails.
    fs::remove(path);
    // A real database is made beside the thumbnail link: additions get offset 0 before and after a
    // reopen, and the linked file is never written.
    ASSERT_EQ(base.Create(path), 1);
    CBitmap32 thumbnail;
    ASSERT_TRUE(thumbnail.Allocate(8, 8));
    const auto row = base.AddPicture(EmptyPictureFileRecord(), &thumbnail);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->thumbOffset, 0);
    base.Close();
    ASSERT_EQ(base.Open(path), 1);
    ASSERT_TRUE(base.AddPicture(EmptyPictureFileRecord(), &thumbnail).has_value());
    EXPECT_EQ(test::ReadBytes(thumbnails), thumbnailBytes);
}

// Saved names use backslashes and are mapped under the project folder. Empty names, parent steps,
// paths starting with either slash and drive letters are refused; an empty expected path marks a
// refusal.
TEST(PictureFilePathTest, StaysInsideTheProjectFolder) {
    const struct {
        const char* savedName;
        const char* path;  // empty: refused
    } cases[] = {
        {"A\\abc.jpg", "/p/Cats.files/A/abc.jpg"},
        {"abc.jpg", "/p/Cats.files/abc.jpg"},
        {"", ""},
        {"..\\..\\etc\\passwd", ""},
        {"A\\..\\..\\x.jpg", ""},
        {"\\etc\\passwd", ""},
        {"/etc/passwd", ""},
        {"C:\\x.jpg", ""},
    };
    for (const auto& c : cases) {
        const auto path = PictureFilePath("/p/Cats.files/", c.savedName);
        EXPECT_EQ(path ? path->string() : std::string(), c.path) << c.savedName;
    }
}

// A sub-folder that is a link (or not a folder at all) would lead out of the project: the crawl
// would write pictures there and deleting a picture would remove the file it reaches.
TEST(PictureFilePathTest, RefusesASubFolderThatIsNotARealFolder) {
    namespace fs = std::filesystem;
    // R is a real folder, M is not made yet, L links to a folder outside, D is a dangling link and
    // F a plain file; only R and M give a path.
    test::TempDir dir;
    const std::string folder = dir.File("Cats.files") + "/";
    fs::create_directories(folder + "R");
    fs::create_directory(dir.File("outside"));
    fs::create_directory_symlink(dir.File("outside"), folder + "L");
    fs::create_symlink(dir.File("nowhere"), folder + "D");  // dangling
    test::WriteBytes(folder + "F", {1});
    const struct {
        const char* savedName;
        bool found;
    } cases[] = {
        {"R\\abc.jpg", true},  {"M\\abc.jpg", true},  // a real folder, or one still to make
        {"L\\abc.jpg", false}, {"D\\abc.jpg", false}, {"F\\abc.jpg", false},
    };
    for (const auto& c : cases) {
        const auto path = PictureFilePath(folder, c.savedName);
        EXPECT_EQ(path.has_value(), c.found) << c.savedName;
    }
}

}  // namespace
}  // namespace snap
