/*
 * Exercises CPicturePager through PagerFixture: deleting, moving and copying the selected picture,
 * check marks, sorting, and the page thumbnail loader CPageThumbnails. Each test fills the
 * fixture's database with Add or AddMany, opens a pager over every picture or over the search
 * results, and calls SelectTask. It then compares the page ids, the selection, the page bar, the
 * database rows and the observer's recorded notices with expected values. Pages hold ten pictures
 * unless a test sets settings.picturesPerPage, so before any sort page p, index i shows picture (p
 * - 1) * 10 + i + 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pagerfixture.h"
#include "store/pagethumbnails.h"

namespace snap {
namespace {

namespace fs = std::filesystem;
using test::PagerFixture;
using Ids = std::vector<int32_t>;
using Events = std::vector<std::string>;

// Adds only a check that a picture's row is gone: it counts as deleted when the row list no longer
// finds its id.
class PagerChangesTest : public PagerFixture {
protected:
    [[nodiscard]] bool RowDeleted(int32_t id) const { return !base.rows.FindById(id); }
};

// Lets one case table drive both DeleteCurrent and MoveCurrent, since both must leave the page and
// the selection in the same state.
enum class Op { Delete, Move };

// Delete and move of the selected picture, each refilling the page.
TEST_F(PagerChangesTest, DeleteAndMoveRefillThePage) {
    // Each row gives the picture count, the page and index selected before the change, and what
    // must be shown after it. First row, for example: 25 pictures, page 1, index 3 removes picture
    // 4, picture 11 is pulled from page 2 to the end, and index 3 now holds picture 5.
    struct Case {
        const char* what;
        int pictures;
        int32_t page;
        int index;
        Ids shown;
        int32_t selected;
        int32_t shownPage;
        int32_t pageCount;
        int32_t selectedInSearch = 0;  // when the search view's rule differs: its first item
    };
    // Removing picture 21, alone on page 3 of 21, drops the view to page 2 (11..20) with its last
    // item selected, or its first in the search view. Removing the only picture leaves an empty
    // page, no selection (-1), and one page in the bar.
    const Case cases[] = {
        {"an earlier page pulls the next page's first picture", 25, 1, 3,
         Ids{1, 2, 3, 5, 6, 7, 8, 9, 10, 11}, 5, 1, 3},
        {"the last item of an earlier page", 25, 1, 9, Ids{1, 2, 3, 4, 5, 6, 7, 8, 9, 11}, 11, 1,
         3},
        {"the page count shrinks when the last page empties by the pull", 21, 1, 0, Range(2, 11), 2,
         1, 2},
        {"inside the last page the items move up", 25, 3, 1, Ids{21, 23, 24, 25}, 23, 3, 3},
        {"the last item of the last page", 25, 3, 4, Ids{21, 22, 23, 24}, 24, 3, 3},
        {"the only item of the last page", 21, 3, 0, Range(11, 20), 20, 2, 2, 11},
        {"the only picture of the view", 1, 1, 0, Ids{}, -1, 1, 1},
    };
    // Every case runs for both operations and both pager kinds, 28 runs in all.
    for (const Op op : {Op::Delete, Op::Move}) {
        for (const PagerKind kind : {PagerKind::Pictures, PagerKind::Search}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.what) + (op == Op::Move ? ", move" : ", delete") +
                             (kind == PagerKind::Search ? ", search" : ""));
                // Each run starts from an empty database, so ids begin again at 1 and the table's
                // ids hold.
                Restart();
                AddMany(c.pictures, 1, true);
                CPicturePager& view = kind == PagerKind::Search ? OpenSearch() : Open();
                // Task 0 shows every picture and SelectTask selects index 0; LoadPage and
                // ItemSelected then move to the case's page and index.
                view.SelectTask(false, 0);
                view.LoadPage(PageAction::GoTo, c.page);
                view.ItemSelected(c.index);
                const int32_t gone = SelectedId();
                const std::string target = work.File("moved.bmp");
                const FileOpResult result =
                    op == Op::Delete ? view.DeleteCurrent() : view.MoveCurrent(target);
                ASSERT_TRUE(result.ok) << result.error;
                EXPECT_FALSE(fs::exists(FileOfId(gone)));
                // The target exists only after a move, and it is removed below so that the next
                // case starts without it.
                EXPECT_EQ(fs::exists(target), op == Op::Move);
                EXPECT_TRUE(RowDeleted(gone));
                EXPECT_EQ(PageIds(), c.shown);
                // A zero selectedInSearch means both pager kinds expect the same selection.
                const int32_t selected = kind == PagerKind::Search && c.selectedInSearch
                                             ? c.selectedInSearch
                                             : c.selected;
                EXPECT_EQ(SelectedId(), selected);
                EXPECT_EQ(view.currentPictureId(), selected);
                EXPECT_EQ(view.pageBar().page, c.shownPage);
                EXPECT_EQ(view.pageBar().pageCount, c.pageCount);
                EXPECT_EQ(view.pageBar().total, c.pictures - 1);
                fs::remove(target);
            }
        }
    }
}

// With 12 pictures, page 1 shows 1..10; deleting the selected first picture pulls picture 11 to
// the end of the page, and its info text must be the added-item form built from its row.
TEST_F(PagerChangesTest, TheRowThatMovesUpCarriesTheAddedItemInfoText) {
    AddMany(12, 1, true);
    CPicturePager& view = Open();
    view.SelectTask(false, 0);
    ASSERT_TRUE(view.DeleteCurrent().ok);
    const PageItem& pulled = view.items().back();
    EXPECT_EQ(pulled.row.pictureId, 11);
    EXPECT_EQ(pulled.infoText, PictureInfoText(pulled.row, InfoTextForm::AddedItem));
}

// A picture file that cannot be removed or moved leaves the row, the page and the selection as
// they were, and the failure names the file.
TEST_F(PagerChangesTest, AFailedDeleteOrMoveChangesNothing) {
    // Picture 3's file is swapped for a folder holding a file, so that both removing it and moving
    // it fail.
    AddMany(12, 1, true);
    // A non-empty folder in place of the file: removing it fails for every user.
    fs::remove(FileOfId(3));
    fs::create_directories(FileOfId(3));
    test::WriteBytes(FileOfId(3) + "/inside", {1});
    for (const Op op : {Op::Delete, Op::Move}) {
        SCOPED_TRACE(op == Op::Move ? "move" : "delete");
        CPicturePager& view = Open();
        view.SelectTask(false, 0);
        view.ItemSelected(2);
        const Ids before = PageIds();
        // Notices from opening and selecting are dropped, so the check below sees only what the
        // failed call sent: nothing.
        seen.events.clear();
        const FileOpResult result = op == Op::Delete
                                        ? view.DeleteCurrent()
                                        : view.MoveCurrent(work.File("no-such-folder/x.bmp"));
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find("3.bmp"), std::string::npos) << result.error;
        EXPECT_TRUE(seen.events.empty());
        EXPECT_EQ(PageIds(), before);
        EXPECT_EQ(SelectedId(), 3);
        EXPECT_FALSE(RowDeleted(3));
        EXPECT_TRUE(fs::exists(FileOfId(3)));
        EXPECT_EQ(view.pageBar().total, 12);
    }
}

// Copy writes picture 2's bytes over a target that already holds other bytes, sends no notices and
// leaves the page as loaded.
TEST_F(PagerChangesTest, CopyLeavesThePageAsItIs) {
    AddMany(3, 1, true);
    CPicturePager& view = Open();
    view.SelectTask(false, 0);
    view.ItemSelected(1);
    seen.events.clear();
    const std::string target = work.File("copy.bmp");
    test::WriteBytes(target, {9});
    ASSERT_TRUE(view.CopyCurrent(target).ok);
    EXPECT_EQ(test::ReadBytes(target), test::ReadBytes(FileOfId(2)));
    EXPECT_TRUE(seen.events.empty());
    EXPECT_EQ(PageIds(), (Ids{1, 2, 3}));
}

// With no pictures nothing is selected, so all three file operations report failure.
TEST_F(PagerChangesTest, WithoutASelectionNothingIsDone) {
    CPicturePager& view = Open();
    view.SelectTask(false, 0);
    EXPECT_FALSE(view.DeleteCurrent().ok);
    EXPECT_FALSE(view.MoveCurrent(work.File("x")).ok);
    EXPECT_FALSE(view.CopyCurrent(work.File("x")).ok);
}

// Check marks: the rows are written at once, in the database and in the search results.
TEST_F(PagerChangesTest, CheckMarks) {
    // Eight pictures fit on one page of ten, so the page, the rows and the search results can be
    // compared as whole lists.
    AddMany(8);
    struct Case {
        const char* what;
        int selected;
        void (*act)(CPicturePager&);
        Ids checked;  // picture ids checked afterwards (1 and 7 were checked before)
    };
    // In each shift case the range takes the opposite of the clicked item's earlier state: index 2
    // to 5 (picture 6 unchecked) checks 3..6; index 7 to 6 (picture 7 checked) unchecks 7 and 8;
    // index 3 to 0 (picture 1 checked) unchecks 1..4.
    const Case cases[] = {
        {"toggle on", 0, [](CPicturePager& v) { v.ToggleCheck(2); }, Ids{1, 3, 7}},
        {"toggle off", 0, [](CPicturePager& v) { v.ToggleCheck(0); }, Ids{7}},
        {"shift from the selection down", 2, [](CPicturePager& v) { v.ShiftCheck(5); },
         Ids{1, 3, 4, 5, 6, 7}},
        {"shift from the selection up, to the clicked item's opposite", 7,
         [](CPicturePager& v) { v.ShiftCheck(6); }, Ids{1}},
        {"shift with the clicked item checked", 3, [](CPicturePager& v) { v.ShiftCheck(0); },
         Ids{7}},
        {"header on", 0, [](CPicturePager& v) { v.SetAllChecks(true); }, Range(1, 8)},
        {"header off", 0, [](CPicturePager& v) { v.SetAllChecks(false); }, Ids{}},
    };
    for (const PagerKind kind : {PagerKind::Pictures, PagerKind::Search}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (kind == PagerKind::Search ? ", search" : ""));
            // No Restart runs between cases, so the marks are reset to pictures 1 and 7 before
            // each one and the pager is reopened; UpdatePicture returns 1 when the row was
            // written.
            for (int32_t id = 1; id <= 8; ++id) {
                PictureRecord row = *base.rows.FindById(id);
                row.state = id == 1 || id == 7 ? kPictureChecked : kPictureNormal;
                ASSERT_EQ(base.UpdatePicture(row, nullptr), 1);
            }
            CPicturePager& view = kind == PagerKind::Search ? OpenSearch() : Open();
            view.SelectTask(false, 0);
            view.ItemSelected(c.selected);
            c.act(view);
            Ids onPage;
            Ids inDatabase;
            Ids inResults;
            for (const PageItem& item : view.items()) {
                if (item.row.state == kPictureChecked) onPage.push_back(item.row.pictureId);
            }
            for (const PictureRecord& row : base.rows.AllRows()) {
                if (row.state == kPictureChecked) inDatabase.push_back(row.pictureId);
            }
            for (const PictureRecord& row : base.searchResults.AllRows()) {
                if (row.state == kPictureChecked) inResults.push_back(row.pictureId);
            }
            EXPECT_EQ(onPage, c.checked);
            EXPECT_EQ(inDatabase, c.checked);
            if (kind == PagerKind::Search) {
                EXPECT_EQ(inResults, c.checked);
            }
            EXPECT_EQ(view.allChecked(), c.checked.size() == 8);
        }
    }
}

// Four unchecked pictures, first one selected: ShiftCheck(2) changes and reports indexes 0..2, and
// SetAllChecks(true) then reports only index 3, the one mark still to change.
TEST_F(PagerChangesTest, CheckMarksReportEachChangedItem) {
    AddMany(4);
    CPicturePager& view = Open();
    view.SelectTask(false, 0);
    seen.events.clear();
    view.ShiftCheck(2);
    EXPECT_EQ(seen.events, (Events{"changed 0", "changed 1", "changed 2"}));
    seen.events.clear();
    view.SetAllChecks(true);
    EXPECT_EQ(seen.events, (Events{"changed 3"}));
}

// Sorting, with the pictures of two tasks arriving interleaved.
class PagerSortTest : public PagerFixture {};

// Sorting by width gives 2,4 (width 10), 3,6 (20), 1,5 (30), each pair in id order. Sorting that
// by name keeps the width order within each name: a gives 2,6,5 and b gives 4,3,1.
TEST_F(PagerSortTest, SortsAreStable) {
    settings.picturesPerPage = 24;
    // ids 1..6: (width, name)
    Add(1, 30, "b");
    Add(1, 10, "a");
    Add(1, 20, "b");
    Add(1, 10, "b");
    Add(1, 30, "a");
    Add(1, 20, "a");
    CPicturePager& view = Open();
    view.SelectTask(false, 0);
    view.Sort(true, kSortByWidth);
    EXPECT_EQ(PageIds(), (Ids{2, 4, 3, 6, 1, 5}));
    view.Sort(true, kSortByName);
    EXPECT_EQ(PageIds(), (Ids{2, 6, 5, 4, 3, 1})) << "equal names stay in width order";
    EXPECT_EQ(view.sortKey(), kSortByName);
    EXPECT_TRUE(view.sortAscending());
}

// Notes pear, empty, apple, empty for ids 1..4: the empty ones come first as 2,4, then apple (3),
// then pear (1).
TEST_F(PagerSortTest, EmptyNotesComeFirstInTheirEarlierOrder) {
    settings.picturesPerPage = 24;
    Add(1, 0, "", "pear");
    Add(1, 0, "", "");
    Add(1, 0, "", "apple");
    Add(1, 0, "", "");
    CPicturePager& view = Open();
    view.SelectTask(false, 0);
    view.Sort(true, kSortByNotes);
    EXPECT_EQ(PageIds(), (Ids{2, 4, 3, 1}));
}

// Task i % 3 + 1 gives task 2 the ids 2, 5, ..., 20: seven pictures over two pages of four. For
// every key and direction, paging with Next until it returns false must yield only task 2, each
// picture once.
TEST_F(PagerSortTest, AFilteredTaskNeverShowsPicturesOfAnotherTask) {
    settings.picturesPerPage = 4;
    for (int i = 0; i < 20; ++i) Add(i % 3 + 1, (i * 7) % 11, "n" + std::to_string(i % 5));
    CPicturePager& view = Open();
    view.SelectTask(false, 2);
    for (int key = kSortByName; key <= kSortByDefinition; ++key) {
        for (const bool ascending : {true, false}) {
            SCOPED_TRACE("key " + std::to_string(key) + (ascending ? " up" : " down"));
            view.Sort(ascending, key);
            Ids seenIds;
            view.LoadPage(PageAction::First);
            do {
                for (const PageItem& item : view.items()) {
                    EXPECT_EQ(item.row.taskId, 2);
                    seenIds.push_back(item.row.pictureId);
                }
            } while (view.LoadPage(PageAction::Next));
            std::sort(seenIds.begin(), seenIds.end());
            EXPECT_EQ(seenIds, (Ids{2, 5, 8, 11, 14, 17, 20}));
        }
    }
}

// Ids 1, 3, 5 (widths 50, 40, 30) are task 1 and ids 2, 4, 6 (10, 20, 60) task 2. Task 1 by width
// shows 5, 3, 1; task 0 then keeps the width key and lists all six in width order, not grouped by
// task.
TEST_F(PagerSortTest, TheRootAfterATaskShowsTheLastKeyOrderUngrouped) {
    settings.picturesPerPage = 24;
    const int32_t widths[] = {50, 10, 40, 20, 30, 60};
    for (int i = 0; i < 6; ++i) Add(i % 2 + 1, widths[i]);
    CPicturePager& view = Open();
    view.SelectTask(false, 1);
    view.Sort(true, kSortByWidth);
    EXPECT_EQ(PageIds(), (Ids{5, 3, 1}));
    view.SelectTask(false, 0);
    EXPECT_EQ(PageIds(), (Ids{2, 4, 5, 3, 1, 6}));
}

// Widths 1..25 for ids 1..25. Ascending, picture 3 is at index 2 of page 1; descending puts it
// 23rd, on page 3, where the pager must follow it and report it once.
TEST_F(PagerSortTest, TheSelectedPictureStaysSelectedOnItsNewPage) {
    for (int i = 1; i <= 25; ++i) Add(1, i);
    for (const PagerKind kind : {PagerKind::Pictures, PagerKind::Search}) {
        SCOPED_TRACE(kind == PagerKind::Search ? "search" : "pictures");
        CPicturePager& view = kind == PagerKind::Search ? OpenSearch() : Open();
        view.SelectTask(false, 0);
        view.Sort(true, kSortByWidth);
        view.LoadPage(PageAction::First);
        view.ItemSelected(2);  // picture 3
        seen.events.clear();
        view.Sort(false, kSortByWidth);  // 25 .. 1: picture 3 is the 23rd
        EXPECT_EQ(view.pageBar().page, 3);
        EXPECT_EQ(SelectedId(), 3);
        EXPECT_EQ(seen.Reports(), (Events{"reported 3"}));
        EXPECT_FALSE(view.sortAscending());
    }
}

// With no task selected, Sort only records the key and sends no notices; the first SelectTask then
// shows width order. Key 0 is rejected and the recorded key stays.
TEST_F(PagerSortTest, SortBeforeATaskIsSelectedOnlyOrdersTheRows) {
    Add(1, 20);
    Add(1, 10);
    CPicturePager& view = Open();
    view.Sort(true, kSortByWidth);
    EXPECT_TRUE(seen.events.empty());
    EXPECT_EQ(view.sortKey(), kSortByWidth);
    view.SelectTask(false, 0);
    EXPECT_EQ(PageIds(), (Ids{2, 1}));
    view.Sort(true, 0);  // no such key
    EXPECT_EQ(view.sortKey(), kSortByWidth);
}

// The page thumbnails: from the database, else built from the file and stored.
class PageThumbnailsTest : public PagerFixture {};

// Runs with storing on and off. The thumbnail built from the 40 by 30 file must fit in 30 by 20;
// with storing on the reread row has an offset, and once the file is gone the stored thumbnail is
// read back at the same width.
TEST_F(PageThumbnailsTest, BuiltOnceStoredAndReadBack) {
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "stored" : "not stored");
        Restart();
        base.saveThumbnails = save;
        const int32_t id = Add(1, 40, "cat.bmp", "", true);
        CPageThumbnails source(base, folder, 30, 20);
        const PictureRecord row = *base.rows.FindById(id);
        const auto built = source.Load(row, {});
        ASSERT_NE(built, nullptr);
        EXPECT_LE(built->bitmap.width(), 30);
        EXPECT_LE(built->bitmap.height(), 20);
        EXPECT_GT(built->bitmap.width(), 0);
        EXPECT_EQ(built->sourcePath, "P\\1.bmp");
        EXPECT_EQ(built->fileName, "cat.bmp");
        const PictureRecord after = *base.rows.FindById(id);
        EXPECT_EQ(after.thumbOffset != 0, save);
        if (!save) continue;
        fs::remove(FileOfId(id));  // read back from the database, not the file
        const auto stored = source.Load(after, {});
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->bitmap.width(), built->bitmap.width());
    }
}

// A row without a picture file gives null, and so does a stop callback answering true at once; the
// stopped load stores no offset.
TEST_F(PageThumbnailsTest, NullWithoutAPictureOrWhenStopped) {
    const int32_t missing = Add(1);
    const int32_t present = Add(1, 40, "", "", true);
    CPageThumbnails source(base, folder, 30, 20);
    EXPECT_EQ(source.Load(*base.rows.FindById(missing), {}), nullptr);
    EXPECT_EQ(source.Load(*base.rows.FindById(present), [] { return true; }), nullptr);
    EXPECT_EQ(base.rows.FindById(present)->thumbOffset, 0);
}

// The loader works on the rows of the page as they were loaded, while the user goes on
// checking: neither side may undo what the other wrote.
TEST_F(PageThumbnailsTest, StoredThumbnailsAndCheckMarksDoNotUndoEachOther) {
    // Both rows are copied before any check or store, as a loader holds the rows of the page it
    // was given.
    Add(1, 40, "", "", true);
    Add(1, 40, "", "", true);
    CPicturePager& view = Open();
    view.SelectTask(false, 0);
    const PictureRecord first = view.items()[0].row;
    const PictureRecord second = view.items()[1].row;
    CPageThumbnails source(base, folder, 30, 20);

    view.ToggleCheck(0);  // checked after the loader took its copy
    ASSERT_NE(source.Load(first, {}), nullptr);
    EXPECT_EQ(base.rows.FindById(1)->state, kPictureChecked);
    EXPECT_NE(base.rows.FindById(1)->thumbOffset, 0);

    ASSERT_NE(source.Load(second, {}), nullptr);  // stored before the check
    // The check made after the store must keep the offset the loader wrote, though the page's row
    // predates it.
    view.ToggleCheck(1);
    EXPECT_EQ(base.rows.FindById(2)->state, kPictureChecked);
    EXPECT_NE(base.rows.FindById(2)->thumbOffset, 0);

    CPictureBase reopened;  // and so in the file
    // A second database on the same file shows both fields reached the disk.
    ASSERT_EQ(reopened.Open(folder + CPictureBase::kFileName), 1);
    for (const PictureRecord& row : reopened.rows.AllRows()) {
        EXPECT_EQ(row.state, kPictureChecked);
        EXPECT_NE(row.thumbOffset, 0);
    }
}

}  // namespace
}  // namespace snap
