/*
 * Tests CProjectFile against exact bytes on disk: a project file is a 2254-byte header followed by
 * 3500-byte task records, and it has a "<name>.files/" folder that holds the picture and thumbnail
 * databases. Hand-built images fix the byte offsets without using the record structs, so a change
 * to the struct layout shows up as a failing Open. Other tests cover the id counter, which is
 * never reused, the password flag and digest, owner-only file modes, system error texts, files
 * that are refused and left unchanged, and a lock that keeps a second object from opening a
 * project that is already open.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fixedtext.h"
#include "common/md5.h"
#include "store/errors.h"
#include "store/projectfile.h"
#include "support/tempdir.h"

namespace snap {
namespace {

namespace fs = std::filesystem;

// Writes v little-endian, lowest byte first, so 3500 (0x0DAC) becomes AC 0D 00 00 and -1 becomes
// four 0xFF bytes through the unsigned cast.
void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
// Copies the characters only, with no terminating zero; the zero-filled buffer supplies it.
void PutText(std::vector<uint8_t>& b, size_t at, const std::string& text) {
    std::memcpy(&b[at], text.data(), text.size());
}

// A project file laid out byte by byte, independent of the record structs.
struct HandBuiltTask {
    int32_t id;
    std::string name;
    std::string url;
    int32_t levels;
    int32_t profileId;
    // One byte, stored at offset 3496 of its record.
    uint8_t disabled;
};
// Builds the header and one 3500-byte record per task. Within a record the name is at 4, the URL
// at 68 and the options block at 1368. The second record therefore starts at 2254 + 3500 = 5754,
// and its levels word sits at 5754 + 1368 + 2120 = 9242.
std::vector<uint8_t> HandBuiltProject(int32_t idCounter, const std::vector<HandBuiltTask>& tasks) {
    std::vector<uint8_t> b(2254 + 3500 * tasks.size(), 0);
    // Header words: magic at 0, idCounter at 7, record size at 11, header size at 15, creation
    // time at 114.
    PutText(b, 0, "CSG0110");
    PutI32(b, 7, idCounter);
    PutI32(b, 11, 3500);
    PutI32(b, 15, 2254);
    PutI32(b, 114, 1700000000);
    PutI32(b, 126 + 2120, 9);  // header options block: levels
    for (size_t i = 0; i < tasks.size(); ++i) {
        const size_t at = 2254 + 3500 * i;
        PutI32(b, at, tasks[i].id);
        PutText(b, at + 4, tasks[i].name);
        PutText(b, at + 68, tasks[i].url);
        PutI32(b, at + 1368, tasks[i].profileId);
        // Every record gets fixed values at option offsets 2118, 2119 and 2125, which Open reads
        // back as pageScope 1, pictureScope 2 and scripts 1.
        b[at + 1368 + 2118] = 1;
        b[at + 1368 + 2119] = 2;
        PutI32(b, at + 1368 + 2120, tasks[i].levels);
        b[at + 1368 + 2125] = 1;
        b[at + 3496] = tasks[i].disabled;
    }
    return b;
}

// Default prompt: a project with a password does not open with it, and an unprotected one never
// needs it.
const PasswordPrompt kNoPrompt;

// Each test gets its own temporary directory; "Cats.SGP" there also fixes the project folder as
// "Cats.files/".
class ProjectFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.File("Cats.SGP");
};

TEST_F(ProjectFileTest, CreateWritesHeaderFolderAndEmptyDatabases) {
    CProjectFile project;
    // Taken before Create and cut to 32 bits like the stored field, so the stored time can only be
    // equal or later.
    const int32_t before = static_cast<int32_t>(std::time(nullptr));
    ASSERT_EQ(project.Create(path), 1);
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    // A new project holds the header only, with no records; even the root task is added later.
    ASSERT_EQ(bytes.size(), 2254u);

    std::vector<uint8_t> expected(2254, 0);
    PutText(expected, 0, "CSG0110");
    PutI32(expected, 11, 3500);
    PutI32(expected, 15, 2254);
    // The exact second is not known beforehand, so the expected image takes the creation time from
    // the object itself.
    PutI32(expected, 114, project.created);
    EXPECT_EQ(bytes, expected);
    EXPECT_GE(project.created, before);

    EXPECT_EQ(project.folder(), dir.File("Cats.files/"));
    // The new picture database is 19 bytes: its magic and two words at 11 and 15, with zeros
    // elsewhere.
    std::vector<uint8_t> snapInfo(19, 0);
    PutText(snapInfo, 0, "SGD0110");
    PutI32(snapInfo, 11, 436);
    PutI32(snapInfo, 15, 19);
    EXPECT_EQ(test::ReadBytes(dir.File("Cats.files/SnapInfo.dat")), snapInfo);
    // The new thumbnail database is just its 11-byte header with a zero count.
    std::vector<uint8_t> thumbnails(11, 0);
    PutText(thumbnails, 0, "TND0110");
    EXPECT_EQ(test::ReadBytes(dir.File("Cats.files/Thumbnail.dat")), thumbnails);
}

TEST_F(ProjectFileTest, OpenReadsEveryFieldFromItsOffset) {
    std::vector<uint8_t> bytes = HandBuiltProject(
        7, {{0, "My Cats", "", -1, 2, 0}, {7, "Tabby", "http://example.test/cats/", 3, 5, 1}});
    // 1200 bytes is less than one 3500-byte record, so recordCount stays 2 and the 0xEE bytes are
    // ignored.
    bytes.resize(bytes.size() + 1200, 0xEE);  // an incomplete last record is dropped
    test::WriteBytes(path, bytes);

    CProjectFile project;
    ASSERT_EQ(project.Open(path, kNoPrompt), 1);
    EXPECT_EQ(project.idCounter, 7);
    EXPECT_EQ(project.recordCount, 2);
    EXPECT_EQ(project.created, 1700000000);
    EXPECT_EQ(project.options.levels, 9);
    // Header byte 19 is zero here, so no password is asked for.
    EXPECT_FALSE(project.passwordProtected());
    ASSERT_EQ(project.records().size(), 2u);
    const TaskRecord& task = project.records()[1];
    EXPECT_EQ(task.id, 7);
    EXPECT_EQ(GetText(task.name), "Tabby");
    EXPECT_EQ(GetText(task.startUrl), "http://example.test/cats/");
    EXPECT_EQ(task.options.profileId, 5);
    EXPECT_EQ(task.options.pageScope, 1);
    EXPECT_EQ(task.options.pictureScope, 2);
    EXPECT_EQ(task.options.levels, 3);
    EXPECT_EQ(task.options.scripts, 1);
    EXPECT_EQ(task.disabled, 1);
    // A missing picture database is made on open.
    EXPECT_EQ(fs::file_size(dir.File("Cats.files/SnapInfo.dat")), 19u);
}

TEST_F(ProjectFileTest, SaveWritesRecordsAndCutsRemovedOnes) {
    CProjectFile project;
    ASSERT_EQ(project.Create(path), 1);
    // The root record keeps id 0; the three tasks that follow, each sent with id 1, are handed ids
    // 1, 2 and 3.
    ASSERT_EQ(project.AddTask(NewRootRecord()), 0);
    TaskRecord task = NewRootRecord();
    task.id = 1;
    for (int i = 1; i <= 3; ++i) {
        SetText(task.name, "task " + std::to_string(i));
        EXPECT_EQ(project.AddTask(task), i);
    }
    ASSERT_EQ(project.Save(), 1);
    std::vector<uint8_t> expected = test::ReadBytes(path);
    // Four records: the root plus three tasks.
    ASSERT_EQ(expected.size(), 2254u + 4 * 3500);

    // The tests expect 2 here, and -1 for an id that is not present.
    EXPECT_EQ(project.RemoveTask(2), 2);
    ASSERT_EQ(project.Save(), 1);
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 2254u + 3 * 3500);
    // Header and first two records unchanged, third record is the old fourth.
    expected.erase(expected.begin() + 2254 + 2 * 3500, expected.begin() + 2254 + 3 * 3500);
    EXPECT_EQ(bytes, expected);
    // Byte 7 is the low byte of idCounter, which stays 3 although id 2 is gone.
    EXPECT_EQ(bytes[7], 3);  // idCounter stays at the largest id given out

    // No temporary file is left beside the project.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_TRUE(entry.path().filename() == "Cats.SGP" ||
                    entry.path().filename() == "Cats.files")
            << entry.path();
    }
}

// After a maintenance run replaced the picture database's files it stays closed until the
// project is opened again; saving the tasks meanwhile succeeds.
TEST_F(ProjectFileTest, SaveWithThePictureDatabaseClosedStillSucceeds) {
    CProjectFile project;
    ASSERT_EQ(project.Create(path), 1);
    ASSERT_EQ(project.AddTask(NewRootRecord()), 0);
    // Closing the pictures stands in for the replaced database described above.
    project.pictures.Close();
    TaskRecord task = NewRootRecord();
    task.id = 1;
    EXPECT_EQ(project.AddTask(task), 1);
    // AddTask marks the project modified, so Save really writes rather than skipping an unchanged
    // project.
    ASSERT_TRUE(project.modified);
    EXPECT_EQ(project.Save(), 1);
    EXPECT_EQ(test::ReadBytes(path).size(), 2254u + 2 * 3500);
}

TEST_F(ProjectFileTest, IdsAreNeverReusedAndRootChangesNoCounter) {
    CProjectFile project;
    // Adding the root changes neither counter: both idCounter and recordCount stay 0.
    EXPECT_EQ(project.AddTask(NewRootRecord()), 0);
    EXPECT_EQ(project.idCounter, 0);
    EXPECT_EQ(project.recordCount, 0);
    TaskRecord task = NewRootRecord();
    task.id = 99;  // any non-zero id is replaced by the next one
    EXPECT_EQ(project.AddTask(task), 1);
    EXPECT_EQ(project.AddTask(task), 2);
    EXPECT_EQ(project.AddTask(task), 3);
    // Removing a task never lowers idCounter, so the next add gets 4 rather than 3 again.
    EXPECT_EQ(project.RemoveTask(3), 2);
    EXPECT_EQ(project.AddTask(task), 4);
    // Id 3 is already gone, and -1 reports that no record has it.
    EXPECT_EQ(project.RemoveTask(3), -1);
    EXPECT_EQ(project.idCounter, 4);
}

TEST_F(ProjectFileTest, UpdateTaskSetsModifiedOnlyForRealChanges) {
    CProjectFile project;
    project.AddTask(NewRootRecord());
    project.modified = false;
    // Works on a copy; UpdateTask compares it with the stored record to decide whether anything
    // changed.
    TaskRecord root = *project.FindTask(0);
    // Changes to padding and to name[30] do not count as a change, so modified stays false while
    // UpdateTask still reports 1 for a known id.
    root.padding[0] = 1;
    root.name[30] = 'x';
    EXPECT_EQ(project.UpdateTask(0, root), 1);
    EXPECT_FALSE(project.modified);
    // reservedWords is compared, so this change sets modified and is stored.
    root.reservedWords[0] = 1;
    EXPECT_EQ(project.UpdateTask(0, root), 1);
    EXPECT_TRUE(project.modified);
    EXPECT_EQ(project.FindTask(0)->reservedWords[0], 1u);
    // An unknown id returns 0 and adds no record.
    EXPECT_EQ(project.UpdateTask(5, root), 0);
    EXPECT_EQ(project.FindTask(5), nullptr);
}

TEST_F(ProjectFileTest, PasswordIsStoredAsFlagAndDigestAndAskedOnOpen) {
    {
        CProjectFile project;
        ASSERT_EQ(project.Create(path), 1);
        project.AddTask(NewRootRecord());
        ASSERT_EQ(project.Save(), 1);
        // SetPassword acts on the open file: the Save that follows must keep the flag and the
        // digest.
        ASSERT_EQ(project.SetPassword("secret"), 1);
        // Saving again must keep the password written into the file.
        TaskRecord task = NewRootRecord();
        task.id = 1;
        project.AddTask(task);
        ASSERT_EQ(project.Save(), 1);
    }
    std::vector<uint8_t> bytes = test::ReadBytes(path);
    const Md5Digest digest = Md5("secret");
    // The flag is the character '1' at byte 19, not the number 1; the 16-byte MD5 of the password
    // follows at 20.
    EXPECT_EQ(bytes[19], '1');
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), bytes.begin() + 20));

    CProjectFile project;
    int asked = 0;
    EXPECT_EQ(project.Open(path,
                           [&](const Md5Digest& stored) {
                               ++asked;
                               EXPECT_EQ(stored, digest);
                               return false;  // cancelled
                           }),
              0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(project.records().empty());
    EXPECT_EQ(project.Open(path, kNoPrompt), 0);
    // A prompt that accepts only the matching digest opens the file.
    ASSERT_EQ(project.Open(path, [&](const Md5Digest& stored) { return stored == digest; }), 1);

    // An empty password clears the flag only; Close then makes the change readable from disk.
    ASSERT_EQ(project.SetPassword(""), 1);
    project.Close();
    bytes = test::ReadBytes(path);
    EXPECT_EQ(bytes[19], '0');  // removed; the old digest stays in place
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), bytes.begin() + 20));
    EXPECT_EQ(project.Open(path, kNoPrompt), 1);
}

TEST_F(ProjectFileTest, SetPasswordNeedsAnOpenFile) {
    CProjectFile project;
    EXPECT_EQ(project.SetPassword("x"), 0);
}

// The file holds the site accounts of the tasks.
TEST_F(ProjectFileTest, ProjectFileIsReadableByItsOwnerOnly) {
    // Keeps only the permission bits, so the type and special bits do not enter the comparison.
    const auto mode = [&] { return fs::status(path).permissions() & fs::perms::mask; };
    CProjectFile project;
    ASSERT_EQ(project.Create(path), 1);
    // Create sets owner read and write at once, before any Save.
    EXPECT_EQ(mode(), fs::perms::owner_read | fs::perms::owner_write);

    // A file another program left readable by all loses that on the next save ...
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    project.AddTask(NewRootRecord());
    ASSERT_EQ(project.Save(), 1);
    EXPECT_EQ(mode(), fs::perms::owner_read | fs::perms::owner_write);
    // ... and a stricter mode is kept.
    fs::permissions(path, fs::perms::owner_read);
    TaskRecord task = NewRootRecord();
    task.id = 1;
    project.AddTask(task);
    ASSERT_EQ(project.Save(), 1);
    EXPECT_EQ(mode(), fs::perms::owner_read);
    project.Close();

    // A project made over an older file takes the owner-only mode too.
    const std::string older = dir.File("Older.SGP");
    test::WriteBytes(older, {1, 2, 3});
    fs::permissions(older, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    // Create over an existing file also narrows its mode to owner read and write.
    ASSERT_EQ(project.Create(older), 1);
    EXPECT_EQ(fs::status(older).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ProjectFileTest, AFileThatCannotBeOpenedIsExplainedWithTheSystemsReason) {
    // A directory with the project's name is opened just like a file and must fail with the
    // system's own reason.
    fs::create_directory(dir.File("Folder.SGP"));
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.File("missing.SGP"), "No such file or directory"},
        {dir.File("Folder.SGP"), "Is a directory"},
    };
    for (const auto& c : cases) {
        CProjectFile project;
        EXPECT_EQ(project.Open(c.path, kNoPrompt), 0);
        EXPECT_EQ(project.lastError, kErrOpenFile);
        // ProjectErrorText joins a fixed sentence with the system's message for lastSystemError
        // and ends it with a period; the expected reasons are the C library's wording for those
        // errors.
        EXPECT_EQ(ProjectErrorText(project.lastError, project.lastSystemError),
                  std::string("The project file cannot be opened. ") + c.reason + ".");
    }
    CProjectFile project;
    // A missing parent folder makes Create fail with the same open error.
    EXPECT_EQ(project.Create(dir.File("no-such-folder/Cats.SGP")), 0);
    EXPECT_EQ(ProjectErrorText(project.lastError, project.lastSystemError),
              "The project file cannot be opened. No such file or directory.");
}

TEST_F(ProjectFileTest, FilesThatAreNotProjectsAreRefusedAndLeftUntouched) {
    const std::vector<uint8_t> good = HandBuiltProject(1, {{0, "Root", "", -1, 2, 0}});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int code;
    };
    std::vector<Case> cases;
    // Copies the good image, applies one change and stores the error code Open is expected to set.
    auto with = [&](const char* what, int code, auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        cases.push_back({what, b, code});
    };
    // Byte 3 belongs to the 7-byte magic at the start.
    with("wrong magic", kErrMagic, [](auto& b) { b[3] = '1'; });
    with("record size", kErrSizes, [](auto& b) { PutI32(b, 11, 3000); });
    with("header size", kErrSizes, [](auto& b) { PutI32(b, 15, 2000); });
    // 1000 bytes holds both size words (up to byte 19) but not the whole 2254-byte header.
    with("cut inside the options", kErrShortHeader, [](auto& b) { b.resize(1000); });
    // 13 bytes ends inside the record-size word at 11, so the sizes are the first thing found
    // wrong.
    with("cut inside the sizes", kErrSizes, [](auto& b) { b.resize(13); });
    // Shorter than the 7-byte magic, so the magic check fails first.
    with("too short for the magic", kErrMagic, [](auto& b) { b.resize(5); });
    // -1 is the value preset below: a header with no complete record fails to open with that value
    // in lastError.
    with("no record", -1, [](auto& b) { b.resize(2254); });
    with("only a partial record", -1, [](auto& b) { b.resize(2254 + 3499); });

    for (const Case& c : cases) {
        test::WriteBytes(path, c.bytes);
        CProjectFile project;
        // Preset so that a case that sets no code can be told apart from one that sets the
        // expected code.
        project.lastError = -1;
        EXPECT_EQ(project.Open(path, kNoPrompt), 0) << c.what;
        EXPECT_EQ(project.lastError, c.code) << c.what;
        EXPECT_TRUE(project.records().empty()) << c.what;
        EXPECT_FALSE(project.isOpen()) << c.what;
        // A refused file must never be rewritten.
        EXPECT_EQ(test::ReadBytes(path), c.bytes) << c.what;
    }
    CProjectFile project;
    EXPECT_EQ(project.Open(dir.File("missing.SGP"), kNoPrompt), 0);
    EXPECT_EQ(project.lastError, kErrOpenFile);
}

// A picture database with a foreign magic makes the whole Open fail instead of being replaced with
// an empty one.
TEST_F(ProjectFileTest, UnreadablePictureDatabaseIsNeverReplaced) {
    test::WriteBytes(path, HandBuiltProject(0, {{0, "Root", "", -1, 2, 0}}));
    fs::create_directory(dir.File("Cats.files"));
    const std::vector<uint8_t> foreign = {'N', 'O', 'T', ' ', 'A', ' ', 'D', 'B'};
    test::WriteBytes(dir.File("Cats.files/SnapInfo.dat"), foreign);
    CProjectFile project;
    EXPECT_EQ(project.Open(path, kNoPrompt), 0);
    EXPECT_EQ(project.lastError, kErrMagic);
    EXPECT_EQ(test::ReadBytes(dir.File("Cats.files/SnapInfo.dat")), foreign);
}

TEST_F(ProjectFileTest, SecondOpenOfAnOpenProjectFailsAndChangesNothing) {
    CProjectFile first;
    ASSERT_EQ(first.Create(path), 1);
    first.AddTask(NewRootRecord());
    ASSERT_EQ(first.Save(), 1);
    const std::vector<uint8_t> bytes = test::ReadBytes(path);

    CProjectFile second;
    EXPECT_EQ(second.Open(path, kNoPrompt), 0);
    // Create is refused too, so a second object cannot overwrite a project that is open.
    EXPECT_EQ(second.lastError, kErrLocked);
    EXPECT_EQ(second.Create(path), 0);
    EXPECT_EQ(second.lastError, kErrLocked);
    EXPECT_EQ(test::ReadBytes(path), bytes);

    // The lock follows the file across saves and is released on close.
    TaskRecord task = NewRootRecord();
    task.id = 1;
    first.AddTask(task);
    // This Save rewrites the file, and the lock must still hold afterwards.
    ASSERT_EQ(first.Save(), 1);
    EXPECT_EQ(second.Open(path, kNoPrompt), 0);
    first.Close();
    EXPECT_EQ(second.Open(path, kNoPrompt), 1);
    // The second object now sees both records from the first object's last Save.
    EXPECT_EQ(second.recordCount, 2);
}

TEST_F(ProjectFileTest, ResetClearsEverythingButModified) {
    CProjectFile project;
    ASSERT_EQ(project.Create(path), 1);
    project.AddTask(NewRootRecord());
    project.Reset();
    EXPECT_FALSE(project.isOpen());
    EXPECT_TRUE(project.path().empty());
    EXPECT_TRUE(project.records().empty());
    EXPECT_EQ(project.created, 0);
    // Reset clears the state but leaves modified true, as AddTask set it.
    EXPECT_TRUE(project.modified);
}

}  // namespace
}  // namespace snap
