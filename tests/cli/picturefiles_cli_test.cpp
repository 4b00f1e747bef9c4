// The picture file verbs: copy and move of one picture, and delete, copy and move of the
// checked pictures, on real files.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clirunner.h"
#include "common/fixedtext.h"
#include "store/projectfile.h"

namespace snap {
namespace {

namespace fs = std::filesystem;
using test::CliResult;

// kPicture is the content of every picture file. kOther is different content for a file that must
// stay untouched.
const std::vector<uint8_t> kPicture = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
const std::vector<uint8_t> kOther = {9, 9};

// Five pictures: tasks 1, 2, 1, 2, 1, files "P\picN.jpg" named "photoN.jpg" on their site.
class PictureFilesCliTest : public ::testing::Test {
protected:
    // The five pictures are written straight into the project store. Their saved names use a
    // backslash ("P\pic1.jpg"), while the files sit at Cats.files/P/pic1.jpg beside the project.
    void SetUp() override {
        ASSERT_EQ(Run({"new", project}).status, 0);
        CProjectFile file;
        ASSERT_EQ(file.Open(project, {}), 1);
        fs::create_directories(work.File("Cats.files/P"));
        fs::create_directories(out);
        const int32_t tasks[] = {1, 2, 1, 2, 1};
        for (int n = 1; n <= 5; ++n) {
            PictureFileRecord r = EmptyPictureFileRecord();
            r.taskId = tasks[n - 1];
            SetText(r.savedName, "P\\pic" + std::to_string(n) + ".jpg");
            SetText(r.fileName, "photo" + std::to_string(n) + ".jpg");
            // The tests below take picture n to have id n.
            ASSERT_TRUE(file.pictures.AddPicture(r, nullptr).has_value());
            test::WriteBytes(FileOf(n), kPicture);
        }
    }

    // Each run uses this fixture's own home directory.
    CliResult Run(const std::vector<std::string>& words) { return test::RunCli(home, words); }
    CliResult Ok(const std::vector<std::string>& words) {
        CliResult r = Run(words);
        EXPECT_EQ(r.status, 0) << words[0] << ": " << r.err;
        return r;
    }
    // The picture's state, or -1 when it is deleted.
    int State(int id) {
        const CliResult r = Run({"picture", project, std::to_string(id), "--json"});
        // The tests below expect code 0 for a fresh picture and 1 after check.
        return r.status == 0 ? r.json().object().value("state")["code"].toInt() : -1;
    }
    [[nodiscard]] std::string FileOf(int n) const {
        return work.File("Cats.files/P/pic" + std::to_string(n) + ".jpg");
    }
    [[nodiscard]] std::string TargetOf(int n) const {
        // This is the target name used for --checked copies and moves: picture 3 gives
        // "photo3_pic3.jpg" in out.
        return out + "/photo" + std::to_string(n) + "_pic" + std::to_string(n) + ".jpg";
    }

