/*
 * Tests RunMaintenance in its three kinds on a hand-built project folder: optimize project data,
 * optimize thumbnails and rebuild thumbnails. The fixture writes the picture and thumbnail
 * databases with the byte-level helpers, writes some picture files, and opens base; each test runs
 * one kind, then rereads the files from disk. The tests also cover cancelling, writes failing
 * under a file size limit, links and folders planted at the temporary names, a failure after one
 * file was already replaced, a closed database, and an empty project. In the failure cases the
 * databases must stay as they were.
 */
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fixedtext.h"
#include "databasefixtures.h"
#include "picture/jpegcodec.h"
#include "store/maintenance.h"
#include "support/tempdir.h"

namespace snap {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Filled(size_t length, uint8_t value) {
    return std::vector<uint8_t>(length, value);
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// Appends a thumbnail entry and returns its offset.
int32_t AddEntry(std::vector<uint8_t>& file, const std::vector<uint8_t>& bytes) {
    const auto offset = static_cast<int32_t>(file.size());
    std::vector<uint8_t> length(4);
    test::PutI32(length, 0, static_cast<int32_t>(bytes.size()));
    Append(file, length);
    Append(file, bytes);
    return offset;
}

std::vector<uint8_t> JpegPicture(int width, int height) {
    // Dereferences the encoder's result; the colour arguments are blue 40, green 90, red 200.
    return *EncodeJpeg(test::SolidBitmap(width, height, 40, 90, 200), size_t{1} << 20);
}

// Cancels when Poll is called for the given row (1-based).
class CCancelAt : public CRowProgress {
public:
    explicit CCancelAt(int row) : row_(row) {}
    // Counts calls; with row 3 the first two rows complete before the cancel, as the tests expect.
    void Poll() override {
        if (++polls_ == row_) Cancel();
    }

private:
    int row_;
    int polls_ = 0;
};

// Files larger than the limit cannot be written while this lives, as on a full disk.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes) {
        // SIGXFSZ is ignored so that writing past the limit fails with an error instead of ending
        // the process.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Only the soft limit changes; the destructor puts back the saved limit and signal
        // handler.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// A project folder with five pictures:
//   1 normal, thumbnail the first entry (offset 11), picture file 200 x 100
//   2 deleted, with a thumbnail and a picture file
//   3 checked, whose thumbnail was replaced (the old entry stays unreferenced), file 50 x 50
//   4 normal, no thumbnail, picture file missing
//   5 normal, its entry claims 20000 bytes, picture file not a picture
class MaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "P");
        // Entries end up at 11 (20 bytes), 35 (25 bytes, picture 2), 64 (30 bytes, unused), 98 (40
        // bytes, picture 3) and 142 (picture 5).
        thumbs = test::ThumbnailHeader(7);
        std::vector<test::HandPicture> pictures(5);
        for (int i = 0; i < 5; ++i) {
            test::HandPicture& p = pictures[static_cast<size_t>(i)];
            // Tasks alternate 1, 2, 1, 2, 1.
            p.taskId = 1 + i % 2;
            p.pictureId = i + 1;
            p.notes = "notes " + std::to_string(i + 1);
            p.fileName = "name" + std::to_string(i + 1) + ".jpg";
            p.url = "http://example.test/page" + std::to_string(i + 1);
            p.nameKey = "KEY" + std::to_string(i + 1);
            p.size = 1000 * (i + 1);
            p.type = 5;
        }
        thumbA = Filled(20, 0xA1);
        thumbD = Filled(40, 0xD4);
        pictures[0].thumbOffset = AddEntry(thumbs, thumbA);
        pictures[0].savedName = "P\\one.jpg";
        pictures[1].thumbOffset = AddEntry(thumbs, Filled(25, 0xC3));
        pictures[1].savedName = "P\\two.jpg";
        pictures[1].state = kPictureDeleted;
        AddEntry(thumbs, Filled(30, 0xB2));  // picture 3's first thumbnail
        pictures[2].thumbOffset = AddEntry(thumbs, thumbD);
        pictures[2].savedName = "P\\three.jpg";
        pictures[2].state = kPictureChecked;
        pictures[3].savedName = "P\\four.jpg";
        pictures[4].savedName = "P\\five.jpg";
        // Picture 5's entry is at 142; its length field claims 20000 bytes, but only 100 follow.
        pictures[4].thumbOffset = static_cast<int32_t>(thumbs.size());
        std::vector<uint8_t> claim(4);
        test::PutI32(claim, 0, 20000);
        Append(thumbs, claim);
        Append(thumbs, Filled(100, 0xEE));
        // The header count is 9 while there are only five records; optimizing must keep that 9.
        pictureFile = test::PictureFile(9, pictures);

