/*
 * Implements the page logic over one CPictureList, either the project's rows or the search
 * results, chosen by kind. Each page load recounts the list under the filter, which also brings
 * its order up to date, then fetches the page's rows and copies them into items_. It then tells
 * the observer, in order: PageChanging, PageReset, SelectionMoved, the report of the selected
 * item, and PageBarChanged. loading_ stays true while the pager moves the selection, so the list's
 * echo through ItemSelected is ignored. Crawl additions and removals adjust total_ and pageCount_
 * locally rather than recounting.
 */
#include "store/picturepager.h"

#include <algorithm>
#include <utility>

#include "records/picturetext.h"

namespace snap {
namespace {

// (total - 1) / perPage + 1, truncating toward zero: an empty filter has one (empty) page.
int32_t PageCountOf(int32_t total, int32_t perPage) {
    // perPage_ is clamped to 1..500 in the constructor, so the division never sees zero. With
    // perPage 10: total 20 gives 19/10+1 = 2 pages, total 21 gives 3, and total 0 gives 1.
    return total <= 0 ? 1 : (total - 1) / perPage + 1;
}

}  // namespace

// Members initialise in declaration order, so base_ and kind_ are set before sortKey_ calls
// list(). A list whose last sort was kSortNone (0) starts the view on kSortByDownloaded.
CPicturePager::CPicturePager(CPictureBase& base, PagerKind kind, const AppSettings& settings,
                             PagerObserver& observer)
    : base_(base),
      kind_(kind),
      settings_(settings),
      observer_(observer),
      perPage_(std::clamp(settings.picturesPerPage, 1, 500)),
      sortKey_(IsPictureSortKey(list().lastKey()) ? list().lastKey() : kSortByDownloaded),
      sortAscending_(list().lastAscending()) {}

CPictureList& CPicturePager::list() const {
    return kind_ == PagerKind::Pictures ? base_.rows : base_.searchResults;
}

// PageChanging comes first so the thumbnail loader stops before items_ empties. The -1 filter
// makes every later Load, Sort, Reselect and ShowPicture do nothing until SelectTask runs.
void CPicturePager::Reset(const std::string& projectFolder) {
    observer_.PageChanging();
    projectFolder_ = projectFolder;
    items_.clear();
    filter_ = -1;
    page_ = 1;
    pageCount_ = 1;
    total_ = 0;
    selected_ = -1;
    loading_ = true;
    observer_.PageReset();
    observer_.SelectionMoved(-1);
    loading_ = false;
    ClearCurrent();
    observer_.PageBarChanged();
}

// Must run before FetchPage or PageOfPicture, because CountForTask applies a pending sort and
// groups the rows by task, which fixes the positions those calls page over.
void CPicturePager::Recount() {
    total_ = list().CountForTask(filter_);
    pageCount_ = PageCountOf(total_, perPage_);
}

// 0 means no page to go to, and Load then returns false without touching the view. For example,
// Next on page 3 of 3 gives 0, and GoTo 5 with 4 pages gives 0.
int32_t CPicturePager::TargetPage(PageAction action, int32_t page) const {
    switch (action) {
        case PageAction::Next:
            return page_ < pageCount_ ? page_ + 1 : 0;
        case PageAction::Previous:
            return page_ > 1 ? page_ - 1 : 0;
        case PageAction::First:
            return pageCount_ >= 1 ? 1 : 0;
        case PageAction::Last:
        case PageAction::StartEmptyLast:
            return pageCount_ >= 1 ? pageCount_ : 0;
        case PageAction::GoTo:
            return page >= 1 && page <= pageCount_ ? page : 0;
    }
    return 0;
}

// A picked id found on the page wins over Pick::Last. Pick::Last wins over the view's rule. In the
// pictures view, a Last action selects the final item; every other load selects item 0.
int CPicturePager::SelectionAfterLoad(PageAction action, int32_t pickId, Pick pick) const {
    if (items_.empty()) return -1;
    if (const int picked = IndexOf(pickId); picked >= 0) return picked;
    const int last = static_cast<int>(items_.size()) - 1;
    if (pick == Pick::Last) return last;
    // The search view starts every page at its first item.
    if (kind_ == PagerKind::Pictures && action == PageAction::Last) return last;
    return 0;
}

bool CPicturePager::LoadPage(PageAction action, int32_t page) {
    return Load(action, page);
}

bool CPicturePager::Load(PageAction action, int32_t page, int32_t pickId, Pick pick) {
    if (filter_ < 0) return false;  // the view stays empty until a task is selected
    // StartEmptyLast keeps the page count PictureStored has just raised, and the new page shows no
    // list rows.
    if (action != PageAction::StartEmptyLast) Recount();
    const int32_t target = TargetPage(action, page);
    if (target < 1) return false;

    observer_.PageChanging();
    loading_ = true;
    page_ = target;
    items_.clear();
    selected_ = -1;
    // Cleared so that the first Report on the new page happens even when it lands on the same
    // index as before.
    lastReported_ = -1;
    if (action != PageAction::StartEmptyLast) {
        list().FetchPage(filter_, perPage_, page_);
        // FetchPage fills the list's own page, and page() hands back a copy of it.
        for (const PictureRecord& row : list().page()) {
            items_.push_back(MakeItem(row, false, nullptr));
        }
    }
    observer_.PageReset();
    // Set while loading_ is still true, so the list's SelectionMoved echo is not taken as the
    // user's choice; the report follows once loading_ is false.
    selected_ = SelectionAfterLoad(action, pickId, pick);
    observer_.SelectionMoved(selected_);
    loading_ = false;
    if (selected_ >= 0) Report(selected_);
    observer_.PageBarChanged();
    return true;
}

// int64_t lets any typed number be clamped without overflow. With 4 pages, 0 becomes 1 and 99
// becomes 4. Recount comes first so the clamp uses the current page count.
void CPicturePager::GoToTypedPage(int64_t page) {
    if (filter_ < 0) return;
    Recount();
    const auto target = static_cast<int32_t>(std::clamp<int64_t>(page, 1, pageCount_));
    Load(PageAction::GoTo, target);
}

// page_ is set to 0 so that Next targets page 1, since 0 is below any page count.
void CPicturePager::SelectTask(bool force, int32_t taskId) {
    if (taskId == filter_ && !force) return;
    ClearCurrent();
    filter_ = taskId;
    page_ = 0;
    Load(PageAction::Next, 0);
    observer_.PageBarChanged();
}

// An unknown key is refused by the list, leaving the pager's key and the view unchanged. Otherwise
// the selected picture's page is looked up in the new order and loaded with its id picked, so it
// stays selected; page 1 is used when it is not found.
void CPicturePager::Sort(bool ascending, int key) {
    if (list().Sort(ascending, key) < 0) return;
    sortKey_ = key;
    sortAscending_ = ascending;
    if (filter_ < 0) return;
    const int32_t id = selected_ >= 0 ? items_[selected_].row.pictureId : -1;
    int32_t page = id >= 0 ? list().PageOfPicture(filter_, perPage_, id) : -1;
    if (page <= 0) page = 1;
    Load(PageAction::GoTo, page, id);
}

// Without a reload request only the selection changes, and only when the current picture is on
// this page. With one, the request is cleared only after the page holding the picture has loaded.
void CPicturePager::Reselect() {
    if (filter_ < 0) return;
    if (!base_.reloadRequest) {
        if (const int index = IndexOf(currentId_); index >= 0) Select(index);
        return;
    }
    // Counted first, so that the page is found in the order the load shows.
    Recount();
    const int32_t page =
        currentId_ >= 0 ? list().PageOfPicture(filter_, perPage_, currentId_) : int32_t{-1};
    if (page <= 0) {
        // The current picture is gone or not under the filter: page 1, and the request stays
        // for the other view. The search view keeps its preview until page 1 reports.
        if (kind_ == PagerKind::Pictures) ClearCurrent();
        Load(PageAction::GoTo, 1);
        return;
    }
    Load(PageAction::GoTo, page, currentId_);
    base_.reloadRequest = false;
}

// A picture not under the filter still loads page 1 and selects that page's first item.
void CPicturePager::ShowPicture(int32_t pictureId) {
    if (pictureId < 0 || filter_ < 0) return;
    Recount();
    int32_t page = list().PageOfPicture(filter_, perPage_, pictureId);
    if (page <= 0) page = 1;
    Load(PageAction::GoTo, page, pictureId);
}

// At the last item of the last page, wrapping needs both wrap and slideShowRepeat == 1. Otherwise
// it steps within the page, or loads the next page, which selects its first item.
bool CPicturePager::SelectNext(bool wrap) {
    if (items_.empty()) return false;
    const int last = static_cast<int>(items_.size()) - 1;
    if (page_ >= pageCount_ && selected_ == last) {
        if (!wrap || settings_.slideShowRepeat != 1) return false;
        return Load(PageAction::First, 0);
    }
    if (selected_ < last) {
        Select(selected_ + 1);
        return true;
    }
    return Load(PageAction::Next, 0);
}

// Pick::Last makes a step back onto the previous page, or a wrap to the last page, land on that
// page's final item instead of its first.
bool CPicturePager::SelectPrevious(bool wrap) {
    if (items_.empty()) return false;
    if (page_ <= 1 && selected_ <= 0) {
        if (!wrap || settings_.slideShowRepeat != 1) return false;
        return Load(PageAction::Last, 0, -1, Pick::Last);
    }
    if (selected_ > 0) {
        Select(selected_ - 1);
        return true;
    }
    return Load(PageAction::Previous, 0, -1, Pick::Last);
}

// An index outside the page clears the selection but keeps the current picture and its preview.
void CPicturePager::ItemSelected(int index) {
    if (loading_ || index == lastReported_) return;
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        selected_ = -1;
        return;
    }
    selected_ = index;
    Report(index);
}

