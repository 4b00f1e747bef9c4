#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "picture/thumbnail.h"
#include "records/appsettings.h"
#include "records/picturerecord.h"
#include "store/picturebase.h"
#include "store/picturefiles.h"

namespace snap {

// What LoadPage does: the numbers are the picture views' page actions.
enum class PageAction : int {
    Next = 0,
    Previous = 1,
    First = 2,
    Last = 3,
    GoTo = 4,
    StartEmptyLast = 5,  // an empty page after the last one, for a new picture
};

// Which row list a pager pages through: the project's pictures (CPictureBase::rows) or the
// search results (CPictureBase::searchResults), whose view differs in a few rules.
enum class PagerKind { Pictures, Search };

// One item of the page as the list shows it.
struct PageItem {
    PictureRecord row;  // the page's copy of the row; its state follows check changes
    // The thumbnail once the loader has it; null until then (the list draws the built-in
    // picture of the row's type, PictureTypeSubstitute, in its place).
    std::shared_ptr<const CThumbBmp> thumbnail;
    std::string infoText;  // the tool tip
};

// The page bar's figures and which of its four buttons work.
struct PageBarState {
    int32_t page = 1;
    int32_t pageCount = 1;
    int32_t total = 0;
    bool first = false;
    bool previous = false;
    bool next = false;
    bool last = false;
};

// What the pager tells the list and the window around it, on the window thread, in the order
// things happen. Every call comes after the pager's own state is up to date.
class PagerObserver {
public:
    virtual ~PagerObserver() = default;
    // The page is about to change: the thumbnail loader stops; results it still delivers for
    // the old page are refused by SetThumbnail.
    virtual void PageChanging() {}
    // The items were replaced (a page load, an emptied view): redraw all; start the loader.
    virtual void PageReset() {}
    virtual void ItemInserted(int /*index*/) {}  // one item added (a new picture, a refill)
    virtual void ItemRemoved(int /*index*/) {}
    virtual void ItemChanged(int /*index*/) {}  // check state, thumbnail
    // The pager selected an item (-1: none): the list shows it selected and focused.
    virtual void SelectionMoved(int /*index*/) {}
    // The current picture was reported: item is the selected one (status text and preview
    // from it), or null when the preview empties.
    virtual void SelectionReported(const PageItem* /*item*/) {}
    virtual void PageBarChanged() {}
};

// The page logic of one picture view, without any window: which rows a page shows, the page
// bar, the selection and the current picture, check marks, new pictures of a crawl, sorting,
// stepping through pictures, and delete, move and copy of the selected picture with the refill
// of the page. The list widget only draws what the pager holds and forwards the user's
// actions to it.
//
// Threads: the window thread only. The thumbnail loader runs elsewhere and hands its results
// in through SetThumbnail on the window thread.
class CPicturePager {
public:
    // settings is read when it is used (per page count once, here; auto-select and repeat at
    // each use) and must outlive the pager.
    CPicturePager(CPictureBase& base, PagerKind kind, const AppSettings& settings,
                  PagerObserver& observer);

    // A project was opened (or closed): the view empties, the filter becomes "no task
    // selected yet" (-1), the preview empties. projectFolder ends in the path separator.
    void Reset(const std::string& projectFolder);

    // The page actions; true when a page was loaded.
    bool LoadPage(PageAction action, int32_t page = 0);
    // The page number box: 0 or less shows page 1, a number above the page count the last.
    void GoToTypedPage(int64_t page);
    // Shows the pictures of a task (0: every task); nothing when taskId is the filter already
    // and force is false.
    void SelectTask(bool force, int32_t taskId);
    // Stable sort by key (1..11) in the direction; the selected picture stays selected.
    void Sort(bool ascending, int key);
    // Selects the current picture again and reports it; with the database's reload request
    // set, reloads the page that holds it first.
    void Reselect();
    // Shows the page holding the picture and selects it; a negative id is ignored.
    void ShowPicture(int32_t pictureId);
    // The next and previous picture across pages; wrap applies only with the repeat setting.
    // False when nothing changed.
    bool SelectNext(bool wrap);
    bool SelectPrevious(bool wrap);