        test::WriteBytes(dir.File(CPictureBase::kFileName), pictureFile);
        test::WriteBytes(dir.File(CThumbnailBase::kFileName), thumbs);
        test::WriteBytes(dir.File("P/one.jpg"), JpegPicture(200, 100));
        test::WriteBytes(dir.File("P/two.jpg"), JpegPicture(20, 20));
        test::WriteBytes(dir.File("P/three.jpg"), JpegPicture(50, 50));
        // Picture 4 gets no file, and picture 5's file is not a decodable picture.
        test::WriteBytes(dir.File("P/five.jpg"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
        ASSERT_EQ(base.Open(dir.File(CPictureBase::kFileName)), 1);
    }

    MaintenanceResult Run(MaintenanceKind kind, CRowProgress& progress) {
        // The tests show the effect of the 90: rebuilding fits a 200 x 100 picture to 90 x 45.
        return RunMaintenance(kind, base, progress, 90, 80);
    }

    // The rows of the database as it is on disk now.
    std::vector<PictureRecord> RowsOnDisk() {
        CPictureBase reread;
        EXPECT_EQ(reread.Open(dir.File(CPictureBase::kFileName)), 1);
        return reread.rows.AllRows();
    }

    // Reads the thumbnail file from disk and returns an empty vector when no entry is found at
    // offset.
    std::vector<uint8_t> ThumbnailAt(int32_t offset) {
        const std::vector<uint8_t> file = test::ReadBytes(dir.File(CThumbnailBase::kFileName));
        const auto entry = ThumbnailEntryAt(file, offset);
        return entry ? std::vector<uint8_t>(entry->begin(), entry->end()) : std::vector<uint8_t>{};
    }

    void ExpectDatabasesUntouched() {
        EXPECT_EQ(test::ReadBytes(dir.File(CPictureBase::kFileName)), pictureFile);
        EXPECT_EQ(test::ReadBytes(dir.File(CThumbnailBase::kFileName)), thumbs);
        EXPECT_FALSE(fs::exists(dir.File(kPictureTempName)));
        EXPECT_FALSE(fs::exists(dir.File(kThumbnailTempName)));
        EXPECT_FALSE(fs::exists(dir.File(kPictureBackupName)));
        // The database stays open and usable as it was.
        EXPECT_TRUE(base.isOpen());
        EXPECT_EQ(base.rows.size(), 5u);
        PictureRecord row = *base.rows.FindById(1);
        SetText(row.notes, "still writable");
        // This update writes to the picture file, which is why the tests read pictureFile again
        // before the next comparison.
        EXPECT_EQ(base.UpdatePicture(row, nullptr), 1);
    }

    test::TempDir dir;
    std::vector<uint8_t> thumbs;
    std::vector<uint8_t> thumbA;
    std::vector<uint8_t> thumbD;
    std::vector<uint8_t> pictureFile;
    CPictureBase base;
};

TEST_F(MaintenanceTest, OptimizeProjectDataDropsDeletedRowsAndUnusedThumbnails) {
    CRowProgress progress;
    const MaintenanceResult result = Run(MaintenanceKind::kOptimizeProjectData, progress);
    ASSERT_EQ(result.code, kMaintenanceDone);
    EXPECT_EQ(MaintenanceSummary(MaintenanceKind::kOptimizeProjectData, result.count),
              "4 pictures and thumbnails saved.");
    EXPECT_EQ(progress.total(), 5);
    // Four kept rows and one rejected, the deleted picture 2.
    EXPECT_EQ(progress.accepted(), 4);
    EXPECT_EQ(progress.rejected(), 1);
    EXPECT_EQ(progress.percent(), 100);
    EXPECT_TRUE(result.reopen);
    EXPECT_FALSE(base.isOpen());  // the caller reopens the project

    const std::vector<uint8_t> written = test::ReadBytes(dir.File(CPictureBase::kFileName));
    // Header plus four records of 436 bytes.
    EXPECT_EQ(written.size(), 19u + 4 * 436);
    EXPECT_EQ(test::GetI32(written, 7), 9);  // the largest id given out is kept
    const std::vector<PictureRecord> rows = RowsOnDisk();
    ASSERT_EQ(rows.size(), 4u);
    const int32_t ids[] = {1, 3, 4, 5};
    // Picture 1 keeps 11, picture 3's entry moves right after it to 35, picture 4 had none, and
    // picture 5's overlong entry is dropped.
    const int32_t offsets[] = {11, 11 + 4 + 20, 0, 0};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].pictureId, ids[i]);
        EXPECT_EQ(rows[i].thumbOffset, offsets[i]) << "picture " << ids[i];
        EXPECT_EQ(GetText(rows[i].notes), "notes " + std::to_string(ids[i]));
        EXPECT_EQ(rows[i].url, "http://example.test/page" + std::to_string(ids[i]));
    }
    EXPECT_EQ(rows[1].state, kPictureChecked);
    EXPECT_EQ(ThumbnailAt(11), thumbA);
    EXPECT_EQ(ThumbnailAt(35), thumbD);
    // Header, then entries of 20 and 40 bytes with their lengths: 35 + 4 + 40 = 79.
    EXPECT_EQ(fs::file_size(dir.File(CThumbnailBase::kFileName)), 35u + 4 + 40);

    // The backup holds the picture file exactly as it was before the run.
    EXPECT_EQ(test::ReadBytes(dir.File(kPictureBackupName)), pictureFile);
    // The deleted row's picture file is removed, and the kept rows' files stay.
    EXPECT_FALSE(fs::exists(dir.File("P/two.jpg")));
    EXPECT_TRUE(fs::exists(dir.File("P/one.jpg")));
    EXPECT_FALSE(fs::exists(dir.File(kPictureTempName)));
    EXPECT_FALSE(fs::exists(dir.File(kThumbnailTempName)));
}

