/*
 * Tests the picture file operations on single paths (copy, move, delete) and the operations that
 * tie a project's picture rows to their files in the project folder. Every operation returns a
 * FileOpResult; the tests check its ok flag and that any error text starts with the failing path
 * followed by ": ". FileOperationsTest gives each test a fresh temporary folder holding pic.jpg
 * and an empty out folder. PictureRowsTest creates a project, adds rows with or without files, and
 * reopens the stored picture base to see which state was actually written. Tests that need a
 * non-root process or a second file system skip themselves when these are not available.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/fixedtext.h"
#include "common/paths.h"
#include "store/picturefiles.h"
#include "store/projectfile.h"
#include "support/tempdir.h"

namespace snap {
namespace {

namespace fs = std::filesystem;

// Contents compared after each operation; kOther differs from it so a replaced or untouched file
// can be told apart.
const std::vector<uint8_t> kPicture = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
const std::vector<uint8_t> kOther = {9, 9};

bool Mentions(const std::string& error, const std::string& path) {
    // rfind from position 0 only matches at the start, so "/t/x: gone" mentions "/t/x" but "copy
    // of /t/x: gone" does not.
    return error.rfind(path + ": ", 0) == 0;
}

// A folder made read-only; nothing when the process may write there all the same (root).
bool MakeReadOnly(const std::string& folder) {
    ::chmod(folder.c_str(), 0555);
    const std::string probe = folder + "/probe";
    // O_EXCL makes the probe a fresh file; if it cannot be made, the folder stays at 0555 and the
    // caller must set 0755 again so the temporary folder can be removed.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    ::chmod(folder.c_str(), 0755);
    // The write worked, so the mode is restored and false tells the caller to skip the test.
    return false;
}

// A temporary folder on the memory file system, removed with what it holds.
class CShmDir {
public:
    CShmDir() {
        std::string pattern = "/dev/shm/snaptest.XXXXXX";
        // mkdtemp fills in the XXXXXX in place; on failure path_ stays empty, which the tests
        // treat as a reason to skip.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~CShmDir() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing.
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    // Copying is deleted so that two objects never remove the same folder.
    CShmDir(const CShmDir&) = delete;
    CShmDir& operator=(const CShmDir&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

// True only when both paths can be stat'ed and share a device number; a failed stat counts as
// different file systems.
bool OnOneFileSystem(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev;
}

class FileOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        source = work.File("pic.jpg");
        test::WriteBytes(source, kPicture);
        fs::create_directories(work.File("out"));
    }
    test::TempDir work;
    std::string source;
};

TEST_F(FileOperationsTest, CopyMakesOrReplacesTheTarget) {
    const std::string target = work.File("out/copy.jpg");
    ASSERT_TRUE(CopyPictureFile(source, target).ok);
    EXPECT_EQ(test::ReadBytes(target), kPicture);
    // The copy is expected to get mode 0644 (owner read and write, group and others read).
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);

    test::WriteBytes(target, kOther);  // a name that exists is replaced
    ASSERT_TRUE(CopyPictureFile(source, target).ok);
    EXPECT_EQ(test::ReadBytes(target), kPicture);
    EXPECT_EQ(test::ReadBytes(source), kPicture);
    // Nothing but the copy is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(work.File("out")), fs::directory_iterator()), 1);
}

TEST_F(FileOperationsTest, CopyReplacesALinkAtTheTargetRatherThanWritingThroughIt) {
    const std::string victim = work.File("victim.txt");
    test::WriteBytes(victim, kOther);
    const std::string target = work.File("out/link.jpg");
    // The target name is a symbolic link to victim; the copy must replace the link itself, so
    // victim keeps kOther.
    fs::create_symlink(victim, target);
    ASSERT_TRUE(CopyPictureFile(source, target).ok);
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(test::ReadBytes(target), kPicture);
    EXPECT_EQ(test::ReadBytes(victim), kOther);
}

TEST_F(FileOperationsTest, AFailureNamesTheFileAndLeavesBothFilesAsTheyWere) {
    // A non-empty folder standing at the target's name cannot be replaced, by root either.
    const std::string blocked = work.File("out/blocked.jpg");
    fs::create_directories(blocked + "/inside");
    // A symbolic link to the real source serves as the "source is a link" case, which both
    // operations must refuse.
    fs::create_symlink(source, work.File("link.jpg"));
    // Each case names the path that the error text must start with; both copy and move are tried
    // with the same pair.
    const struct {
        const char* what;
        std::string source;
        std::string target;
        std::string named;
    } cases[] = {
        {"missing source", work.File("none.jpg"), work.File("out/a.jpg"), work.File("none.jpg")},
        {"missing target folder", source, work.File("nowhere/a.jpg"), work.File("nowhere/a.jpg")},
        {"target is a folder", source, blocked, blocked},
        {"source is a folder", work.File("out"), work.File("b.jpg"), work.File("out")},
        {"source is a link", work.File("link.jpg"), work.File("c.jpg"), work.File("link.jpg")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FileOpResult copied = CopyPictureFile(c.source, c.target);
        EXPECT_FALSE(copied.ok);
        EXPECT_TRUE(Mentions(copied.error, c.named)) << copied.error;
        const FileOpResult moved = MovePictureFile(c.source, c.target);
        EXPECT_FALSE(moved.ok);
        EXPECT_TRUE(Mentions(moved.error, c.named)) << moved.error;
        EXPECT_EQ(test::ReadBytes(source), kPicture);
        // The blocked folder and its content must survive every failed attempt.
        EXPECT_TRUE(fs::is_directory(blocked + "/inside"));
    }
    // After all cases, out holds only the blocked folder, so no partial or temporary file was left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(work.File("out")), fs::directory_iterator()), 1);
}

TEST_F(FileOperationsTest, ReadOnlyTargetFolderFailsNamingTheTarget) {
    const std::string folder = work.File("locked");
    fs::create_directories(folder);
    if (!MakeReadOnly(folder)) GTEST_SKIP() << "this process may write into read-only folders";
    const std::string target = folder + "/pic.jpg";
    const FileOpResult copied = CopyPictureFile(source, target);
    EXPECT_FALSE(copied.ok);
    EXPECT_TRUE(Mentions(copied.error, target)) << copied.error;
    const FileOpResult moved = MovePictureFile(source, target);
    EXPECT_FALSE(moved.ok);
    EXPECT_TRUE(Mentions(moved.error, target)) << moved.error;
    // The failed move leaves the source in place; the chmod after it lets the temporary folder be
    // removed.
    EXPECT_EQ(test::ReadBytes(source), kPicture);
    ::chmod(folder.c_str(), 0755);
}

TEST_F(FileOperationsTest, MoveRenamesAndReplacesTheTarget) {
    const std::string target = work.File("out/moved.jpg");
    test::WriteBytes(target, kOther);
    ASSERT_TRUE(MovePictureFile(source, target).ok);
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(test::ReadBytes(target), kPicture);
}

TEST_F(FileOperationsTest, MovingAFileOntoItselfFailsAndKeepsIt) {
    const std::string link = work.File("out/hardlink.jpg");
    // A hard link gives a second name for the same file, so both targets refer to the source
    // itself; each move must fail, name the target and keep the bytes.
    fs::create_hard_link(source, link);
    for (const std::string& target : {source, link}) {
        const FileOpResult moved = MovePictureFile(source, target);
        EXPECT_FALSE(moved.ok) << target;
        EXPECT_TRUE(Mentions(moved.error, target)) << moved.error;
        EXPECT_EQ(test::ReadBytes(source), kPicture);
    }
}

TEST_F(FileOperationsTest, MoveAcrossFileSystemsCopiesThenRemovesTheSource) {
    const CShmDir other;
    // The /dev/shm folder only gives a cross-file-system move when it exists on a device other
    // than the work folder's.
    if (other.path().empty() || OnOneFileSystem(other.path(), work.path().string())) {
        GTEST_SKIP() << "no second file system beside " << work.path();
    }
    const std::string target = other.path() + "/moved.jpg";
    test::WriteBytes(target, kOther);  // replaced, as within one file system
    const FileOpResult moved = MovePictureFile(source, target);
    ASSERT_TRUE(moved.ok) << moved.error;
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(test::ReadBytes(target), kPicture);
    // Only moved.jpg is left in the other folder, so no temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(other.path()), fs::directory_iterator()), 1);
}

TEST_F(FileOperationsTest, MoveAcrossFileSystemsKeepsTheSourceItCannotRemove) {
    const CShmDir other;
    if (other.path().empty() || OnOneFileSystem(other.path(), work.path().string())) {
        GTEST_SKIP() << "no second file system beside " << work.path();
    }
    const std::string folder = work.File("locked");
    fs::create_directories(folder);
    const std::string picture = folder + "/pic.jpg";
    test::WriteBytes(picture, kPicture);
    // The source sits in a read-only folder, so it can be copied out but not unlinked afterwards.
    if (!MakeReadOnly(folder)) GTEST_SKIP() << "this process may write into read-only folders";
    const std::string target = other.path() + "/pic.jpg";
    const FileOpResult refused = MovePictureFile(picture, target);
    ::chmod(folder.c_str(), 0755);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(Mentions(refused.error, picture)) << refused.error;
    EXPECT_EQ(test::ReadBytes(picture), kPicture);
    // The failed move must not leave a second copy, so the target must not exist.
    EXPECT_FALSE(fs::exists(target));  // the copy was removed again
}

TEST_F(FileOperationsTest, DeleteCountsAMissingFileAsRemoved) {
    EXPECT_TRUE(DeletePictureFile(source).ok);
    EXPECT_FALSE(fs::exists(source));
    // A second delete of the same path and a path below a plain file both count as already
    // removed.
    EXPECT_TRUE(DeletePictureFile(source).ok);
    EXPECT_TRUE(DeletePictureFile(source + "/below").ok);  // a file where a folder should be

    const std::string stuck = work.File("stuck.jpg");
    fs::create_directories(stuck + "/inside");
    // A non-empty folder at the name cannot be removed, so this is the one failing case and its
    // error names the path.
    const FileOpResult removed = DeletePictureFile(stuck);
    EXPECT_FALSE(removed.ok);
    EXPECT_TRUE(Mentions(removed.error, stuck)) << removed.error;
}

// A project with pictures and their files, for the operations on rows.
class PictureRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(project.Create(work.File("Cats.SGP")), 1);
        folder = project.folder();
        // folder is joined by plain concatenation here and with kFileName, so it is expected to
        // end in a separator.
        fs::create_directories(folder + "P");
        fs::create_directories(work.File("out"));
    }

    // Adds a row with the given saved and shown names and, unless withFile is false, writes
    // kPicture at the saved location; a failed add is reported and yields an empty PictureRecord.
    PictureRecord Add(int32_t taskId, const std::string& savedName, const std::string& fileName,
                      bool withFile = true) {
        PictureFileRecord record = EmptyPictureFileRecord();
        record.taskId = taskId;
        SetText(record.savedName, savedName);
        SetText(record.fileName, fileName);
        const auto row = project.pictures.AddPicture(record, nullptr);
        EXPECT_TRUE(row);
        if (withFile) test::WriteBytes(FileOf(savedName), kPicture);
        return row.value_or(PictureRecord{});
    }

    [[nodiscard]] std::string FileOf(const std::string& savedName) const {
        // Saved names use backslashes; RecordPathToFs turns them into a file system path that is
        // then joined below the project folder.
        return (fs::path(folder) / RecordPathToFs(savedName)).string();
    }

    // A separately opened CPictureBase reads what was stored, not the in-memory rows; -1 means no
    // row has that id.
    int StateOnDisk(int32_t pictureId) {
        CPictureBase reopened;
        EXPECT_EQ(reopened.Open(folder + CPictureBase::kFileName), 1);
        for (const PictureRecord& row : reopened.rows.AllRows()) {
            if (row.pictureId == pictureId) return row.state;
        }
        return -1;
    }

    test::TempDir work;
    CProjectFile project;
    std::string folder;
};

TEST_F(PictureRowsTest, TheFileOfARowIsInTheProjectFolder) {
    const PictureRecord row = Add(1, "P\\a.jpg", "a.jpg");
    EXPECT_EQ(PictureFileOf(folder, row), FileOf("P\\a.jpg"));
    PictureRecord outside = row;
    SetText(outside.savedName, "..\\a.jpg");
    // A saved name that climbs out of the project folder gives an empty path instead of a file
    // outside.
    EXPECT_EQ(PictureFileOf(folder, outside), "");
}

TEST_F(PictureRowsTest, DeleteMarksTheRowOnlyOnceTheFileIsGone) {
    PictureRecord gone = Add(1, "P\\a.jpg", "a.jpg");
    ASSERT_TRUE(DeletePicture(project.pictures, folder, gone).ok);
    EXPECT_EQ(gone.state, kPictureDeleted);
    EXPECT_FALSE(fs::exists(FileOf("P\\a.jpg")));
    EXPECT_EQ(StateOnDisk(gone.pictureId), kPictureDeleted);

    PictureRecord stuck = Add(1, "P\\b.jpg", "b.jpg", false);
    fs::create_directories(FileOf("P\\b.jpg") + "/inside");
    // Cleared first so the test can see that a failed delete does not set it.
    project.pictures.reloadRequest = false;
    const FileOpResult failed = DeletePicture(project.pictures, folder, stuck);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(Mentions(failed.error, FileOf("P\\b.jpg"))) << failed.error;
    EXPECT_EQ(stuck.state, kPictureNormal);
    EXPECT_EQ(StateOnDisk(stuck.pictureId), kPictureNormal);
    // The row still exists in memory with its state unchanged.
    EXPECT_TRUE(project.pictures.rows.FindById(stuck.pictureId).has_value());
    EXPECT_FALSE(project.pictures.reloadRequest);

    // A saved name leading out of the folder names no file of ours: nothing outside is
    // touched and the row counts as gone.
    test::WriteBytes(work.File("outside.jpg"), kOther);
    // No file is written for this row; only an unrelated file lies outside the folder.
    PictureRecord outside = Add(1, "..\\outside.jpg", "o.jpg", false);
    ASSERT_TRUE(DeletePicture(project.pictures, folder, outside).ok);
    EXPECT_TRUE(fs::exists(work.File("outside.jpg")));
    EXPECT_EQ(StateOnDisk(outside.pictureId), kPictureDeleted);
}

TEST_F(PictureRowsTest, MoveMarksTheRowAndCopyLeavesIt) {
    PictureRecord moved = Add(1, "P\\a.jpg", "a.jpg");
    const std::string target = work.File("out/a.jpg");
    ASSERT_TRUE(MovePicture(project.pictures, folder, moved, target).ok);
    EXPECT_EQ(test::ReadBytes(target), kPicture);
    EXPECT_FALSE(fs::exists(FileOf("P\\a.jpg")));
    EXPECT_EQ(StateOnDisk(moved.pictureId), kPictureDeleted);

    PictureRecord kept = Add(1, "P\\b.jpg", "b.jpg");
    const std::string nowhere = work.File("nowhere/b.jpg");
    // A move into a missing folder fails, naming the target, and leaves the row normal both in
    // memory and on disk.
    const FileOpResult failed = MovePicture(project.pictures, folder, kept, nowhere);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(Mentions(failed.error, nowhere)) << failed.error;
    EXPECT_EQ(kept.state, kPictureNormal);
    EXPECT_EQ(StateOnDisk(kept.pictureId), kPictureNormal);

    // Copying reads the file but never changes the row's state.
    ASSERT_TRUE(CopyPicture(folder, kept, work.File("out/b.jpg")).ok);
    EXPECT_EQ(test::ReadBytes(work.File("out/b.jpg")), kPicture);
    EXPECT_TRUE(fs::exists(FileOf("P\\b.jpg")));
    EXPECT_EQ(StateOnDisk(kept.pictureId), kPictureNormal);

    PictureRecord outside = Add(1, "..\\outside.jpg", "o.jpg", false);
    // Unlike delete, which counts such a row as gone, copy and move of a row whose saved name
    // leaves the folder fail and keep it normal.
    EXPECT_FALSE(CopyPicture(folder, outside, work.File("out/o.jpg")).ok);
    EXPECT_FALSE(MovePicture(project.pictures, folder, outside, work.File("out/o.jpg")).ok);
    EXPECT_EQ(StateOnDisk(outside.pictureId), kPictureNormal);
}

}  // namespace
}  // namespace snap