void CPicturePager::Select(int index) {
    selected_ = index;
    loading_ = true;  // the list's echo of the new selection is not a user's choice
    observer_.SelectionMoved(index);
    loading_ = false;
    if (index >= 0) Report(index);
}

// The row is copied into currentRow_ so the status text stays valid after items_ is replaced.
void CPicturePager::Report(int index) {
    const PageItem& item = items_[index];
    lastReported_ = index;
    currentId_ = item.row.pictureId;
    currentFile_ = PictureFileOf(projectFolder_, item.row);
    currentRow_ = item.row;
    observer_.SelectionReported(&item);
}

void CPicturePager::ClearCurrent() {
    lastReported_ = -1;
    currentId_ = -1;
    currentFile_.clear();
    currentRow_.reset();
    observer_.SelectionReported(nullptr);
}

int CPicturePager::IndexOf(int32_t pictureId) const {
    if (pictureId < 0) return -1;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].row.pictureId == pictureId) return static_cast<int>(i);
    }
    return -1;
}

// addedAlone picks the tool-tip form for an item added on its own, from a crawl or a refill,
// rather than one built by a page load.
PageItem CPicturePager::MakeItem(const PictureRecord& row, bool addedAlone,
                                 std::shared_ptr<const CThumbBmp> thumbnail) const {
    PageItem item;
    item.row = row;
    item.thumbnail = std::move(thumbnail);
    item.infoText =
        PictureInfoText(row, addedAlone ? InfoTextForm::AddedItem : InfoTextForm::PageLoad);
    return item;
}

