/*
 * Builds the picture browser: a CPicturePager owns the page's items and page logic, a
 * CPageItemModel shows them in a CXListCtrl, a CPageBar moves between pages, and a CThumbLoader
 * makes thumbnails and hands them back to the pager through SetThumbnail. Connect routes the
 * list's and page bar's signals to the pager. The pager reports each change back through the
 * PagerObserver overrides, which refresh the model, the selection and the header check box, and
 * restart the loader. ApplySettings reads the stored mode, sort and widths at construction, and
 * SaveSettings writes them back.
 */
#include "ui/browser/thumbview.h"

#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/appsession.h"
#include "ui/browser/pagebar.h"
#include "ui/browser/pageitemmodel.h"
#include "ui/browser/thumbloader.h"
#include "ui/browser/xheaderctrl.h"
#include "ui/browser/xlistctrl.h"

namespace snap {
namespace {

// Shown by PageReset when the page has items but the loader is not running.
constexpr const char* kNoLoaderText = "Can't create thread for load thumbnail picture.";

// The margin between a tile's box and the thumbnail built for it, each way.
constexpr int kThumbMargin = 10;

// Any command other than first, previous or next, kLastPage included, maps to PageAction::Last.
PageAction ActionOf(int command) {
    switch (command) {
        case CXListCtrl::kFirstPage:
            return PageAction::First;
        case CXListCtrl::kPreviousPage:
            return PageAction::Previous;
        case CXListCtrl::kNextPage:
            return PageAction::Next;
        default:
            return PageAction::Last;
    }
}

}  // namespace

CThumbView::CThumbView(CAppSession& session, QWidget* parent)
    : CThumbView(session, PagerKind::Pictures, parent) {}

// pager_ gets this view as its observer and must exist before model_, which is built on it.
CThumbView::CThumbView(CAppSession& session, PagerKind kind, QWidget* parent)
    : QWidget(parent),
      session_(session),
      settingsKind_(kind == PagerKind::Search ? PictureViewKind::Search
                                              : PictureViewKind::Pictures),
      pager_(std::make_unique<CPicturePager>(session.project().pictures, kind, session.settings(),
                                             static_cast<PagerObserver&>(*this))),
      model_(new CPageItemModel(*pager_, this)),
      repaintHold_(new QTimer(this)) {
    // Each side is at least kThumbMargin + 1, so the thumbnail size passed to the loader stays at
    // least 1 pixel; a stored width of 0 gives an 11-pixel tile and a 1-pixel thumbnail.
    const QSize tile(std::max(session.settings().thumbWidth, kThumbMargin + 1),
                     std::max(session.settings().thumbHeight, kThumbMargin + 1));
    list_ = new CXListCtrl(*model_, tile);
    pageBar_ = new CPageBar;
    // Each result carries the page index and the picture id it was made for, and both are passed
    // to the pager along with the bitmap.
    loader_ = new CThumbLoader(
        session.project().pictures, tile - QSize(kThumbMargin, kThumbMargin),
        [this](int index, int32_t pictureId, std::shared_ptr<const CThumbBmp> thumbnail) {
            pager_->SetThumbnail(index, pictureId, std::move(thumbnail));
        },
        this);
    // The object name tells the search view and the pictures view apart.
    setObjectName(kind == PagerKind::Search ? QStringLiteral("SearchView")
                                            : QStringLiteral("PicturesView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(list_, 1);
    layout->addWidget(pageBar_);
    // Focusing the view focuses the list inside it.
    setFocusProxy(list_);
    // A single shot, so updates come back once, kRepaintHoldMs after HoldRepaints turned them off.
    repaintHold_->setSingleShot(true);
    connect(repaintHold_, &QTimer::timeout, this, [this] { setUpdatesEnabled(true); });
    // Settings are applied before Connect, so the VisibleRowsChanged of SetDetailMode reaches no
    // loader and the initial sort emits no SortChanged.
    ApplySettings();
    Connect();
}

// Members are destroyed before the QWidget base deletes its children, so without these deletes the
// loader, list and model would still be alive after pager_ is gone.
CThumbView::~CThumbView() {
    // The loader's thread ends, and the list and its model go, before the pager they show.
    delete loader_;
    delete list_;
    delete model_;
}

void CThumbView::ApplySettings() {
    const PictureViewSettings stored = LoadPictureViewSettings(settingsKind_, session_.store());
    list_->SetColumnWidths(stored.columns);
    list_->SetDetailMode(stored.detail != 0);
    sortAscending_ = stored.sortType != 0;
    // A stored key that is not a picture sort key falls back to key 5.
    const int key = IsPictureSortKey(stored.sortColumn) ? stored.sortColumn : 5;
    pager_->Sort(sortAscending_, key);
    list_->header()->ShowSort(key, sortAscending_);
}

// Nonzero values read back as true in ApplySettings, so 1 and 0 are enough here; the save result
// is ignored.
void CThumbView::SaveSettings() {
    PictureViewSettings settings;
    settings.detail = list_->detailMode() ? 1 : 0;
    settings.sortColumn = pager_->sortKey();
    // The direction is the header's; a key without a column is stored ascending.
    settings.sortType = list_->header()->sortColumn() < 0 || pager_->sortAscending() ? 1 : 0;
    settings.columns = list_->columnWidths();
    (void)SavePictureViewSettings(settingsKind_, settings, session_.store());
}

void CThumbView::Connect() {
    // The list emits RowSelected only for selection changes it does not make itself, so SelectRow
    // never echoes back to the pager.
    connect(list_, &CXListCtrl::RowSelected, this, [this](int row) { pager_->ItemSelected(row); });
    // Shift-click goes to ShiftCheck; a plain click or Space toggles one row.
    connect(list_, &CXListCtrl::CheckClicked, this, [this](int row, bool shift) {
        if (shift) {
            pager_->ShiftCheck(row);
        } else {
            pager_->ToggleCheck(row);
        }
    });
    connect(list_, &CXListCtrl::CheckAllRequested, this,
            [this](bool checked) { pager_->SetAllChecks(checked); });
    // The header has already moved its arrow before asking, so only the pager needs to sort here.
    connect(list_, &CXListCtrl::SortRequested, this, [this](bool ascending, int key) {
        pager_->Sort(ascending, key);
        emit SortChanged(key);
    });
    connect(list_, &CXListCtrl::ViewRequested, this,
            [this] { emit CommandRequested(Command::ViewPicture); });
    connect(list_, &CXListCtrl::DeleteRequested, this,
            [this] { emit CommandRequested(Command::DeletePicture); });
    connect(list_, &CXListCtrl::PageRequested, this, &CThumbView::PageCommand);
    connect(list_, &CXListCtrl::ContextMenuRequested, this, &CThumbView::ShowContextMenu);
    // visibleRows gives (-1, -1) when no row is on screen; the loader gets that range as it is.
    connect(list_, &CXListCtrl::VisibleRowsChanged, this, [this] {
        const auto [first, last] = list_->visibleRows();
        loader_->Prioritize(first, last);
    });
    connect(pageBar_, &CPageBar::PageRequested, this, &CThumbView::PageCommand);
    // After a typed page number, focus goes back from the page bar to the list.
    connect(pageBar_, &CPageBar::TypedPage, this, [this](qint64 page) {
        pager_->GoToTypedPage(page);
        list_->setFocus();
    });
}

// The pager's result for the page load is not used.
void CThumbView::PageCommand(int command) {
    (void)pager_->LoadPage(ActionOf(command));
}

// The pager and loader both take the new project's folder, then the page is sorted again by the
// pager's existing key and direction.
void CThumbView::ProjectReplaced() {
    pager_->Reset(session_.project().folder());
    loader_->SetProjectFolder(session_.project().folder());
    pager_->Sort(pager_->sortAscending(), pager_->sortKey());
}

void CThumbView::SelectTask(bool force, int taskId) {
    pager_->SelectTask(force, taskId);
}

void CThumbView::Reselect() {
    pager_->Reselect();
}

void CThumbView::ShowPicture(int32_t pictureId) {
    pager_->ShowPicture(pictureId);
}

void CThumbView::SetDetailMode(bool detail) {
    list_->SetDetailMode(detail);
}

bool CThumbView::detailMode() const {
    return list_->detailMode();
}

// Menu sorts are always ascending. ShowSort only moves the arrow and does not emit SortRequested,
// so the pager sorts once.
void CThumbView::SortByCommand(int key) {
    pager_->Sort(true, key);
    list_->header()->ShowSort(key, true);
    emit SortChanged(key);
}

int CThumbView::sortKey() const {
    return pager_->sortKey();
}

// Both a picture id and a selected index must be nonnegative.
bool CThumbView::hasCurrentPicture() const {
    return pager_->currentPictureId() >= 0 && pager_->selectedIndex() >= 0;
}

bool CThumbView::currentPictureChecked() const {
    // The index is checked against the item count before it is used, so -1 or a stale index gives
    // false.
    const int index = pager_->selectedIndex();
    return index >= 0 && index < static_cast<int>(pager_->items().size()) &&
           pager_->items()[static_cast<size_t>(index)].row.state == kPictureChecked;
}

void CThumbView::ToggleCurrentCheck() {
    if (pager_->selectedIndex() >= 0) pager_->ToggleCheck(pager_->selectedIndex());
}

void CThumbView::PictureArriving(int32_t taskId) {
    pager_->PictureArriving(taskId);
}

// Repaints are held before the pager stores the picture, so the redraw that storing triggers falls
// inside the hold.
void CThumbView::PictureStored(const PictureRecord& row,
                               std::shared_ptr<const CThumbBmp> thumbnail) {
    HoldRepaints();
    pager_->PictureStored(row, std::move(thumbnail));
}

void CThumbView::HoldRepaints() {
    // A crawl hands pictures over many times a second, and every worker waits while one is
    // stored. Repainting the page after each would keep the window thread busy between the
    // hand-overs, so the view is repainted at most once per hold instead.
    if (repaintHold_->isActive()) return;
    setUpdatesEnabled(false);
    repaintHold_->start(kRepaintHoldMs);
}

// Entries with a null text become separators, and their command is never used. The three wallpaper
// entries share one submenu title.
std::vector<CThumbView::MenuEntry> CThumbView::ContextMenuEntries() const {
    return {
        {"&View\tEnter", Command::ViewPicture},
        {"Chec&k\tSpace", Command::CheckPicture},
        {"Delete\tDel", Command::DeletePicture},
        {nullptr, Command::ViewPicture},
        {"&Copy to", Command::CopyPictureTo},
        {"&Move to", Command::MovePictureTo},
        {nullptr, Command::ViewPicture},
        {"Shell &open", Command::ShellOpen},
        {"Shell &edit", Command::ShellEdit},
        {"&Centered", Command::WallpaperCentered, "&Wallpaper"},
        {"&Tiled", Command::WallpaperTiled, "&Wallpaper"},
        {"&Restore", Command::WallpaperRestore, "&Wallpaper"},
        {nullptr, Command::ViewPicture},
        {"&Properties", Command::PictureProperties},
    };
}

void CThumbView::ShowContextMenu(const QPoint& globalPos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PictureContextMenu"));
    // Only one submenu pointer is kept, so every entry that names any submenu goes into the first
    // submenu made, titled by the first such entry.
    QMenu* submenu = nullptr;
    for (const MenuEntry& entry : ContextMenuEntries()) {
        if (!entry.text) {
            menu.addSeparator();
            continue;
        }
        QMenu* into = &menu;
        if (entry.submenu) {
            if (!submenu) submenu = menu.addMenu(QString::fromLatin1(entry.submenu));
            into = submenu;
        }
        QAction* action = into->addAction(QString::fromLatin1(entry.text));
        // With no commandAvailable set, every entry is enabled.
        action->setEnabled(!commandAvailable || commandAvailable(entry.command));
        // The command is copied so each action's lambda keeps its own value after the loop moves
        // on.
        const Command command = entry.command;
        connect(action, &QAction::triggered, this,
                [this, command] { emit CommandRequested(command); });
    }
    // The submenu is enabled only when at least one of its actions is.
    if (submenu) {
        submenu->setEnabled(false);
        for (QAction* action : submenu->actions())
            submenu->setEnabled(submenu->isEnabled() || action->isEnabled());
    }
    // exec runs until the menu closes; a chosen action emits CommandRequested during it, and the
    // menu is destroyed on return.
    menu.exec(globalPos);
}

// Does nothing while the loader is not running. Otherwise it queues every page item that still
// lacks a thumbnail, with its current index, and passes the visible range as Prioritize does.
void CThumbView::RestartLoader() {
    if (!loader_->running()) return;
    std::vector<CThumbLoader::Job> jobs;
    const std::vector<PageItem>& items = pager_->items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].thumbnail) jobs.push_back({static_cast<int>(i), items[i].row});
    }
    const auto [first, last] = list_->visibleRows();
    loader_->Start(std::move(jobs), first, last);
}

