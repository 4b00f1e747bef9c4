/*
 * Tests RunBulkCommand and its text helpers on a real project built in a temporary folder. The
 * fixture creates the project, adds six picture rows, writes one file per row under the project's
 * "P" folder, and makes an empty output folder as the copy and move target. Each test marks rows
 * checked through UpdatePicture and runs a command through Run, which keeps the progress counts.
 * It then reopens the picture database from disk, so only states that were actually saved are
 * seen. In the expected maps 0 is a normal row, 1 a checked one and 2 a deleted one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/fixedtext.h"
#include "common/paths.h"
#include "store/picturefiles.h"
#include "store/projectfile.h"
#include "support/cancelafter.h"
#include "support/tempdir.h"

namespace snap {
namespace {

using test::CCancelAfter;

namespace fs = std::filesystem;

// Content of every picture file; copy and move tests compare target files against it.
const std::vector<uint8_t> kPicture = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
// Different content planted at a target, so a test can tell whether the file there was replaced or
// kept.
const std::vector<uint8_t> kOther = {9, 9};

// A project whose pictures arrived as: task 1 (ids 1-3), task 2 (4-5), then task 1 again
// (6), each with its file "P\picN.jpg" named "photoN.jpg" on its site.
class BulkCommandsTest : public ::testing::Test {
protected:
    // Create returns 1 on success; the project's folder is used with "P" appended directly, so it
    // already ends in a separator.
    void SetUp() override {
        ASSERT_EQ(project.Create(work.File("Cats.SGP")), 1);
        folder = project.folder();
        fs::create_directories(folder + "P");
        // target ends in "/" because TargetOf appends file names to it by plain concatenation.
        target = work.File("out") + "/";
        fs::create_directories(target);
        // Tasks 1, 1, 1, 2, 2, 1 give ids 1 to 6 in that order, so id 6 belongs to task 1 but
        // comes after task 2's rows.
        for (const int32_t task : {1, 1, 1, 2, 2, 1}) Add(task);
    }

    // n counts calls, and FileOf(n) and TargetOf(n) assume the row added n-th gets picture id n,
    // which holds while ids start at 1 and grow by one. If AddPicture gives no row, the failure is
    // recorded and 0 is returned.
    int32_t Add(int32_t taskId, uint8_t state = kPictureNormal) {
        const int n = ++added_;
        PictureFileRecord record = EmptyPictureFileRecord();
        record.taskId = taskId;
        record.state = state;
        // The saved name uses the record's backslash separator; FileOf turns the same text into a
        // filesystem path.
        SetText(record.savedName, "P\\pic" + std::to_string(n) + ".jpg");
        SetText(record.fileName, "photo" + std::to_string(n) + ".jpg");
        const auto row = project.pictures.AddPicture(record, nullptr);
        EXPECT_TRUE(row);
        test::WriteBytes(FileOf(n), kPicture);
        return row ? row->pictureId : 0;
    }

    [[nodiscard]] std::string FileOf(int n) const {
        // RecordPathToFs turns the record's "P\picN.jpg" into a path under the project folder,
        // matching where Add wrote the file.
        return (fs::path(folder) / RecordPathToFs("P\\pic" + std::to_string(n) + ".jpg")).string();
    }
    [[nodiscard]] std::string TargetOf(int n) const {
        // The name a copy or move should produce for row n: the site name without its extension,
        // "_", then the part of the saved name after the last backslash, e.g. "photo2_pic2.jpg".
        return target + "photo" + std::to_string(n) + "_pic" + std::to_string(n) + ".jpg";
    }

    void Check(std::initializer_list<int32_t> ids) {
        for (const int32_t id : ids) {
            // The row must exist and UpdatePicture must return 1, otherwise the test stops at this
            // point.
            auto row = project.pictures.rows.FindById(id);
            ASSERT_TRUE(row);
            row->state = kPictureChecked;
            ASSERT_EQ(project.pictures.UpdatePicture(*row, nullptr), 1);
        }
    }

    // Picture id -> state as the database file holds them after a reopen.
    std::map<int32_t, int> StatesOnDisk() {
        // A separate CPictureBase reads the file from scratch, so in-memory changes that were
        // never written do not show.
        CPictureBase reopened;
        EXPECT_EQ(reopened.Open(folder + CPictureBase::kFileName), 1);
        std::map<int32_t, int> states;
        for (const PictureRecord& row : reopened.rows.AllRows()) states[row.pictureId] = row.state;
        return states;
    }

    BulkOutcome Run(int32_t taskId, BulkCommand command) {
        // A new progress per run, so lastTotal (rows planned) and lastSteps (rows stepped)
        // describe this run only.
        CRowProgress progress;
        BulkOutcome outcome =
            RunBulkCommand(project.pictures, folder, taskId, command, target, progress);
        lastTotal = progress.total();
        lastSteps = progress.items();
        return outcome;
    }

    test::TempDir work;
    CProjectFile project;
    std::string folder;
    std::string target;
    int64_t lastTotal = 0;
    int64_t lastSteps = 0;

private:
    int added_ = 0;
};

TEST(BulkTextsTest, TitlesAndReports) {
    // Each command has its own progress title; the exact strings are checked.
    EXPECT_EQ(BulkTitle(BulkCommand::CheckNone), "Searching pictures for uncheck...");
    EXPECT_EQ(BulkTitle(BulkCommand::CheckAll), "Searching picture for check...");
    EXPECT_EQ(BulkTitle(BulkCommand::InvertChecked), "Searching picture for invert check...");
    EXPECT_EQ(BulkTitle(BulkCommand::DeleteChecked), "Searching picture for delete...");
    EXPECT_EQ(BulkTitle(BulkCommand::MoveChecked), "Searching picture for move...");
    EXPECT_EQ(BulkTitle(BulkCommand::CopyChecked), "Searching picture for copy...");

    // The fields are given different values so each report shows which count it uses: unchecked
    // for CheckNone, checked for CheckAll, both for InvertChecked, and done for delete, move and
    // copy.
    BulkOutcome outcome;
    outcome.checked = 1234;
    outcome.unchecked = 7;
    outcome.done = 3;
    EXPECT_EQ(BulkReport(BulkCommand::CheckNone, outcome, ""), "Unchecked 7 items.");
    EXPECT_EQ(BulkReport(BulkCommand::CheckAll, outcome, ""), "Checked 1234 items.");
    EXPECT_EQ(BulkReport(BulkCommand::InvertChecked, outcome, ""),
              "Checked 1234 items and Unchecked 7 items.");
    EXPECT_EQ(BulkReport(BulkCommand::DeleteChecked, outcome, ""), "Deleted 3 items.");
    // The target is placed in the text as given; a "%s" in it stays literal instead of being read
    // as a format.
    EXPECT_EQ(BulkReport(BulkCommand::MoveChecked, outcome, "/home/anna/Saved %s/"),
              "Move 3 pictures to /home/anna/Saved %s/.");
    EXPECT_EQ(BulkReport(BulkCommand::CopyChecked, outcome, "/tmp/x/"),
              "Copy 3 pictures to /tmp/x/.");
    // noPictures replaces the report whatever the counts are.
    outcome.noPictures = true;
    EXPECT_EQ(BulkReport(BulkCommand::CopyChecked, outcome, "/tmp/x/"),
              "There are no pictures in this task.");
}

TEST(BulkTextsTest, TargetNameJoinsTheSiteNameAndTheSavedName) {
    const struct {
        const char* fileName;
        const char* savedName;
        const char* target;
    } cases[] = {
        {"cat.jpg", "AB\\xyz.jpg", "cat_xyz.jpg"},
        {"cat.tar.jpg", "AB\\xyz.jpg", "cat.tar_xyz.jpg"},
        {"cat", "AB\\xyz.jpg", "cat_xyz.jpg"},                 // no "." keeps the whole name
        {".jpg", "xyz.jpg", "_xyz.jpg"},                       // no "\" keeps the whole saved name
        {"a/../b.jpg", "A\\x/../y.jpg", "a_.._b_x_.._y.jpg"},  // separators never lead out
        {"", "", "_"},
    };
    // Per the cases: the site name is cut at its last ".", the saved name keeps what follows its
    // last backslash, they are joined by "_", and each "/" becomes "_". For example "a/../b.jpg"
    // gives "a_.._b" and "A\x/../y.jpg" gives "x_.._y.jpg".
    for (const auto& c : cases) {
        PictureRecord row;
        SetText(row.fileName, c.fileName);
        SetText(row.savedName, c.savedName);
        // The streamed names identify which case failed.
        EXPECT_EQ(BulkTargetName(row), c.target) << c.fileName << " " << c.savedName;
    }
}

TEST_F(BulkCommandsTest, CheckCommandsSaveAndCountTheChangedRows) {
    // Row 2 is already checked, so CheckAll reports 5 changed rows, while the total and steps of 6
    // show task 0 walks every row.
    Check({2});
    EXPECT_EQ(BulkReport(BulkCommand::CheckAll, Run(0, BulkCommand::CheckAll), ""),
              "Checked 5 items.");
    EXPECT_EQ(lastTotal, 6);
    EXPECT_EQ(lastSteps, 6);
    EXPECT_EQ(StatesOnDisk(),
              (std::map<int32_t, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}));

    // Cleared first, so the assertion below shows this run set it.
    project.pictures.reloadRequest = false;
    const BulkOutcome none = Run(0, BulkCommand::CheckNone);
    EXPECT_EQ(BulkReport(BulkCommand::CheckNone, none, ""), "Unchecked 6 items.");
    EXPECT_TRUE(none.changed);
    EXPECT_TRUE(project.pictures.reloadRequest);

    // After CheckNone every row is normal; checking 1 and 4 makes InvertChecked check four rows
    // and uncheck two.
    Check({1, 4});
    const BulkOutcome inverted = Run(0, BulkCommand::InvertChecked);
    EXPECT_EQ(BulkReport(BulkCommand::InvertChecked, inverted, ""),
              "Checked 4 items and Unchecked 2 items.");
    EXPECT_EQ(StatesOnDisk(),
              (std::map<int32_t, int>{{1, 0}, {2, 1}, {3, 1}, {4, 0}, {5, 1}, {6, 1}}));

    // Nothing to change: nothing written, no reload asked for.
    EXPECT_EQ(Run(2, BulkCommand::CheckNone).unchecked, 1);
    // The run above unchecked id 5, the only checked row left in task 2 (id 4 was inverted to
    // normal), so this second run finds nothing.
    project.pictures.reloadRequest = false;
    const BulkOutcome nothing = Run(2, BulkCommand::CheckNone);
    EXPECT_EQ(nothing.unchecked, 0);
    EXPECT_FALSE(nothing.changed);
    EXPECT_FALSE(project.pictures.reloadRequest);
}

TEST_F(BulkCommandsTest, ATaskIsTheRunFromItsFirstRowToTheFirstRowOfAnotherTask) {
    // In arrival order the run of task 1 is ids 1-3; id 6 came after task 2's rows.
    const BulkOutcome arrival = Run(1, BulkCommand::CheckAll);
    // Only ids 1 to 3 are walked: the walk stops at id 4, the first row of task 2, before reaching
    // id 6.
    EXPECT_EQ(arrival.checked, 3);
    EXPECT_EQ(lastTotal, 3);
    EXPECT_EQ(StatesOnDisk()[6], 0);
    // Once the view has counted the task, its rows are adjacent and all of them are walked.
    ASSERT_EQ(project.pictures.rows.CountForTask(1), 4);
    // Ids 1, 2, 3 and 6 are walked now; only id 6 was still normal, so one row is checked.
    EXPECT_EQ(Run(1, BulkCommand::CheckAll).checked, 1);
    EXPECT_EQ(StatesOnDisk(),
              (std::map<int32_t, int>{{1, 1}, {2, 1}, {3, 1}, {4, 0}, {5, 0}, {6, 1}}));
}

TEST_F(BulkCommandsTest, DeletedRowsAreNeitherWalkedNorChanged) {
    const int32_t deleted = Add(2, kPictureDeleted);
    // The deleted row is id 7; CountForTask leaves it out and counts only ids 4 and 5.
    ASSERT_EQ(project.pictures.rows.CountForTask(2), 2);  // ids 4, 5 and the deleted 7 adjacent
    const BulkOutcome inverted = Run(2, BulkCommand::InvertChecked);
    // Ids 4 and 5 were normal, so both are checked; a total of 2 shows the deleted row was not
    // walked.
    EXPECT_EQ(inverted.checked, 2);
    EXPECT_EQ(lastTotal, 2);
    EXPECT_EQ(StatesOnDisk()[deleted], kPictureDeleted);

    // A task whose rows are all deleted, and a task without rows, have no pictures.
    Add(7, kPictureDeleted);
    // Task 7 holds only the deleted id 8, and task 42 has no rows at all.
    for (const int32_t task : {7, 42}) {
        const BulkOutcome outcome = Run(task, BulkCommand::CheckAll);
        EXPECT_TRUE(outcome.noPictures) << task;
        EXPECT_EQ(BulkReport(BulkCommand::CheckAll, outcome, ""), kNoPicturesInTaskText);
    }
}

TEST_F(BulkCommandsTest, DeleteCheckedMarksOnlyTheRowsWhoseFileIsGone) {
    Check({1, 3, 4});
    // Picture 3's file cannot be removed: a non-empty folder stands at its name.
    fs::remove(FileOf(3));
    // A folder with content at the file's path makes removal fail for picture 3 only.
    fs::create_directories(FileOf(3) + "/inside");
    const BulkOutcome outcome = Run(0, BulkCommand::DeleteChecked);
    EXPECT_EQ(BulkReport(BulkCommand::DeleteChecked, outcome, ""), "Deleted 2 items.");
    ASSERT_EQ(outcome.failures.size(), 1u);
    // rfind at position 0 checks that the failure text begins with the file's path and ": ".
    EXPECT_EQ(outcome.failures[0].rfind(FileOf(3) + ": ", 0), 0u) << outcome.failures[0];
    // Rows 1 and 4 became deleted; row 3, whose file stayed, is still checked.
    EXPECT_EQ(StatesOnDisk(),
              (std::map<int32_t, int>{{1, 2}, {2, 0}, {3, 1}, {4, 2}, {5, 0}, {6, 0}}));
    EXPECT_FALSE(fs::exists(FileOf(1)));
    EXPECT_TRUE(fs::exists(FileOf(2)));
    EXPECT_FALSE(fs::exists(FileOf(4)));
    // The count for task 0 leaves out the two deleted rows: 6 - 2 = 4.
    EXPECT_EQ(project.pictures.rows.CountForTask(0), 4);
}

TEST_F(BulkCommandsTest, CopyCheckedReplacesTargetsAndCountsSuccesses) {
    Check({1, 2, 5});
    test::WriteBytes(TargetOf(1), kOther);        // a name that exists: replaced
    // A folder with content at the target name cannot be overwritten by a copy.
    fs::create_directories(TargetOf(2) + "/in");  // cannot be replaced
    project.pictures.reloadRequest = false;
    const BulkOutcome outcome = Run(0, BulkCommand::CopyChecked);
    // Ids 1 and 5 succeed and id 2 fails, giving 2.
    EXPECT_EQ(BulkReport(BulkCommand::CopyChecked, outcome, target),
              "Copy 2 pictures to " + target + ".");
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].rfind(TargetOf(2) + ": ", 0), 0u) << outcome.failures[0];
    EXPECT_EQ(test::ReadBytes(TargetOf(1)), kPicture);
    EXPECT_EQ(test::ReadBytes(TargetOf(5)), kPicture);
    // Copying leaves every row state unchanged, so nothing is marked changed and no reload is
    // requested.
    EXPECT_FALSE(outcome.changed);
    EXPECT_FALSE(project.pictures.reloadRequest);
    EXPECT_EQ(StatesOnDisk(),
              (std::map<int32_t, int>{{1, 1}, {2, 1}, {3, 0}, {4, 0}, {5, 1}, {6, 0}}));
    // Copying never removes a source file.
    for (int n = 1; n <= 6; ++n) EXPECT_TRUE(fs::exists(FileOf(n))) << n;
}

TEST_F(BulkCommandsTest, MoveCheckedKeepsAFileAlreadyAtTheTarget) {
    Check({1, 2, 3});
    // A file already at id 2's target makes that move fail instead of overwriting it.
    test::WriteBytes(TargetOf(2), kOther);
    // Task 1 in arrival order walks ids 1 to 3, all checked.
    const BulkOutcome outcome = Run(1, BulkCommand::MoveChecked);
    EXPECT_EQ(BulkReport(BulkCommand::MoveChecked, outcome, target),
              "Move 2 pictures to " + target + ".");
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].rfind(TargetOf(2) + ": ", 0), 0u) << outcome.failures[0];
    EXPECT_EQ(test::ReadBytes(TargetOf(2)), kOther);  // the file that was there is kept
    EXPECT_TRUE(fs::exists(FileOf(2)));               // and the picture stays in the project
    EXPECT_EQ(test::ReadBytes(TargetOf(1)), kPicture);
    EXPECT_EQ(test::ReadBytes(TargetOf(3)), kPicture);
    EXPECT_FALSE(fs::exists(FileOf(1)));
    EXPECT_FALSE(fs::exists(FileOf(3)));
    // Moved rows 1 and 3 are marked deleted; row 2, whose move failed, stays checked.
    EXPECT_EQ(StatesOnDisk(),
              (std::map<int32_t, int>{{1, 2}, {2, 1}, {3, 2}, {4, 0}, {5, 0}, {6, 0}}));
}

TEST_F(BulkCommandsTest, CancelStopsBetweenRows) {
    Check({1, 2, 3, 4, 5, 6});
    // Per the expected counts the run polls before each row: the third poll cancels, after two
    // rows were deleted.
    CCancelAfter progress(2);
    const BulkOutcome outcome =
        RunBulkCommand(project.pictures, folder, 0, BulkCommand::DeleteChecked, target, progress);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.done, 2);
    EXPECT_EQ(progress.items(), 2);
    EXPECT_EQ(progress.polls, 3);
    // Only the first two rows were processed; rows 3 to 6 keep their checked state and their
    // files.
    EXPECT_EQ(StatesOnDisk(),
              (std::map<int32_t, int>{{1, 2}, {2, 2}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}));
    EXPECT_TRUE(fs::exists(FileOf(3)));
    EXPECT_EQ(BulkReport(BulkCommand::DeleteChecked, outcome, ""), "Deleted 2 items.");
}

TEST_F(BulkCommandsTest, MoveAndCopyNeedATargetFolder) {
    Check({1});
    CRowProgress progress;
    const BulkOutcome outcome =
        RunBulkCommand(project.pictures, folder, 0, BulkCommand::MoveChecked, "", progress);
    EXPECT_EQ(outcome.done, 0);
    EXPECT_EQ(outcome.failures.size(), 1u);
    EXPECT_TRUE(fs::exists(FileOf(1)));
    EXPECT_EQ(StatesOnDisk()[1], 1);
}

}  // namespace
}  // namespace snap
