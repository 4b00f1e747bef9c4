// Stand-in until the real implementation is merged: enough of the page model to show page 1.
#include <algorithm>
#include <map>

#include "records/picturetext.h"
#include "store/pagethumbnails.h"
#include "store/picturefiles.h"
#include "store/picturepager.h"

namespace snap {
namespace {

// Per-pager state, kept in the map below under the pager's address and reached through
// states[this] or states.at(this). A filter of -1 means no task is chosen, which gives an empty
// page; selected and current of -1 mean no selection.
struct PagerState {
    CPictureBase* base = nullptr;
    PagerKind kind = PagerKind::Pictures;
    const AppSettings* settings = nullptr;
    PagerObserver* observer = nullptr;
    int32_t filter = -1;
    int32_t page = 1;
    int32_t pageCount = 1;
    int32_t total = 0;
    std::vector<PageItem> items;
    int selected = -1;
    int32_t current = -1;
    std::string currentFile;
    std::string folder;
    int key = 5;
    bool ascending = true;
};
std::map<const CPicturePager*, PagerState> states;

// Search pagers page through the database's search results, all others through its rows.
CPictureList& ListOf(PagerState& s) {
    return s.kind == PagerKind::Search ? s.base->searchResults : s.base->rows;
}

void Load(PagerState& s, int32_t page) {
    // The observer hears PageChanging before the items are rebuilt, then PageReset and
    // PageBarChanged after, so it sees only the page before or after the rebuild.
    s.observer->PageChanging();
    // A setting of zero or less falls back to 24 pictures per page.
    const int perPage = s.settings->picturesPerPage > 0 ? s.settings->picturesPerPage : 24;
    CPictureList& list = ListOf(s);
    s.total = s.filter < 0 ? 0 : list.CountForTask(s.filter);
    // There is at least one page: a total of 0 gives (0 − 1) / 24 + 1 = 1, since the division
    // truncates toward zero, and 50 pictures give 49 / 24 + 1 = 3.
    s.pageCount = (s.total - 1) / perPage + 1;
    // Out-of-range requests land on the nearest page, so Next on the last page reloads the last
    // page.
    s.page = std::clamp(page, 1, s.pageCount);
    s.items.clear();
    if (s.filter >= 0) list.FetchPage(s.filter, perPage, s.page);
    for (const PictureRecord& row : s.filter >= 0 ? list.page() : std::vector<PictureRecord>{}) {
        // Thumbnails start empty and arrive later through SetThumbnail.
        s.items.push_back({row, nullptr, PictureInfoText(row, InfoTextForm::PageLoad)});
    }
    // Every reload drops the selection.
    s.selected = -1;
    s.observer->PageReset();
    s.observer->PageBarChanged();
}

}  // namespace

CPicturePager::CPicturePager(CPictureBase& base, PagerKind kind, const AppSettings& settings,
                             PagerObserver& observer) {
    // Creates this pager's entry; the folder stays empty and the filter -1 until Reset and
    // SelectTask.
    PagerState& s = states[this];
    s.base = &base;
    s.kind = kind;
    s.settings = &settings;
    s.observer = &observer;
}

void CPicturePager::Reset(const std::string& projectFolder) {
    PagerState& s = states[this];
    s.folder = projectFolder;
    s.filter = -1;
    // Clearing the filter first makes this load an empty first page.
    Load(s, 1);
}

bool CPicturePager::LoadPage(PageAction action, int32_t page) {
    PagerState& s = states[this];
    switch (action) {
        case PageAction::Next:
            page = s.page + 1;
            break;
        case PageAction::Previous:
            page = s.page - 1;
            break;
        case PageAction::First:
            page = 1;
            break;
        case PageAction::Last:
            page = s.pageCount;
            break;
        // Any other action uses the page passed in; Load clamps it either way.
        default:
            break;
    }
    Load(s, page);
    return true;
}

void CPicturePager::GoToTypedPage(int64_t page) {
    // The typed number is clamped in 64 bits before narrowing, so a huge entry becomes 2^30
    // instead of wrapping, and Load then clamps it to the last page.
    Load(states[this], static_cast<int32_t>(std::clamp<int64_t>(page, 1, 1 << 30)));
}

void CPicturePager::SelectTask(bool force, int32_t taskId) {
    PagerState& s = states[this];
    // Choosing the shown task again keeps the page and selection unless force is set.
    if (taskId == s.filter && !force) return;
    s.filter = taskId;
    Load(s, 1);
}

void CPicturePager::Sort(bool ascending, int key) {
    PagerState& s = states[this];
    s.key = key;
    s.ascending = ascending;
    ListOf(s).Sort(ascending, key);
    // The current page number is reloaded, now in the new order.
    Load(s, s.page);
}

void CPicturePager::Reselect() {}
void CPicturePager::ShowPicture(int32_t) {}
bool CPicturePager::SelectNext(bool) {
    return false;
}
bool CPicturePager::SelectPrevious(bool) {
    return false;
}

void CPicturePager::ItemSelected(int index) {
    PagerState& s = states[this];
    // Re-selecting the same item or an index past the end does nothing; a negative index clears
    // the selection and reports nullptr.
    if (index == s.selected || index >= static_cast<int>(s.items.size())) return;
    s.selected = index;
    s.current = index >= 0 ? s.items[index].row.pictureId : -1;
    s.currentFile = index >= 0 ? s.folder + s.items[index].row.savedName : std::string();
    s.observer->SelectionReported(index >= 0 ? &s.items[index] : nullptr);
}

void CPicturePager::ToggleCheck(int index) {
    PagerState& s = states[this];
    if (index < 0 || index >= static_cast<int>(s.items.size())) return;
    PictureRecord& row = s.items[index].row;
    // Any state other than checked becomes checked; the row is written back and the observer told
    // to redraw the item.
    row.state = row.state == kPictureChecked ? kPictureNormal : kPictureChecked;
    (void)s.base->UpdatePicture(row, nullptr);
    s.observer->ItemChanged(index);
}

void CPicturePager::ShiftCheck(int clicked) {
    ToggleCheck(clicked);
}

void CPicturePager::SetAllChecks(bool checked) {
    PagerState& s = states[this];
    for (size_t i = 0; i < s.items.size(); ++i) {
        // Only items whose checked state differs are toggled, so afterwards each one matches
        // checked.
        if ((s.items[i].row.state == kPictureChecked) != checked) ToggleCheck(static_cast<int>(i));
    }
}

bool CPicturePager::allChecked() const {
    const PagerState& s = states.at(this);
    // An empty page counts as not all checked.
    if (s.items.empty()) return false;
    for (const PageItem& item : s.items) {
        if (item.row.state != kPictureChecked) return false;
    }
    return true;
}

FileOpResult CPicturePager::DeleteCurrent() {
    return {};
}
FileOpResult CPicturePager::MoveCurrent(const std::string&) {
    return {};
}
FileOpResult CPicturePager::CopyCurrent(const std::string&) const {
    return {};
}
void CPicturePager::PictureArriving(int32_t) {}

void CPicturePager::PictureStored(const PictureRecord&, std::shared_ptr<const CThumbBmp>) {}

void CPicturePager::SetThumbnail(int index, int32_t pictureId,
                                 std::shared_ptr<const CThumbBmp> thumbnail) {
    PagerState& s = states[this];
    if (index < 0 || index >= static_cast<int>(s.items.size())) return;
    // A thumbnail whose item now holds another picture, as after a page reload, is dropped rather
    // than shown on the wrong item.
    if (s.items[index].row.pictureId != pictureId) return;
    s.items[index].thumbnail = std::move(thumbnail);
    s.observer->ItemChanged(index);
}

const std::vector<PageItem>& CPicturePager::items() const {
    return states.at(this).items;
}
int CPicturePager::selectedIndex() const {
    return states.at(this).selected;
}
int32_t CPicturePager::currentPictureId() const {
    return states.at(this).current;
}
const std::string& CPicturePager::currentFile() const {
    return states.at(this).currentFile;
}
std::string CPicturePager::statusText() const {
    const PagerState& s = states.at(this);
    // Empty while nothing is selected.
    return s.selected >= 0 ? PictureStatusText(s.items[s.selected].row) : std::string();
}
int32_t CPicturePager::filter() const {
    return states.at(this).filter;
}
PageBarState CPicturePager::pageBar() const {
    const PagerState& s = states.at(this);
    // The first two flags are set past page 1, the last two before the last page.
    return {s.page,
            s.pageCount,
            s.total,
            s.page > 1,
            s.page > 1,
            s.page < s.pageCount,
            s.page < s.pageCount};
}
int CPicturePager::sortKey() const {
    return states.at(this).key;
}
bool CPicturePager::sortAscending() const {
    return states.at(this).ascending;
}
bool CPicturePager::loading() const {
    return false;
}
const std::string& CPicturePager::projectFolder() const {
    return states.at(this).folder;
}
PagerKind CPicturePager::kind() const {
    return states.at(this).kind;
}

namespace {
struct ThumbState {
    CPictureBase* base;
    std::string folder;
    int width, height;
};
std::map<const CPageThumbnails*, ThumbState> thumbStates;
}  // namespace

CPageThumbnails::CPageThumbnails(CPictureBase& base, std::string projectFolder, int boxWidth,
                                 int boxHeight) {
    thumbStates[this] = {&base, std::move(projectFolder), boxWidth, boxHeight};
}

std::shared_ptr<const CThumbBmp> CPageThumbnails::Load(const PictureRecord& row,
                                                       const std::function<bool()>&) {
    // The thumbnail comes from the picture database's LoadThumbnail for the row.
    return thumbStates.at(this).base->LoadThumbnail(row);
}

std::string_view BulkTitle(BulkCommand) {
    return "Searching picture for check...";
}

BulkOutcome RunBulkCommand(CPictureBase&, const std::string&, int32_t, BulkCommand,
                           const std::string&, CRowProgress&) {
    return {};
}

std::string BulkReport(BulkCommand, const BulkOutcome& outcome, const std::string&) {
    // The report counts only outcome.checked.
    return "Checked " + std::to_string(outcome.checked) + " items.";
}

}  // namespace snap