void CThumbView::UpdateHeaderCheck() {
    list_->header()->SetChecked(pager_->allChecked());
}

// Builds a fresh holder each time. The bitmap and source size are copied only when a thumbnail
// exists, so before that the holder carries just the two names.
std::shared_ptr<const CThumbBmp> CThumbView::HolderOf(const PageItem& item) const {
    auto holder = std::make_shared<CThumbBmp>();
    if (item.thumbnail) {
        holder->bitmap = item.thumbnail->bitmap;
        holder->sourceWidth = item.thumbnail->sourceWidth;
        holder->sourceHeight = item.thumbnail->sourceHeight;
    }
    // strnlen bounded by the array size means a name filling its whole fixed array is read to the
    // array's end and no further.
    holder->sourcePath.assign(item.row.savedName,
                              strnlen(item.row.savedName, sizeof item.row.savedName));
    holder->fileName.assign(item.row.fileName,
                            strnlen(item.row.fileName, sizeof item.row.fileName));
    return holder;
}

// The loader's pending work is dropped before the pager changes page.
void CThumbView::PageChanging() {
    loader_->Clear();
}

// Painting is off and the list's signals are blocked while the model is rebuilt. The pager's
// selection is then restored and the loader restarted.
void CThumbView::PageReset() {
    list_->setUpdatesEnabled(false);
    {
        // The list's own selection changes while its rows are replaced are not the user's.
        const QSignalBlocker quiet(list_);
        model_->Reset();
    }
    list_->SelectRow(pager_->selectedIndex());
    list_->setUpdatesEnabled(true);
    UpdateHeaderCheck();
    // RestartLoader below also returns early in this case, so a non-running loader leaves the page
    // without thumbnails.
    if (!loader_->running() && !pager_->items().empty()) {
        session_.dialogs().ShowMessage(kNoLoaderText);
    }
    RestartLoader();
    list_->setFocus();
}

