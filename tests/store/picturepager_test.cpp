/*
 * Drives CPicturePager, the paged view over pictures, through PagerFixture. The fixture supplies
 * the picture base, the settings, a folder and a recording observer whose events show what the
 * pager told its view. Each test adds pictures, opens a Pictures or Search pager and selects a
 * task with SelectTask. It then pages, steps, selects or reselects, and compares the page bar, the
 * shown ids, the selection and the order of observer events. The tests show three rules: a pager
 * shows nothing until a task is selected; a page load emits changing, reset, moved, reported and
 * bar in that order; and a crawled picture is announced with PictureArriving before it is stored
 * and passed to PictureStored after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pagerfixture.h"

namespace snap {
namespace {

using test::PagerFixture;
using Ids = std::vector<int32_t>;
using Events = std::vector<std::string>;

// A plain alias of the fixture, for tests that need no extra helpers.
class PicturePagerTest : public PagerFixture {};

TEST_F(PicturePagerTest, EmptyViewHasOnePageAndNoWorkingButtons) {
    CPicturePager& view = Open();
    // The same checks run before and after the root is chosen, since both must show an empty page
    // 1 of 1.
    const auto expectEmpty = [&](const char* when) {
        SCOPED_TRACE(when);
        const PageBarState bar = view.pageBar();
        EXPECT_EQ(bar.page, 1);
        EXPECT_EQ(bar.pageCount, 1);
        EXPECT_EQ(bar.total, 0);
        EXPECT_FALSE(bar.first || bar.previous || bar.next || bar.last);
        EXPECT_TRUE(view.items().empty());
        EXPECT_EQ(view.currentPictureId(), -1);
        EXPECT_EQ(view.statusText(), "");
        EXPECT_FALSE(view.allChecked());
    };
    expectEmpty("before a task is selected");
    EXPECT_FALSE(view.LoadPage(PageAction::First));  // nothing to show until a task is chosen
    // Task 0 with false selects the root, which covers every task.
    view.SelectTask(false, 0);
    expectEmpty("root of an empty project");
    EXPECT_FALSE(view.LoadPage(PageAction::Next));
    EXPECT_FALSE(view.LoadPage(PageAction::Previous));
    // A step fails even with wrapping allowed when there is no row to move to.
    EXPECT_FALSE(view.SelectNext(true));
    EXPECT_FALSE(view.SelectPrevious(true));
}

TEST_F(PicturePagerTest, PageCountAndButtons) {
    // The page size is 10 here, so the page count is the picture count rounded up to tens and
    // never below 1: 31 pictures give 4 pages.
    struct Case {
        int pictures;
        int32_t page;
        int32_t pageCount;
        bool backward;  // first and previous
        bool forward;   // next and last
    };
    const Case cases[] = {
        {1, 1, 1, false, false}, {10, 1, 1, false, false}, {11, 1, 2, false, true},
        {11, 2, 2, true, false}, {30, 2, 3, true, true},   {30, 3, 3, true, false},
        {31, 3, 4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pictures) + " pictures, page " + std::to_string(c.page));
        // Restart gives each case a fresh base, so picture counts do not add up across cases.
        Restart();
        AddMany(c.pictures);
        CPicturePager& view = Open();
        view.SelectTask(false, 0);
        view.GoToTypedPage(c.page);
        const PageBarState bar = view.pageBar();
        EXPECT_EQ(bar.page, c.page);
        EXPECT_EQ(bar.pageCount, c.pageCount);
        EXPECT_EQ(bar.total, c.pictures);
        // First and previous are enabled exactly when the page is above 1, and next and last when
        // it is below the page count.
        EXPECT_EQ(bar.first, c.backward);
        EXPECT_EQ(bar.previous, c.backward);
        EXPECT_EQ(bar.next, c.forward);
        EXPECT_EQ(bar.last, c.forward);
    }
}

// 45 pictures at 10 a page: five pages, the last holding 41 to 45.
TEST_F(PicturePagerTest, PageActions) {
    AddMany(45);
    struct Case {
        int32_t from;
        PageAction action;
        int32_t page;
        bool loads;
        int32_t shown;
        int32_t selectedPictures;  // the selected picture in the Pictures view
        int32_t selectedSearch;    // and in the Search view
    };
    // Next and Previous select the first row of the new page, and a refused move keeps both the
    // page and the selection; Last selects 45, the last row, in the Pictures view but 41, the
    // first row, in Search; GoTo 6 and GoTo 0 lie outside the five pages and are refused.
    const Case cases[] = {
        {1, PageAction::Next, 0, true, 2, 11, 11},    {5, PageAction::Next, 0, false, 5, 41, 41},
        {1, PageAction::Previous, 0, false, 1, 1, 1}, {3, PageAction::Previous, 0, true, 2, 11, 11},
        {3, PageAction::First, 0, true, 1, 1, 1},     {1, PageAction::Last, 0, true, 5, 45, 41},
        {1, PageAction::GoTo, 4, true, 4, 31, 31},    {1, PageAction::GoTo, 6, false, 1, 1, 1},
        {2, PageAction::GoTo, 0, false, 2, 11, 11},
    };
    for (const PagerKind kind : {PagerKind::Pictures, PagerKind::Search}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("from page " + std::to_string(c.from) + ", action " +
                         std::to_string(int(c.action)) +
                         (kind == PagerKind::Search ? ", search" : ""));
            CPicturePager& view = kind == PagerKind::Search ? OpenSearch() : Open();
            view.SelectTask(false, 0);
            // GoTo loads the starting page; the events it caused are cleared so that only the
            // action's own events are compared.
            ASSERT_TRUE(view.LoadPage(PageAction::GoTo, c.from));
            seen.events.clear();
            EXPECT_EQ(view.LoadPage(c.action, c.page), c.loads);
            EXPECT_EQ(view.pageBar().page, c.shown);
            const int32_t selected =
                kind == PagerKind::Search ? c.selectedSearch : c.selectedPictures;
            EXPECT_EQ(SelectedId(), selected);
            if (c.loads) {
                const int index = view.selectedIndex();
                // A load moves the list selection before it reports the picture, and it updates
                // the bar last.
                EXPECT_EQ(seen.events,
                          (Events{"changing", "reset", "moved " + std::to_string(index),
                                  "reported " + std::to_string(selected), "bar"}));
                EXPECT_EQ(view.currentPictureId(), selected);
                // currentFile and statusText follow the newly selected row.
                EXPECT_EQ(view.currentFile(), PictureFileOf(folder, view.items()[index].row));
                EXPECT_EQ(view.statusText(), PictureStatusText(view.items()[index].row));
            } else {
                // A refused action must leave the observer silent.
                EXPECT_TRUE(seen.events.empty());
            }
        }
    }
}

// Rows loaded with a page use the PageLoad info text and start without a thumbnail, which
// SetThumbnail fills in later.
TEST_F(PicturePagerTest, LoadedItemsCarryThePageLoadInfoText) {
    AddMany(3);
    CPicturePager& view = Open();
    view.SelectTask(false, 0);
    for (const PageItem& item : view.items()) {
        EXPECT_EQ(item.infoText, PictureInfoText(item.row, InfoTextForm::PageLoad));
        EXPECT_EQ(item.thumbnail, nullptr);
    }
}

// The typed page arrives as a 64-bit number and is clamped to the range 1 to the page count, so 0,
// negative values and huge values still land on a page.
TEST_F(PicturePagerTest, TypedPageIsKeptWithinThePages) {
    AddMany(25);  // three pages
    const std::pair<int64_t, int32_t> cases[] = {{0, 1}, {-7, 1}, {2, 2},
                                                 {3, 3}, {4, 3},  {9999999, 3}};
    CPicturePager& view = Open();
    view.SelectTask(false, 0);
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed);
        view.GoToTypedPage(typed);
        EXPECT_EQ(view.pageBar().page, shown);
    }
}

TEST_F(PicturePagerTest, SelectTaskEmptiesThePreviewFirstAndShowsPageOne) {
    // Ids alternate between tasks 1 and 2, so task 2 holds the even ids 2 to 12.
    for (int i = 0; i < 12; ++i) Add(i % 2 + 1);
    CPicturePager& view = Open();
    view.SelectTask(false, 0);
    view.LoadPage(PageAction::Last);
    seen.events.clear();

    view.SelectTask(false, 2);
    ASSERT_FALSE(seen.events.empty());
    // Choosing another task first reports none, which empties the preview before the new page
    // loads; page 1 then shows with its first row current.
    EXPECT_EQ(seen.events.front(), "reported none");
    EXPECT_EQ(view.filter(), 2);
    EXPECT_EQ(view.pageBar().page, 1);
    EXPECT_EQ(PageIds(), (Ids{2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(view.currentPictureId(), 2);

    seen.events.clear();
    view.SelectTask(false, 2);
    EXPECT_TRUE(seen.events.empty()) << "the same task again changes nothing";
    // With true the same task is loaded again, so the preview empties and picture 2 is reported
    // anew.
    view.SelectTask(true, 2);
    EXPECT_EQ(seen.Reports(), (Events{"reported none", "reported 2"}));
}

// ItemSelected reports a choice only when the selected index changes: selecting index 3 twice
// gives one report, for picture 4.
TEST_F(PicturePagerTest, UserSelectionIsReportedOnceAndNotWhileLoading) {
    AddMany(5);
    CPicturePager& view = Open();
    view.SelectTask(false, 0);
    seen.events.clear();
    view.ItemSelected(3);
    view.ItemSelected(3);
    EXPECT_EQ(seen.events, (Events{"reported 4"}));
    EXPECT_EQ(view.selectedIndex(), 3);
    EXPECT_EQ(view.currentPictureId(), 4);

    // The list echoes the pager's own selection while it loads: that is no choice of the user.
    struct CEchoingObserver : test::CRecordingObserver {
        CPicturePager* view = nullptr;
        // Calls back into the pager while it is still moving its own selection during a load, and
        // selects a different index.
        void SelectionMoved(int index) override {
            CRecordingObserver::SelectionMoved(index);
            view->ItemSelected(index == 0 ? 1 : 0);
        }
    } echo;
    CPicturePager echoed(base, PagerKind::Pictures, settings, echo);
    echo.view = &echoed;
    echoed.Reset(folder);
    echoed.SelectTask(false, 0);
    // The echoed ItemSelected calls add no report; only the none reports and the load's report of
    // picture 1 appear.
    EXPECT_EQ(echo.Reports(), (Events{"reported none", "reported none", "reported 1"}));
}

TEST_F(PicturePagerTest, StaleThumbnailsAreRefused) {
    AddMany(12);
    CPicturePager& view = Open();
    view.SelectTask(false, 0);
    auto thumbnail = std::make_shared<const CThumbBmp>();
    view.LoadPage(PageAction::Next);  // the loader still holds results for page 1
    seen.events.clear();
    // SetThumbnail takes an index and a picture id; on page 2 (ids 11 and 12) index 0 with picture
    // 1 no longer matches and index 5 is past the two items, so both are dropped without events,
    // while index 1 with id 12 matches and emits changed 1.
    view.SetThumbnail(0, 1, thumbnail);
    view.SetThumbnail(5, 11, thumbnail);  // index out of the page
    EXPECT_EQ(view.items()[0].thumbnail, nullptr);
    EXPECT_TRUE(seen.events.empty());
    view.SetThumbnail(1, 12, thumbnail);
    EXPECT_EQ(view.items()[1].thumbnail, thumbnail);
    EXPECT_EQ(seen.events, (Events{"changed 1"}));
}

// A crawl saves pictures while the view shows them: the steps around AddPicture.
class NewPictureTest : public PagerFixture {
protected:
    // Mirrors a crawl that stores one picture: announce it, add it to the base, then hand the
    // stored row to the pager so it can place it; returns the new id.
    int32_t Arrive(int32_t taskId) {
        pager->PictureArriving(taskId);
        const int32_t id = Add(taskId);
        pager->PictureStored(*base.rows.FindById(id), nullptr);
        return id;
    }
};

TEST_F(NewPictureTest, AutoSelectFollowsNewPictures) {
    settings.picturesPerPage = 24;
    struct Case {
        const char* what;
        int before;  // pictures already there, the view on page 1
        int autoSelect;
        int32_t page;
        int32_t pageCount;
        Ids shown;
        int32_t selected;
    };
    // Page size 24: with autoSelect the view moves to the page holding the new picture and selects
    // it, so picture 25 after 24 opens page 2 alone; without autoSelect the view stays on page 1
    // with picture 1 selected, yet the total and page count grow and a new row that fits the shown
    // page is appended to it either way.
    const Case cases[] = {
        {"the 25th on a full page", 24, 1, 2, 2, {25}, 25},
        {"the 25th, not followed", 24, 0, 1, 2, Range(1, 24), 1},
        {"room on the page", 5, 1, 1, 1, Range(1, 6), 6},
        {"room on the page, not followed", 5, 0, 1, 1, Range(1, 6), 1},
        {"the view on page 1 of 2", 30, 1, 2, 2, Range(25, 31), 31},
        {"the view on page 1 of 2, not followed", 30, 0, 1, 2, Range(1, 24), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        AddMany(c.before);
        settings.autoSelect = c.autoSelect;
        CPicturePager& view = Open();
        view.SelectTask(false, 0);
        const int32_t id = Arrive(1);
        EXPECT_EQ(view.pageBar().page, c.page);
        EXPECT_EQ(view.pageBar().pageCount, c.pageCount);
        EXPECT_EQ(view.pageBar().total, c.before + 1);
        EXPECT_EQ(PageIds(), c.shown);
        EXPECT_EQ(SelectedId(), c.selected);
        if (c.autoSelect) {
            EXPECT_EQ(view.currentPictureId(), id);
            // The appended item uses the AddedItem info text rather than the PageLoad text.
            EXPECT_EQ(view.items().back().infoText,
                      PictureInfoText(view.items().back().row, InfoTextForm::AddedItem));
        }
    }
}

// A picture of a task other than the shown one is stored but leaves the page, the total and the
// observer untouched.
TEST_F(NewPictureTest, PictureOfAnotherTaskIsStoredButNotShown) {
    for (int i = 0; i < 4; ++i) Add(1);
    CPicturePager& view = Open();
    view.SelectTask(false, 1);
    seen.events.clear();
    const int32_t other = Arrive(2);
    EXPECT_TRUE(seen.events.empty());
    EXPECT_EQ(PageIds(), Range(1, 4));
    EXPECT_EQ(view.pageBar().total, 4);
    EXPECT_TRUE(base.rows.FindById(other));

    const int32_t own = Arrive(1);
    EXPECT_EQ(PageIds(), (Ids{1, 2, 3, 4, own}));
    view.LoadPage(PageAction::First);  // the task's rows are grouped again
    EXPECT_EQ(PageIds(), (Ids{1, 2, 3, 4, own}));
    view.SelectTask(false, 2);
    EXPECT_EQ(PageIds(), (Ids{other}));
}

TEST_F(NewPictureTest, NothingIsShownBeforeATaskIsSelected) {
    Open();
    // An arriving picture reaches no page before any task is chosen, and the bar total stays 0.
    Arrive(1);
    EXPECT_TRUE(pager->items().empty());
    EXPECT_EQ(pager->pageBar().total, 0);
}

// Previous and next picture, 25 pictures at 10 a page.
TEST_F(PicturePagerTest, StepsAcrossPagesAndWrapsOnlyWithRepeat) {
    AddMany(25);
    struct Case {
        const char* what;
        int32_t page;
        int index;
        bool next;
        bool wrap;
        int repeat;
        bool changed;
        int32_t shownPage;
        int32_t selected;
    };
    // 25 pictures make pages 1 and 2 of ten each and page 3 of 21 to 25. A step past a page edge
    // loads the neighbouring page, with next selecting its first row and previous its last. Past
    // the very first or last row, the step wraps to the other end only when the wrap argument is
    // true and slideShowRepeat is nonzero; otherwise it returns false and keeps 25 or 1.
    const Case cases[] = {
        {"next inside a page", 1, 3, true, false, 1, true, 1, 5},
        {"next at the end of a page", 1, 9, true, false, 1, true, 2, 11},
        {"next at the very end, wrap and repeat", 3, 4, true, true, 1, true, 1, 1},
        {"next at the very end, wrap without repeat", 3, 4, true, true, 0, false, 3, 25},
        {"next at the very end, no wrap", 3, 4, true, false, 1, false, 3, 25},
        {"previous inside a page", 2, 3, false, false, 1, true, 2, 13},
        {"previous at the start of a page", 2, 0, false, false, 1, true, 1, 10},
        {"previous at the very start, wrap and repeat", 1, 0, false, true, 1, true, 3, 25},
        {"previous at the very start, wrap without repeat", 1, 0, false, true, 0, false, 1, 1},
        {"previous at the very start, no wrap", 1, 0, false, false, 1, false, 1, 1},
    };
    for (const PagerKind kind : {PagerKind::Pictures, PagerKind::Search}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (kind == PagerKind::Search ? ", search" : ""));
            settings.slideShowRepeat = c.repeat;
            CPicturePager& view = kind == PagerKind::Search ? OpenSearch() : Open();
            view.SelectTask(false, 0);
            view.LoadPage(PageAction::GoTo, c.page);
            // The index on the loaded page becomes the starting selection; index 4 on page 3 is
            // picture 25.
            view.ItemSelected(c.index);
            seen.events.clear();
            EXPECT_EQ(c.next ? view.SelectNext(c.wrap) : view.SelectPrevious(c.wrap), c.changed);
            EXPECT_EQ(view.pageBar().page, c.shownPage);
            EXPECT_EQ(SelectedId(), c.selected);
            if (c.changed) {
                // A successful step reports only the newly selected picture.
                EXPECT_EQ(seen.Reports(), (Events{"reported " + std::to_string(c.selected)}));
            }
        }
    }
}

TEST_F(PicturePagerTest, ShowPictureLoadsItsPageAndSelectsIt) {
    AddMany(25);
    CPicturePager& view = Open();
    view.SelectTask(false, 0);
    // Picture 17 lies on page 2 at ten per page, so that page loads and 17 is selected.
    view.ShowPicture(17);
    EXPECT_EQ(view.pageBar().page, 2);
    EXPECT_EQ(SelectedId(), 17);
    EXPECT_EQ(view.currentPictureId(), 17);
    seen.events.clear();
    // A negative id is ignored and emits no events.
    view.ShowPicture(-1);
    EXPECT_TRUE(seen.events.empty());
    view.ShowPicture(999);  // not under the filter: page 1
    EXPECT_EQ(view.pageBar().page, 1);
    EXPECT_EQ(SelectedId(), 1);
}

// Reselect, 25 pictures at 10 a page, the view on page 2 with picture 15 selected.
class ReselectTest : public PagerFixture {
protected:
    // Leaves the view on page 2 with index 4, picture 15, selected, and clears the reload request
    // and the recorded events so that each test sees only what Reselect does.
    CPicturePager& Start(PagerKind kind) {
        AddMany(25);
        CPicturePager& view = kind == PagerKind::Search ? OpenSearch() : Open();
        view.SelectTask(false, 0);
        view.LoadPage(PageAction::GoTo, 2);
        view.ItemSelected(4);
        base.reloadRequest = false;
        seen.events.clear();
        return view;
    }
    void MarkDeleted(int32_t id) {
        PictureRecord row = *base.rows.FindById(id);
        row.state = kPictureDeleted;
        ASSERT_EQ(base.UpdatePicture(row, nullptr), 1);  // sets the reload request
    }
};

TEST_F(ReselectTest, WithoutTheRequestOnlyReportsTheCurrentPictureAgain) {
    CPicturePager& view = Start(PagerKind::Pictures);
    // With no reload request the page is not reloaded; the pager moves the list selection back to
    // index 4 and reports 15 again.
    view.Reselect();
    EXPECT_EQ(seen.events, (Events{"moved 4", "reported 15"}));
}

TEST_F(ReselectTest, TheRequestReloadsThePageHoldingTheCurrentPicture) {
    for (const PagerKind kind : {PagerKind::Pictures, PagerKind::Search}) {
        SCOPED_TRACE(kind == PagerKind::Search ? "search" : "pictures");
        Restart();
        CPicturePager& view = Start(kind);
        MarkDeleted(12);
        view.Reselect();
        // Picture 12 is gone from the reloaded page, so 21 moves up and 15 stays selected even
        // though its index shifts from 4 to 3.
        EXPECT_EQ(PageIds(), (Ids{11, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
        EXPECT_EQ(SelectedId(), 15);
        // A successful reload consumes the request.
        EXPECT_FALSE(base.reloadRequest);
        EXPECT_EQ(seen.Reports(), (Events{"reported 15"}));
    }
}

TEST_F(ReselectTest, AGoneCurrentPictureShowsPageOneAndKeepsTheRequest) {
    struct Case {
        PagerKind kind;
        Events reports;  // the Pictures view empties the preview first
    };
    const Case cases[] = {{PagerKind::Pictures, {"reported none", "reported 1"}},
                          {PagerKind::Search, {"reported 1"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind == PagerKind::Search ? "search" : "pictures");
        Restart();
        CPicturePager& view = Start(c.kind);
        // Deleting the current picture itself means the reload cannot find it: page 1 is shown
        // with picture 1 selected and the request stays set.
        MarkDeleted(15);
        view.Reselect();
        EXPECT_EQ(view.pageBar().page, 1);
        EXPECT_EQ(SelectedId(), 1);
        EXPECT_TRUE(base.reloadRequest);
        EXPECT_EQ(seen.Reports(), c.reports);
    }
}

TEST_F(ReselectTest, NothingBeforeATaskIsSelected) {
    AddMany(3);
    CPicturePager& view = Open();
    base.reloadRequest = true;
    // Without a chosen task, Reselect neither reloads nor clears the pending request.
    view.Reselect();
    EXPECT_TRUE(seen.events.empty());
    EXPECT_TRUE(base.reloadRequest);
}

}  // namespace
}  // namespace snap