TEST_F(MaintenanceTest, OptimizeThumbnailsKeepsEveryRecord) {
    CRowProgress progress;
    const MaintenanceResult result = Run(MaintenanceKind::kOptimizeThumbnails, progress);
    ASSERT_EQ(result.code, kMaintenanceDone);
    EXPECT_EQ(MaintenanceSummary(MaintenanceKind::kOptimizeThumbnails, result.count),
              "2 Thumbnails saved.");
    const std::vector<PictureRecord> rows = RowsOnDisk();
    ASSERT_EQ(rows.size(), 5u);
    const int32_t offsets[] = {11, 0, 35, 0, 0};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].pictureId, static_cast<int32_t>(i + 1));
        EXPECT_EQ(rows[i].thumbOffset, offsets[i]) << "picture " << i + 1;
    }
    EXPECT_EQ(rows[1].state, kPictureDeleted);
    EXPECT_EQ(ThumbnailAt(11), thumbA);
    EXPECT_EQ(ThumbnailAt(35), thumbD);
    EXPECT_TRUE(fs::exists(dir.File("P/two.jpg")));
    EXPECT_FALSE(fs::exists(dir.File(kPictureBackupName)));
}

TEST_F(MaintenanceTest, RebuildThumbnailsMakesThemFromThePictureFiles) {
    CRowProgress progress;
    const MaintenanceResult result = Run(MaintenanceKind::kRebuildThumbnails, progress);
    ASSERT_EQ(result.code, kMaintenanceDone);
    EXPECT_EQ(MaintenanceSummary(MaintenanceKind::kRebuildThumbnails, result.count),
              "2 Thumbnails rebuilded!");
    const std::vector<PictureRecord> rows = RowsOnDisk();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].thumbOffset, 11);
    EXPECT_EQ(rows[1].thumbOffset, 0);  // deleted: record kept, no thumbnail
    EXPECT_GT(rows[2].thumbOffset, 11);
    EXPECT_EQ(rows[3].thumbOffset, 0);  // no picture file
    EXPECT_EQ(rows[4].thumbOffset, 0);  // not a picture
    const struct {
        size_t row;
        int width;
        int height;
    } fitted[] = {{0, 90, 45}, {2, 50, 50}};
    for (const auto& f : fitted) {
        CBitmap32 bitmap;
        ASSERT_TRUE(DecodeJpeg(ThumbnailAt(rows[f.row].thumbOffset), bitmap, 1 << 20));
        EXPECT_EQ(bitmap.width(), f.width);
        EXPECT_EQ(bitmap.height(), f.height);
    }
}