// Insertion shifts the indices after it, so the loader's queue is rebuilt with fresh indices.
void CThumbView::ItemInserted(int index) {
    {
        const QSignalBlocker quiet(list_);
        model_->Inserted(index);
    }
    list_->SelectRow(pager_->selectedIndex());
    UpdateHeaderCheck();
    RestartLoader();
}

// Removal shifts the indices after it, so the loader's queue is rebuilt with fresh indices.
void CThumbView::ItemRemoved(int index) {
    {
        const QSignalBlocker quiet(list_);
        model_->Removed(index);
    }
    list_->SelectRow(pager_->selectedIndex());
    UpdateHeaderCheck();
    RestartLoader();
}

// A change to the selected item that brings a thumbnail is also reported as the current thumbnail.
void CThumbView::ItemChanged(int index) {
    model_->Changed(index);
    UpdateHeaderCheck();
    if (index == pager_->selectedIndex()) {
        const PageItem& item = pager_->items()[static_cast<size_t>(index)];
        if (item.thumbnail) emit CurrentThumbnailArrived(HolderOf(item));
    }
}

void CThumbView::SelectionMoved(int index) {
    list_->SelectRow(index);
}

// A null item gives a null holder; the status text always comes from the pager.
void CThumbView::SelectionReported(const PageItem* item) {
    emit CurrentPictureChanged(item ? HolderOf(*item) : nullptr,
                               QString::fromStdString(pager_->statusText()));
}

void CThumbView::PageBarChanged() {
    pageBar_->Show(pager_->pageBar());
}

}  // namespace snap