    test::TempDir home;
    test::TempDir work;
    // project and out are declared after work, so work is already built when they call File.
    std::string project = work.File("Cats.SGP");
    std::string out = work.File("out");
};

TEST_F(PictureFilesCliTest, CopyAndMoveOnePicture) {
    // To a file name, and to a folder (the picture's file name in it).
    EXPECT_EQ(Ok({"copy", project, "1", out + "/one.jpg"}).out, out + "/one.jpg\n");
    EXPECT_EQ(test::ReadBytes(out + "/one.jpg"), kPicture);
    EXPECT_EQ(Ok({"copy", project, "2", out}).out, out + "/photo2.jpg\n");
    EXPECT_EQ(test::ReadBytes(out + "/photo2.jpg"), kPicture);
    // A copy leaves both the picture row and its file in place.
    EXPECT_EQ(State(1), 0);
    EXPECT_TRUE(fs::exists(FileOf(1)));

    Ok({"move", project, "3", out});
    EXPECT_EQ(test::ReadBytes(out + "/photo3.jpg"), kPicture);
    EXPECT_FALSE(fs::exists(FileOf(3)));
    EXPECT_EQ(State(3), -1);
    // Status 1 marks a failing run, as distinct from 2 for a wrong command line.
    EXPECT_EQ(Run({"move", project, "3", out}).status, 1);  // it is gone from the project
}

TEST_F(PictureFilesCliTest, AFileAtTheTargetIsKeptUnlessReplaceIsGiven) {
    test::WriteBytes(out + "/photo4.jpg", kOther);
    // Both verbs refuse in the same way: the error starts with the target path, and neither file
    // nor picture changes.
    for (const char* verb : {"copy", "move"}) {
        const CliResult refused = Run({verb, project, "4", out});
        EXPECT_EQ(refused.status, 1) << verb;
        EXPECT_EQ(refused.err.rfind(out + "/photo4.jpg: ", 0), 0u) << refused.err;
        EXPECT_EQ(test::ReadBytes(out + "/photo4.jpg"), kOther);
        EXPECT_TRUE(fs::exists(FileOf(4)));
        EXPECT_EQ(State(4), 0);
    }
    Ok({"copy", project, "4", out, "--replace"});
    EXPECT_EQ(test::ReadBytes(out + "/photo4.jpg"), kPicture);
    // kOther is written back so that the move also has a file to replace.
    test::WriteBytes(out + "/photo4.jpg", kOther);
    Ok({"move", project, "4", out, "--replace"});
    EXPECT_EQ(test::ReadBytes(out + "/photo4.jpg"), kPicture);
    EXPECT_EQ(State(4), -1);
}

TEST_F(PictureFilesCliTest, DeleteKeepsTheRowOfAFileThatStays) {
    fs::remove(FileOf(2));
    // A directory with content stands at the picture's path, so the file cannot be removed.
    fs::create_directories(FileOf(2) + "/inside");  // cannot be removed
    // The delete goes on after the failure: picture 1 is removed and picture 2 is kept, but the
    // status is 1.
    const CliResult r = Run({"delete", project, "1", "2"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("picture 2: " + FileOf(2) + ": "), std::string::npos) << r.err;
    EXPECT_EQ(State(1), -1);
    EXPECT_EQ(State(2), 0);
}

TEST_F(PictureFilesCliTest, CheckedPicturesOfATaskOrOfEveryTask) {
    // Pictures 1 to 4 belong to tasks 1, 2, 1, 2, so --task 1 copies only 1 and 3.
    Ok({"check", project, "1", "2", "3", "4"});
    EXPECT_EQ(Ok({"copy", project, "--checked", "--task", "1", out}).out,
              "Copy 2 pictures to " + out + "/.\n");
    EXPECT_TRUE(fs::exists(TargetOf(1)));
    EXPECT_TRUE(fs::exists(TargetOf(3)));
    EXPECT_FALSE(fs::exists(TargetOf(2)));

    // Move keeps a file already at a target name: that picture stays, checked.
    test::WriteBytes(TargetOf(4), kOther);
    // Task 2 holds pictures 2 and 4, and picture 4's target is taken. The target has a trailing
    // slash, and the option comes after it.
    const CliResult moved = Run({"move", project, "--checked", out + "/", "--task", "2"});
    EXPECT_EQ(moved.status, 1);
    EXPECT_EQ(moved.out, "Move 1 pictures to " + out + "/.\n");
    EXPECT_EQ(moved.err.rfind(TargetOf(4) + ": ", 0), 0u) << moved.err;
    EXPECT_EQ(test::ReadBytes(TargetOf(4)), kOther);
    // Picture 2 is moved and gone, while picture 4 stays checked.
    EXPECT_EQ(State(2), -1);
    EXPECT_EQ(State(4), 1);

    // The checked pictures left are 1, 3 and 4, hence 3 items.
    const QJsonObject deleted = Ok({"delete", project, "--checked", "--json"}).json().object();
    EXPECT_EQ(deleted["report"].toString(), "Deleted 3 items.");
    EXPECT_EQ(deleted["done"].toInt(), 3);
    EXPECT_FALSE(deleted["cancelled"].toBool());
    EXPECT_TRUE(deleted["failures"].toArray().isEmpty());
    for (const int n : {1, 3, 4}) EXPECT_FALSE(fs::exists(FileOf(n))) << n;
    EXPECT_TRUE(fs::exists(FileOf(5)));
    // Only picture 5, never checked, remains.
    EXPECT_EQ(Ok({"pictures", project, "--json"}).json().object()["total"].toInt(), 1);

    // A task without pictures is not an error.
    EXPECT_EQ(Ok({"delete", project, "--checked", "--task", "9"}).out,
              "There are no pictures in this task.\n");
    // A missing target folder fails with 1, while a missing target argument is a wrong command
    // line and gives 2.
    EXPECT_EQ(Run({"copy", project, "--checked", work.File("nowhere")}).status, 1);
    EXPECT_EQ(Run({"copy", project, "--checked"}).status, 2);
}

// Runs the tool with SIGINT blocked and already pending, as after a Ctrl-C typed while it
// started: the run must take it as soon as it begins and cancel before the first picture.
int RunWithPendingInterrupt(const test::TempDir& home, const std::vector<std::string>& words) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        sigset_t interrupt;
        sigemptyset(&interrupt);
        // The blocked mask and the pending SIGINT carry over through execv, so the signal arrives
        // as soon as the tool unblocks it.
        sigaddset(&interrupt, SIGINT);
        ::sigprocmask(SIG_BLOCK, &interrupt, nullptr);
        ::raise(SIGINT);
        ::setenv("SNAPGARNER_HOME", home.path().c_str(), 1);
        // The tool's output is discarded, because only its exit status is checked.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        // argv starts with the program path and ends with nullptr. If execv fails, the child exits
        // with 127.
        std::vector<char*> argv = {const_cast<char*>(SNAPGARNER_CLI)};
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execv(SNAPGARNER_CLI, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A run ended by a signal instead of by exit gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PictureFilesCliTest, CtrlCCancelsBeforeTheNextPicture) {
    Ok({"check", project, "1", "2", "3"});
    // Status 3 is expected here. No file is removed, and all three pictures stay checked.
    EXPECT_EQ(RunWithPendingInterrupt(home, {"delete", project, "--checked"}), 3);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(fs::exists(FileOf(n))) << n;
        EXPECT_EQ(State(n), 1) << n;
    }
}

}  // namespace
}  // namespace snap