TEST_F(MaintenanceTest, CancelOrAFailingWriteLeavesTheDatabasesAsTheyWere) {
    for (const MaintenanceKind kind :
         {MaintenanceKind::kRebuildThumbnails, MaintenanceKind::kOptimizeThumbnails,
          MaintenanceKind::kOptimizeProjectData}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Cancels at the third poll, after two rows were processed.
        CCancelAt cancel(3);
        const MaintenanceResult cancelled = Run(kind, cancel);
        EXPECT_EQ(cancelled.code, kMaintenanceCancelled);
        EXPECT_FALSE(cancelled.reopen);
        EXPECT_EQ(cancel.items(), 2);
        ExpectDatabasesUntouched();
        // Reopened and reread so the next run starts from, and is compared with, the file as it is
        // after ExpectDatabasesUntouched wrote a row.
        ASSERT_EQ(base.Open(dir.File(CPictureBase::kFileName)), 1);
        pictureFile = test::ReadBytes(dir.File(CPictureBase::kFileName));

        MaintenanceResult full;
        {
            // The picture database alone is 19 + 5 * 436 = 2199 bytes, so any full rewrite passes
            // 600 bytes and fails. The scope ends before the checks so the limit no longer applies
            // to them.
            CFileSizeLimit diskFull(600);
            CRowProgress progress;
            full = Run(kind, progress);
        }
        EXPECT_EQ(full.code, kMaintenanceFailed);
        EXPECT_FALSE(full.reopen);
        ExpectDatabasesUntouched();
        ASSERT_EQ(base.Open(dir.File(CPictureBase::kFileName)), 1);
        pictureFile = test::ReadBytes(dir.File(CPictureBase::kFileName));
    }
}

TEST_F(MaintenanceTest, PlantedTemporaryNamesRedirectNothing) {
    // A link under a temporary file's name is replaced, not written through.
    const std::vector<uint8_t> victim = {'k', 'e', 'e', 'p'};
    test::WriteBytes(dir.File("victim"), victim);
    // A link at the temporary picture name, pointing at another file.
    fs::create_symlink(dir.File("victim"), dir.File(kPictureTempName));
    CRowProgress progress;
    EXPECT_EQ(Run(MaintenanceKind::kOptimizeThumbnails, progress).code, kMaintenanceDone);
    // The linked file is unchanged, so the link was replaced rather than written through.
    EXPECT_EQ(test::ReadBytes(dir.File("victim")), victim);
    EXPECT_EQ(RowsOnDisk().size(), 5u);

    // A temporary name that cannot be made a file fails the run before anything changes.
    ASSERT_EQ(base.Open(dir.File(CPictureBase::kFileName)), 1);
    pictureFile = test::ReadBytes(dir.File(CPictureBase::kFileName));
    thumbs = test::ReadBytes(dir.File(CThumbnailBase::kFileName));
    // A folder with content at the temporary thumbnail name cannot be replaced by a file.
    fs::create_directory(dir.File(kThumbnailTempName));
    test::WriteBytes(dir.File(kThumbnailTempName) + "/inside", {1});
    EXPECT_EQ(Run(MaintenanceKind::kOptimizeProjectData, progress).code, kMaintenanceFailed);
    EXPECT_EQ(test::ReadBytes(dir.File(CPictureBase::kFileName)), pictureFile);
    EXPECT_EQ(test::ReadBytes(dir.File(CThumbnailBase::kFileName)), thumbs);
    // The temporary picture file made before the failure is removed again.
    EXPECT_FALSE(fs::exists(dir.File(kPictureTempName)));
}