void CPicturePager::SetCheck(int index, bool checked) {
    PageItem& item = items_[index];
    const uint8_t state = checked ? kPictureChecked : kPictureNormal;
    if (item.row.state == state) return;
    // Written on the row as the database holds it now: the page's copy may be older than a
    // thumbnail the loader stored, and a row deleted meanwhile stays deleted. The mark shows
    // what was stored.
    const auto written = base_.ChangePicture(
        item.row.taskId, item.row.pictureId, [state](PictureRecord& row) { row.state = state; },
        nullptr);
    // Nothing was written, so the item and its check mark stay as they were.
    if (!written) return;
    // The item takes the whole stored row, so a thumbnail or other field the database changed
    // meanwhile also reaches the page.
    item.row = *written;
    observer_.ItemChanged(index);
}

void CPicturePager::ToggleCheck(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    SetCheck(index, items_[index].row.state != kPictureChecked);
}

// With item 2 selected and item 5 clicked unchecked, items 2 to 5 all become checked. With no
// selection, only the clicked item changes.
void CPicturePager::ShiftCheck(int clicked) {
    if (clicked < 0 || clicked >= static_cast<int>(items_.size())) return;
    const int from = selected_ >= 0 ? selected_ : clicked;
    const bool checked = items_[clicked].row.state != kPictureChecked;
    for (int i = std::min(from, clicked); i <= std::max(from, clicked); ++i) SetCheck(i, checked);
}

void CPicturePager::SetAllChecks(bool checked) {
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) SetCheck(i, checked);
}

bool CPicturePager::allChecked() const {
    return !items_.empty() && std::all_of(items_.begin(), items_.end(), [](const PageItem& item) {
        return item.row.state == kPictureChecked;
    });
}

FileOpResult CPicturePager::NoSelection() const {
    return {false, "No picture is selected."};
}

FileOpResult CPicturePager::DeleteCurrent() {
    if (selected_ < 0) return NoSelection();
    // Copied because RemoveAndRefill erases the item before the caller could read it.
    PictureRecord row = items_[selected_].row;
    FileOpResult result = DeletePicture(base_, projectFolder_, row);
    if (result.ok) RemoveAndRefill(selected_);
    return result;
}

FileOpResult CPicturePager::MoveCurrent(const std::string& target) {
    if (selected_ < 0) return NoSelection();
    PictureRecord row = items_[selected_].row;
    FileOpResult result = MovePicture(base_, projectFolder_, row, target);
    if (result.ok) RemoveAndRefill(selected_);
    return result;
}

FileOpResult CPicturePager::CopyCurrent(const std::string& target) const {
    if (selected_ < 0) return NoSelection();
    return CopyPicture(projectFolder_, items_[selected_].row, target);
}

