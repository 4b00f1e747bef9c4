/*
 * Tests DeleteTaskPictures, which walks a task's picture rows, removes each row's file from the
 * project folder and marks the row in the picture database. A row ends in state 2 once its file is
 * gone and keeps state 0 while its file remains. The fixture adds six pictures with ids 1 to 6
 * that alternate between tasks 1 and 2. Each picture's saved name uses backslashes and is turned
 * into a filesystem path under the folder. States are checked through a separately opened
 * CPictureBase, so only what was written to the database file counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/fixedtext.h"
#include "common/paths.h"
#include "store/projectfile.h"
#include "store/taskpictures.h"
#include "support/cancelafter.h"
#include "support/tempdir.h"

namespace snap {
namespace {

using test::CCancelAfter;

namespace fs = std::filesystem;

// A project with pictures of tasks 1 and 2 arriving interleaved, each with its file.
class TaskPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(project.Create(work.File("Cats.SGP")), 1);
        folder = project.folder();
        fs::create_directories(folder + "P");
        // Odd ids 1, 3 and 5 belong to task 1; even ids belong to task 2.
        for (int i = 1; i <= 6; ++i) Add(i % 2 == 1 ? 1 : 2, "P\\pic" + std::to_string(i) + ".jpg");
    }

    // Adds a picture of the task whose file is the saved name in the project folder.
    int32_t Add(int32_t taskId, const std::string& savedName, bool withFile = true) {
        PictureFileRecord record = EmptyPictureFileRecord();
        record.taskId = taskId;
        SetText(record.savedName, savedName);
        // Returns a row on success; the id it assigns is what the tests use as the key for states.
        const auto row = project.pictures.AddPicture(record, nullptr);
        EXPECT_TRUE(row);
        if (withFile) test::WriteBytes(FileOf(savedName), {1, 2, 3});
        return row ? row->pictureId : 0;
    }

    // RecordPathToFs turns the record's backslash separators into a path that is joined under the
    // project folder.
    [[nodiscard]] std::string FileOf(const std::string& savedName) const {
        return (fs::path(folder) / RecordPathToFs(savedName)).string();
    }

    // Picture id -> state, as the database file holds them after a reopen.
    std::map<int32_t, int> StatesOnDisk() {
        // A fresh object, so the states come from the file and not from the live database in
        // memory.
        CPictureBase reopened;
        EXPECT_EQ(reopened.Open(folder + CPictureBase::kFileName), 1);
        std::map<int32_t, int> states;
        for (const PictureRecord& row : reopened.rows.AllRows()) states[row.pictureId] = row.state;
        return states;
    }

    test::TempDir work;
    CProjectFile project;
    std::string folder;
};

TEST_F(TaskPicturesTest, DeletesTheFilesAndMarksTheRowsOfTheTaskOnly) {
    CRowProgress progress;
    EXPECT_EQ(DeleteTaskPictures(project.pictures, folder, 1, progress), 1);
    // Only task 1's three rows are walked, and all three succeed.
    EXPECT_EQ(progress.total(), 3);
    EXPECT_EQ(progress.accepted(), 3);
    EXPECT_EQ(progress.rejected(), 0);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(fs::exists(FileOf("P\\pic" + std::to_string(i) + ".jpg")), i % 2 == 0) << i;
    }
    // Task 1's rows move to state 2; task 2's rows keep 0.
    const std::map<int32_t, int> expected = {{1, 2}, {2, 0}, {3, 2}, {4, 0}, {5, 2}, {6, 0}};
    EXPECT_EQ(StatesOnDisk(), expected);
    // Rows marked deleted no longer count for their task.
    EXPECT_EQ(project.pictures.rows.CountForTask(1), 0);
    EXPECT_EQ(project.pictures.rows.CountForTask(2), 3);
}

TEST_F(TaskPicturesTest, LeavesTheViewsOrderAndFilterAlone) {
    CPictureList& rows = project.pictures.rows;
    // The view starts with all six rows under task 0 and filter 0; deleting must leave both the
    // filter and the id order as they were.
    ASSERT_EQ(rows.CountForTask(0), 6);
    CRowProgress progress;
    ASSERT_EQ(DeleteTaskPictures(project.pictures, folder, 2, progress), 1);
    EXPECT_EQ(rows.filter(), 0);
    std::vector<int32_t> order;
    for (const PictureRecord& row : rows.AllRows()) order.push_back(row.pictureId);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(TaskPicturesTest, ARowIsMarkedDeletedOnlyWhenItsFileIsGone) {
    const struct {
        const char* name;
        std::string savedName;
        bool makeFile;
        bool blockRemoval;  // a non-empty folder stands where the file should be
        int expectedState;
        bool counted;
    } cases[] = {
        {"a file that is removed", "Q\\a.jpg", true, false, 2, true},
        {"a file that was already missing", "Q\\b.jpg", false, false, 2, true},
        {"a file that cannot be removed", "Q\\c.jpg", false, true, 0, false},
    };
    fs::create_directories(folder + "Q");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t id = Add(9, c.savedName, c.makeFile);
        if (c.blockRemoval) {
            fs::create_directories(FileOf(c.savedName));
            test::WriteBytes(FileOf(c.savedName) + "/inside", {1});
        }
        CRowProgress progress;
        EXPECT_EQ(DeleteTaskPictures(project.pictures, folder, 9, progress), 1);
        EXPECT_EQ(progress.accepted(), c.counted ? 1 : 0);
        EXPECT_EQ(progress.rejected(), c.counted ? 0 : 1);
        EXPECT_EQ(StatesOnDisk()[id], c.expectedState);
        // Done with this row either way: the next case runs alone.
        if (!c.counted) {
            // Once the blocking directory is gone, a second run marks the leftover row so that it
            // does not add to the next case's counts for task 9.
            fs::remove_all(FileOf(c.savedName));
            CRowProgress again;
            ASSERT_EQ(DeleteTaskPictures(project.pictures, folder, 9, again), 1);
        }
    }
}

TEST_F(TaskPicturesTest, ANameLeadingOutOfTheFolderTouchesNothingOutside) {
    const std::string outside = work.File("outside.jpg");
    test::WriteBytes(outside, {7});
    // The saved name climbs out of the project folder; the file out there survives and the row is
    // still marked 2.
    const int32_t id = Add(5, "..\\outside.jpg", false);
    CRowProgress progress;
    EXPECT_EQ(DeleteTaskPictures(project.pictures, folder, 5, progress), 1);
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(StatesOnDisk()[id], 2);
}

TEST_F(TaskPicturesTest, CancelReturnsZeroAndKeepsTheRowsNotYetDone) {
    // With CCancelAfter(2), ids 1 and 3 are done and id 5 keeps both its state and its file, while
    // the call returns 0.
    CCancelAfter progress(2);
    EXPECT_EQ(DeleteTaskPictures(project.pictures, folder, 1, progress), 0);
    const std::map<int32_t, int> states = StatesOnDisk();
    EXPECT_EQ(states.at(1), 2);
    EXPECT_EQ(states.at(3), 2);
    EXPECT_EQ(states.at(5), 0);
    EXPECT_TRUE(fs::exists(FileOf("P\\pic5.jpg")));
}

TEST_F(TaskPicturesTest, ATaskWithoutPicturesIsDoneEvenWhenCancelled) {
    CRowProgress progress;
    // A task with no rows returns 1 before the cancel flag can matter, and it walks no rows.
    progress.Cancel();
    EXPECT_EQ(DeleteTaskPictures(project.pictures, folder, 42, progress), 1);
    EXPECT_EQ(progress.total(), 0);

    // Rows deleted earlier are not walked again.
    CRowProgress first;
    ASSERT_EQ(DeleteTaskPictures(project.pictures, folder, 2, first), 1);
    CRowProgress second;
    // Rows already in state 2 are skipped, so a repeat run walks none.
    EXPECT_EQ(DeleteTaskPictures(project.pictures, folder, 2, second), 1);
    EXPECT_EQ(second.total(), 0);
}

}  // namespace
}  // namespace snap
