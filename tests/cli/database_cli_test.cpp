// The maintain, report and search verbs.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "clirunner.h"
#include "common/fixedtext.h"
#include "picture/jpegcodec.h"
#include "store/projectfile.h"
#include "support/timezone.h"

namespace snap {
namespace {

namespace fs = std::filesystem;

// Three pictures with thumbnails and files: 1 MiB at cats.test, 512 KiB at dogs.test
// (checked), and a deleted one of 0 bytes at cats.test.
class DatabaseCliTest : public test::CliTestBase {
protected:
    // Each test starts from a fresh project named Cats holding three picture rows, 1, 2 and 3 in
    // insertion order, whose files really exist. Row 2 is marked checked and row 3 deleted, while
    // row 3's file stays on disk.
    void SetUp() override {
        ASSERT_EQ(Run({"new", project, "--name", "Cats"}).status, 0);
        CProjectFile file;
        // Open returns 1 when the project could be opened, and the other fixture steps are
        // asserted against that.
        ASSERT_EQ(file.Open(project, {}), 1);
        CBitmap32 thumb;
        // One 12 x 10 bitmap serves as the thumbnail of every row and as the content of every
        // saved JPEG.
        ASSERT_TRUE(thumb.Allocate(12, 10));
        const char* urls[] = {"http://cats.test/a", "http://dogs.test/b", "http://CATS.test/c"};
        const int32_t sizes[] = {1048576, 524288, 0};
        fs::create_directories(work.File("Cats.files/P"));
        for (int i = 0; i < 3; ++i) {
            PictureFileRecord r = EmptyPictureFileRecord();
            r.taskId = 1;
            // The stored name uses a backslash separator, while the file is written at the
            // matching forward-slash path under Cats.files, and the verbs below find and delete it
            // there.
            SetText(r.savedName, "P\\pic" + std::to_string(i + 1) + ".jpg");
            SetText(r.url, urls[i]);
            SetText(r.nameKey, "KEY" + std::to_string(i + 1));  // opening fills in none
            r.size = sizes[i];
            r.type = 5;
            // The rows are one day apart, so picture i+1 is created at 1033430400 + i × 86400,
            // which the date searches below rely on.
            r.created = 1033430400 + i * 86400;  // 2002-10-01, 02 and 03, 00:00 UTC
            ASSERT_TRUE(file.pictures.AddPicture(r, &thumb));
            // Every saved file is a real JPEG encoded from the thumbnail, so the maintain verbs
            // can read each one.
            const auto jpeg = EncodeJpeg(thumb, 1 << 16);
            test::WriteBytes(work.File("Cats.files/P/pic" + std::to_string(i + 1) + ".jpg"), *jpeg);
        }
        // FindById(2) and FindById(3) depend on the rows having been given ids 1 to 3 in the order
        // they were added.
        PictureRecord checked = *file.pictures.rows.FindById(2);
        checked.state = kPictureChecked;
        ASSERT_EQ(file.pictures.UpdatePicture(checked, nullptr), 1);
        PictureRecord deleted = *file.pictures.rows.FindById(3);
        deleted.state = kPictureDeleted;
        ASSERT_EQ(file.pictures.UpdatePicture(deleted, nullptr), 1);
    }

    // The words are prefixed with the verb, the project and --json, and the ids are collected in
    // the order of the returned pictures array.
    std::vector<int> SearchIds(std::vector<std::string> words) {
        words.insert(words.begin(), {"search", project, "--json"});
        std::vector<int> ids;
        for (const auto& v : Json(words)["pictures"].toArray()) {
            ids.push_back(v.toObject()["id"].toInt());
        }
        return ids;
    }