    // The list reports the user's selection (ignored while loading and for the index last
    // reported); -1 for none.
    void ItemSelected(int index);
    // Check marks: one item, the items from the selected one to clicked (either order) set to
    // the opposite of clicked's state, or every item of the page (the header's box). Each
    // changed row is written at once.
    void ToggleCheck(int index);
    void ShiftCheck(int clicked);
    void SetAllChecks(bool checked);
    // True when the page has items and every one is checked.
    [[nodiscard]] bool allChecked() const;

    // The selected picture's file operations. Delete and move remove the item and refill the
    // page from the next one; a failure changes nothing and is returned.
    [[nodiscard]] FileOpResult DeleteCurrent();
    [[nodiscard]] FileOpResult MoveCurrent(const std::string& target);
    [[nodiscard]] FileOpResult CopyCurrent(const std::string& target) const;

    // A crawl saved a picture of the task: called before it is added to the database (with
    // auto-select on, the view goes to the last page first) ...
    void PictureArriving(int32_t taskId);
    // ... and after, with the row as stored and the crawl's thumbnail.
    void PictureStored(const PictureRecord& row, std::shared_ptr<const CThumbBmp> thumbnail);

    // The loader's thumbnail for an item; ignored unless the item at index still shows
    // pictureId.
    void SetThumbnail(int index, int32_t pictureId, std::shared_ptr<const CThumbBmp> thumbnail);

    [[nodiscard]] const std::vector<PageItem>& items() const;
    [[nodiscard]] int selectedIndex() const;
    [[nodiscard]] int32_t currentPictureId() const;        // -1 when none
    [[nodiscard]] const std::string& currentFile() const;  // project folder + saved name
    [[nodiscard]] std::string statusText() const;  // of the current picture; empty when none
    [[nodiscard]] int32_t filter() const;          // -1 until a task was selected
    [[nodiscard]] PageBarState pageBar() const;
    [[nodiscard]] int sortKey() const;
    [[nodiscard]] bool sortAscending() const;
    [[nodiscard]] bool loading() const;
    [[nodiscard]] const std::string& projectFolder() const;
    [[nodiscard]] PagerKind kind() const;

private:
    // Which item a page load selects when no picture id picks one: the rule of the view, or
    // the last item (stepping back onto the previous page).
    enum class Pick { ByRule, Last };

    [[nodiscard]] CPictureList& list() const;
    // Counts the rows under the filter (bringing the list's order up to date) and the pages.
    void Recount();
    // The page load; pickId, when on the page, is the item selected.
    bool Load(PageAction action, int32_t page, int32_t pickId = -1, Pick pick = Pick::ByRule);
    [[nodiscard]] int32_t TargetPage(PageAction action, int32_t page) const;
    [[nodiscard]] int SelectionAfterLoad(PageAction action, int32_t pickId, Pick pick) const;
    [[nodiscard]] PageItem MakeItem(const PictureRecord& row, bool addedAlone,
                                    std::shared_ptr<const CThumbBmp> thumbnail) const;
    [[nodiscard]] int IndexOf(int32_t pictureId) const;
    // Shows index selected (the list's echo is ignored) and reports it; -1 selects nothing.
    void Select(int index);
    void Report(int index);
    // No current picture: the preview empties.
    void ClearCurrent();
    void SetCheck(int index, bool checked);
    // After the selected item's picture was deleted or moved away: the item goes, the page is
    // refilled from the next one and the item in its place is selected.
    void RemoveAndRefill(int index);
    [[nodiscard]] FileOpResult NoSelection() const;

    CPictureBase& base_;
    const PagerKind kind_;
    const AppSettings& settings_;
    PagerObserver& observer_;
    const int32_t perPage_;
    std::string projectFolder_;
    std::vector<PageItem> items_;
    int32_t filter_ = -1;
    int32_t page_ = 1;
    int32_t pageCount_ = 1;
    int32_t total_ = 0;
    int selected_ = -1;
    int lastReported_ = -1;
    int32_t currentId_ = -1;
    std::string currentFile_;
    std::optional<PictureRecord> currentRow_;
    int sortKey_;
    bool sortAscending_;
    bool loading_ = false;
};

}  // namespace snap