// lastPage is taken before total_ drops. Example with perPage 10, total 25, on page 1: total
// becomes 24, the row now tenth under the filter is pulled in, and the count stays at 23/10+1 = 3.
void CPicturePager::RemoveAndRefill(int index) {
    const bool lastPage = page_ >= pageCount_;
    total_ -= 1;
    items_.erase(items_.begin() + index);
    selected_ = -1;
    lastReported_ = -1;  // the item now at index shows another picture: it is reported
    observer_.ItemRemoved(index);
    if (lastPage && items_.empty()) {
        // The page held only this picture: the new last page, or an empty list.
        pageCount_ = std::max(1, pageCount_ - 1);
        ClearCurrent();
        Load(PageAction::Last, 0);
        observer_.PageBarChanged();
        return;
    }
    if (!lastPage) {
        // The deleted row no longer counts, so the page's last row is the next page's first.
        if (auto pulled = list().LastRowOfPage(filter_, perPage_, page_)) {
            items_.push_back(MakeItem(*pulled, true, nullptr));
            observer_.ItemInserted(static_cast<int>(items_.size()) - 1);
        }
        pageCount_ = PageCountOf(total_, perPage_);
    }
    // Selects the item that moved into index, or the new last one. An emptied page selects -1,
    // which reports nothing.
    Select(std::min(index, static_cast<int>(items_.size()) - 1));
    observer_.PageBarChanged();
}

void CPicturePager::PictureArriving(int32_t taskId) {
    // Only reloads when the view is not already on the last page, so the stored picture can be
    // appended to the page being shown.
    if ((filter_ == 0 || filter_ == taskId) && page_ < pageCount_ && settings_.autoSelect != 0) {
        Load(PageAction::Last, 0);
    }
}

void CPicturePager::PictureStored(const PictureRecord& row,
                                  std::shared_ptr<const CThumbBmp> thumbnail) {
    // Shown only under the filter (0: every task; -1: no task selected yet shows nothing).
    if (filter_ != 0 && filter_ != row.taskId) return;
    const int32_t oldTotal = total_;
    total_ += 1;
    // The count grows when the old total filled its pages exactly. With perPage 10, old total 20
    // and 2 pages gives 20/10+1 = 3; old total 0 with 1 page stays at 1.
    if (pageCount_ < oldTotal / perPage_ + 1) pageCount_ += 1;
    const bool autoSelect = settings_.autoSelect != 0;
    if (static_cast<int32_t>(items_.size()) < perPage_) {
        items_.push_back(MakeItem(row, true, std::move(thumbnail)));
        const int index = static_cast<int>(items_.size()) - 1;
        observer_.ItemInserted(index);
        if (autoSelect) Select(index);
    } else if (autoSelect) {
        // A full page: the picture starts an empty last page of its own.
        Load(PageAction::StartEmptyLast, 0);
        items_.push_back(MakeItem(row, true, std::move(thumbnail)));
        observer_.ItemInserted(0);
        Select(0);
    }
    observer_.PageBarChanged();
}

void CPicturePager::SetThumbnail(int index, int32_t pictureId,
                                 std::shared_ptr<const CThumbBmp> thumbnail) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    // Items hold a copy of their row, so the id check also catches a slot now showing another
    // picture after a removal.
    if (items_[index].row.pictureId != pictureId) return;  // a result for an earlier page
    items_[index].thumbnail = std::move(thumbnail);
    observer_.ItemChanged(index);
}

const std::vector<PageItem>& CPicturePager::items() const {
    return items_;
}

int CPicturePager::selectedIndex() const {
    return selected_;
}

int32_t CPicturePager::currentPictureId() const {
    return currentId_;
}

const std::string& CPicturePager::currentFile() const {
    return currentFile_;
}

std::string CPicturePager::statusText() const {
    return currentRow_ ? PictureStatusText(*currentRow_) : std::string();
}

int32_t CPicturePager::filter() const {
    return filter_;
}

// First and Previous work from page 2 onward; Next and Last work while pages remain after this
// one.
PageBarState CPicturePager::pageBar() const {
    PageBarState bar;
    bar.page = page_;
    bar.pageCount = pageCount_;
    bar.total = total_;
    bar.first = bar.previous = page_ > 1;
    bar.next = bar.last = page_ < pageCount_;
    return bar;
}

int CPicturePager::sortKey() const {
    return sortKey_;
}

bool CPicturePager::sortAscending() const {
    return sortAscending_;
}

bool CPicturePager::loading() const {
    return loading_;
}

const std::string& CPicturePager::projectFolder() const {
    return projectFolder_;
}

PagerKind CPicturePager::kind() const {
    return kind_;
}

}  // namespace snap