TEST_F(MaintenanceTest, AFailureAfterOneFileWasReplacedClosesTheDatabase) {
    // Rebuild renames the picture database first; the thumbnail file's name is now taken by a
    // folder, so the second rename fails.
    fs::remove(dir.File(CThumbnailBase::kFileName));
    fs::create_directory(dir.File(CThumbnailBase::kFileName));
    test::WriteBytes(dir.File(CThumbnailBase::kFileName) + "/inside", {1});
    CRowProgress progress;
    const MaintenanceResult result = Run(MaintenanceKind::kRebuildThumbnails, progress);
    EXPECT_EQ(result.code, kMaintenanceFailed);
    // The picture database was already replaced, so the caller must reopen, and base is closed.
    EXPECT_TRUE(result.reopen);
    EXPECT_FALSE(base.isOpen());
    EXPECT_EQ(RowsOnDisk().size(), 5u);  // the new, complete picture database
    EXPECT_FALSE(fs::exists(dir.File(kPictureTempName)));
    EXPECT_FALSE(fs::exists(dir.File(kThumbnailTempName)));
}

// A closed database still knows the path it had (the program goes on with an untitled
// project after closing one): a run on it must not replace that project's files with empty
// ones.
TEST_F(MaintenanceTest, AClosedDatabaseIsNotRewritten) {
    // The data is still on disk; only base is closed.
    base.Close();
    for (const MaintenanceKind kind :
         {MaintenanceKind::kRebuildThumbnails, MaintenanceKind::kOptimizeThumbnails,
          MaintenanceKind::kOptimizeProjectData}) {
        SCOPED_TRACE(static_cast<int>(kind));
        CRowProgress progress;
        const MaintenanceResult result = Run(kind, progress);
        EXPECT_EQ(result.code, kMaintenanceFailed);
        EXPECT_FALSE(result.reopen);
        EXPECT_EQ(test::ReadBytes(dir.File(CPictureBase::kFileName)), pictureFile);
        EXPECT_EQ(test::ReadBytes(dir.File(CThumbnailBase::kFileName)), thumbs);
        EXPECT_FALSE(fs::exists(dir.File(kPictureTempName)));
        EXPECT_FALSE(fs::exists(dir.File(kThumbnailTempName)));
        EXPECT_FALSE(fs::exists(dir.File(kPictureBackupName)));
    }
}

TEST(MaintenanceEmptyTest, AProjectWithoutPicturesGetsHeadersOnly) {
    test::TempDir dir;
    CPictureBase base;
    // A new database holding no pictures.
    ASSERT_EQ(base.Create(dir.File(CPictureBase::kFileName)), 1);
    CRowProgress progress;
    const MaintenanceResult result =
        RunMaintenance(MaintenanceKind::kOptimizeProjectData, base, progress, 90, 80);
    EXPECT_EQ(result.code, kMaintenanceDone);
    EXPECT_EQ(MaintenanceSummary(MaintenanceKind::kOptimizeProjectData, result.count),
              "0 pictures and thumbnails saved.");
    EXPECT_EQ(progress.total(), 0);
    // Each file holds only its header: 19 bytes for pictures, 11 for thumbnails, and the backup is
    // a copy of the 19-byte file.
    EXPECT_EQ(fs::file_size(dir.File(CPictureBase::kFileName)), 19u);
    EXPECT_EQ(fs::file_size(dir.File(CThumbnailBase::kFileName)), 11u);
    EXPECT_EQ(fs::file_size(dir.File(kPictureBackupName)), 19u);
}

}  // namespace
}  // namespace snap