    std::string project = work.File("Cats.SGP");
    // The database file of the project; maintain and cancel tests compare its bytes and size.
    std::string base = work.File("Cats.files/SnapInfo.dat");
};

// The fixture's pictures belong to task 1; a second task keeps one picture of its own.
TEST_F(DatabaseCliTest, TaskRemoveDeletesThePicturesOfTheTask) {
    // The fixture added no tasks, so these two get ids 1 and 2, and the fixture's pictures already
    // point at task 1.
    ASSERT_EQ(Run({"task", "add", project, "--url", "http://cats.test/"}).out, "1\n");
    ASSERT_EQ(Run({"task", "add", project, "--url", "http://dogs.test/"}).out, "2\n");
    {
        CProjectFile file;
        ASSERT_EQ(file.Open(project, {}), 1);
        PictureFileRecord r = EmptyPictureFileRecord();
        r.taskId = 2;
        SetText(r.savedName, "P\\dog.jpg");
        ASSERT_TRUE(file.pictures.AddPicture(r, nullptr));
        test::WriteBytes(work.File("Cats.files/P/dog.jpg"), {1});
    }
    // Removing task 1 deletes the files of its live rows and leaves task 2's picture alone.
    const test::CliResult removed = Run({"task", "remove", project, "1"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_FALSE(fs::exists(work.File("Cats.files/P/pic1.jpg")));
    EXPECT_FALSE(fs::exists(work.File("Cats.files/P/pic2.jpg")));
    EXPECT_TRUE(fs::exists(work.File("Cats.files/P/pic3.jpg")));  // its row was deleted before
    EXPECT_TRUE(fs::exists(work.File("Cats.files/P/dog.jpg")));

    const QJsonObject left = Json({"pictures", project, "--json"});
    EXPECT_EQ(left["total"].toInt(), 1);
    EXPECT_EQ(left["pictures"].toArray()[0].toObject()["task"].toInt(), 2);
    const QJsonArray tasks = Run({"task", "list", project, "--json"}).json().array();
    // After task 1 is gone, task 2 is the second entry of the list.
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[1].toObject()["id"].toInt(), 2);
}

TEST_F(DatabaseCliTest, TaskRemoveSaysHowManyPicturesStayed) {
    ASSERT_EQ(Run({"task", "add", project, "--url", "http://cats.test/"}).out, "1\n");
    fs::remove(work.File("Cats.files/P/pic2.jpg"));
    // A non-empty folder now stands where pic2.jpg was, so deleting that picture fails while
    // pic1.jpg still goes.
    fs::create_directories(work.File("Cats.files/P/pic2.jpg/inside"));  // cannot be removed
    const test::CliResult removed = Run({"task", "remove", project, "1"});
    // Status 1 reports the partial failure even though the task itself was removed, as the next
    // lines confirm.
    EXPECT_EQ(removed.status, 1);
    EXPECT_EQ(removed.err, "The task was removed, but 1 of its pictures could not be deleted.\n");
    EXPECT_FALSE(fs::exists(work.File("Cats.files/P/pic1.jpg")));
    EXPECT_EQ(Run({"task", "list", project, "--json"}).json().array().size(), 1);
    EXPECT_EQ(Json({"pictures", project, "--json"})["total"].toInt(), 1);  // the stuck one
}

// Only the two live pictures are counted by each command, and the deleted row 3 never is.
TEST_F(DatabaseCliTest, MaintainPrintsTheSummaryOfEachCommand) {
    const struct {
        const char* command;
        const char* summary;
    } cases[] = {
        {"rebuild-thumbnails", "2 Thumbnails rebuilded!\n"},
        {"optimize-thumbnails", "2 Thumbnails saved.\n"},
        {"optimize-data", "2 pictures and thumbnails saved.\n"},
    };
    for (const auto& c : cases) {
        const test::CliResult r = Run({"maintain", project, c.command});
        EXPECT_EQ(r.status, 0) << c.command << ": " << r.err;
        EXPECT_EQ(r.out, c.summary);
    }
    // The two sizes differ only in the number of 436-byte rows: 2 live rows remain in the
    // optimized database, and its .bak copy still holds all 3.
    EXPECT_EQ(fs::file_size(base), 19u + 2 * 436);
    EXPECT_EQ(fs::file_size(work.File("Cats.files/SnapInfo.bak")), 19u + 3 * 436);
    // optimize-data dropped the deleted row and removed its file too.
    EXPECT_FALSE(fs::exists(work.File("Cats.files/P/pic3.jpg")));
    EXPECT_EQ(Json({"pictures", project, "--json"})["total"].toInt(), 2);
}

TEST_F(DatabaseCliTest, MaintainReportsFailureAndCancel) {
    const std::vector<uint8_t> before = test::ReadBytes(base);
    // A non-empty folder named Thumbnail.tmp stops optimize-data from creating that file, so the
    // command must fail and leave the database byte for byte as it was.
    fs::create_directory(work.File("Cats.files/Thumbnail.tmp"));
    test::WriteBytes(work.File("Cats.files/Thumbnail.tmp/x"), {1});
    const test::CliResult failed = Run({"maintain", project, "optimize-data"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err,
              "Can't optimize project database,please check the file attribute and disk space.\n");
    EXPECT_EQ(test::ReadBytes(base), before);
    fs::remove_all(work.File("Cats.files/Thumbnail.tmp"));
    // An unknown maintain command is a usage error, status 2.
    EXPECT_EQ(Run({"maintain", project, "compact"}).status, 2);

    // An interrupt that is already pending when the run starts cancels it before any row.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("SNAPGARNER_HOME", home.path().c_str(), 1);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        // SIGINT is blocked and then raised, so it is pending but not delivered; both the blocked
        // mask and the pending signal survive execl, so the tool finds it waiting from its first
        // instruction.
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        ::sigprocmask(SIG_BLOCK, &interrupt, nullptr);
        ::raise(SIGINT);
        ::execl(SNAPGARNER_CLI, SNAPGARNER_CLI, "maintain", project.c_str(), "optimize-data",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // _exit(127) in the child is reached only if execl failed, and the expected status is 3, the
    // cancel status.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    // A cancelled run must leave no trace: the database is unchanged, pic3's file is kept, and
    // neither temporary file remains.
    EXPECT_EQ(test::ReadBytes(base), before);
    EXPECT_TRUE(fs::exists(work.File("Cats.files/P/pic3.jpg")));
    EXPECT_FALSE(fs::exists(work.File("Cats.files/SnapInfo.tmp")));
    EXPECT_FALSE(fs::exists(work.File("Cats.files/Thumbnail.tmp")));
}

TEST_F(DatabaseCliTest, TimesGiveTheLocalTextAndTheEpochAndSizesTheBytes) {
    // In POSIX zone strings the offset is west-positive, so XST-2 is two hours east of UTC;
    // picture 2, created at 2002-10-02 00:00 UTC, reads 02:00 +02:00.
    const test::CTimeZone zone("XST-2");  // the tool inherits the zone
    const QJsonObject picture = Json({"picture", project, "2", "--json"});
    EXPECT_EQ(picture["created"]["local"].toString(), "2002-10-02T02:00:00+02:00");
    // The epoch is independent of the zone and equals the raw stored value.
    EXPECT_EQ(picture["created"]["epoch"].toInteger(), 1033430400 + 86400);
    EXPECT_EQ(picture["size"].toInteger(), 524288);
    EXPECT_EQ(picture["state"]["name"].toString(), "checked");
    const test::CliResult text = Run({"picture", project, "2"});
    EXPECT_NE(text.out.find("created: 2002-10-02 02:00\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("state: checked\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("type: JPG\n"), std::string::npos) << text.out;
}

TEST_F(DatabaseCliTest, ReportWritesThePageAndShowsTheSummary) {
    const test::CliResult page = Run({"report", project});
    ASSERT_EQ(page.status, 0) << page.err;
    // The report verb prints the path of the page it wrote.
    EXPECT_EQ(page.out, work.File("Cats.files/Report.htm") + "\n");
    EXPECT_TRUE(fs::exists(work.File("Cats.files/Report.htm")));

    const QJsonObject summary = Json({"report", project, "--summary", "--json"});
    EXPECT_EQ(summary["name"].toString(), "Cats");
    // The fixture created rows directly and added no task, so the count is 0.
    EXPECT_EQ(summary["taskCount"].toInt(), 0);
    EXPECT_EQ(summary["pictureCount"].toInt(), 2);
    // 1048576 + 524288 = 1572864; the deleted row adds nothing, and the text form shows 1572864 /
    // 1048576 as 1.50 MB.
    EXPECT_EQ(summary["totalSize"].toInteger(), 1572864);  // bytes; the text only for people
    const QJsonObject created = summary["created"].toObject();
    // The format YYYY-MM-DDTHH:MM:SS+HH:MM always has 25 characters, whatever the zone.
    EXPECT_EQ(created["local"].toString().size(), 25);  // 2026-12-14T16:03:00+01:00
    {
        CProjectFile file;
        ASSERT_EQ(file.Open(project, {}), 1);
        EXPECT_EQ(created["epoch"].toInteger(), file.created);
    }
    const test::CliResult text = Run({"report", project, "--summary"});
    EXPECT_NE(text.out.find("totalSize: 1.50 MB"), std::string::npos) << text.out;
}

TEST_F(DatabaseCliTest, SearchListsTheMatchesOrAsksForCriteria) {
    const test::CliResult none = Run({"search", project});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "Please input some search options.\n");
    // Month 13 and a non-ISO date are both usage errors, status 2.
    EXPECT_EQ(Run({"search", project, "--created-after", "2002-13-01"}).status, 2);
    EXPECT_EQ(Run({"search", project, "--created-after", "1.10.2002"}).status, 2);

    // Row 3's address also matches cats, but deleted rows are left out of search results.
    EXPECT_EQ(SearchIds({"--url", "cats"}), (std::vector<int>{1}));  // 3 is deleted
    // A semicolon separates alternatives, so either host matches.
    EXPECT_EQ(SearchIds({"--url", "cats;dogs"}), (std::vector<int>{1, 2}));
    EXPECT_EQ(SearchIds({"--only-checked"}), (std::vector<int>{2}));
    // A profile id that is not in the list is dropped: the run finds every live picture.
    const QJsonObject dropped = Json({"search", project, "--profile", "99", "--json"});
    EXPECT_FALSE(dropped["profileApplied"].toBool());
    EXPECT_EQ(dropped["pictures"].toArray().size(), 2);
    // total counts all three rows, while the list holds only the two live ones.
    EXPECT_EQ(dropped["total"].toInt(), 3);
}

TEST_F(DatabaseCliTest, SearchDatesAreLocalMidnight) {
    ::setenv("TZ", "UTC", 1);  // inherited by the tool
    // With UTC midnight as the bound, picture 1 (exactly 2002-10-01 00:00) is not after it, so
    // only 2 matches, and 3 is deleted. The before bound 2002-10-02 likewise excludes picture 2 at
    // exactly that instant.
    EXPECT_EQ(SearchIds({"--created-after", "2002-10-01"}), (std::vector<int>{2}));
    EXPECT_EQ(SearchIds({"--created-before", "2002-10-02"}), (std::vector<int>{1}));
    EXPECT_EQ(SearchIds({"--created-after", "2002-09-30", "--created-before", "2002-10-03"}),
              (std::vector<int>{1, 2}));
    ::unsetenv("TZ");
}

}  // namespace
}  // namespace snap
