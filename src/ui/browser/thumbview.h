#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "records/uisettings.h"
#include "store/picturepager.h"
#include "ui/commands.h"

class QMenu;

namespace snap {

class CAppSession;
class CPageBar;
class CPageItemModel;
class CThumbLoader;
class CXListCtrl;

// The "Pictures" tab: the pictures of the selected task, one page at a time, as thumbnail
// tiles or detail rows, with the page bar along the bottom. The page logic is the pager's;
// this view draws what it holds, forwards the user's clicks and keys to it, runs the
// thumbnail loader for each page and reports the current picture.
//
// Threads: the user-interface thread (the loader thread hands its results back here).
class CThumbView : public QWidget, protected PagerObserver {
    Q_OBJECT
public:
    explicit CThumbView(CAppSession& session, QWidget* parent = nullptr);
    ~CThumbView() override;

    [[nodiscard]] CPicturePager& pager() { return *pager_; }
    [[nodiscard]] const CPicturePager& pager() const { return *pager_; }
    [[nodiscard]] CXListCtrl* list() const { return list_; }
    [[nodiscard]] CPageBar* pageBar() const { return pageBar_; }
    [[nodiscard]] CThumbLoader& loader() { return *loader_; }

    // The project was replaced: the view empties and waits for a task selection.
    void ProjectReplaced();
    void SelectTask(bool force, int taskId);
    void Reselect();
    void ShowPicture(int32_t pictureId);

    // Thumbnails (false) or detail rows (true), without reloading.
    void SetDetailMode(bool detail);
    [[nodiscard]] bool detailMode() const;
    // A sort command of the menu: ascending by key (1 to 11).
    void SortByCommand(int key);
    [[nodiscard]] int sortKey() const;

    // The selected picture: whether there is one, and its check mark.
    [[nodiscard]] bool hasCurrentPicture() const;
    [[nodiscard]] bool currentPictureChecked() const;
    void ToggleCurrentCheck();

    // A picture of the crawl: announced before it is stored, then stored.
    void PictureArriving(int32_t taskId);
    void PictureStored(const PictureRecord& row, std::shared_ptr<const CThumbBmp> thumbnail);

    // Writes the mode, the sort and the column widths (when the program closes).
    void SaveSettings();

    // Whether a command of the context menu can be chosen now; set by the main window.
    std::function<bool(Command)> commandAvailable;

signals:
    // The current picture changed: a holder with the picture's thumbnail (empty until the
    // loader has it), its saved name and file name, or null when the view has none. The
    // status text is the one for the status bar. The view's current file and picture id are
    // already set when this is emitted.
    void CurrentPictureChanged(std::shared_ptr<const snap::CThumbBmp> holder,
                               const QString& statusText);
    // The loader delivered the thumbnail of the current picture.
    void CurrentThumbnailArrived(std::shared_ptr<const snap::CThumbBmp> holder);
    // A command for the main window: the context menu, Enter, the Delete key.
    void CommandRequested(snap::Command command);
    // The sort changed (a header click or a command).
    void SortChanged(int key);

protected:
    CThumbView(CAppSession& session, PagerKind kind, QWidget* parent);
    // The context menu's entries: (text, command) pairs; a null text is a separator.
    struct MenuEntry {
        const char* text;
        Command command;
        const char* submenu = nullptr;  // the entry goes into the submenu of that title
    };
    [[nodiscard]] virtual std::vector<MenuEntry> ContextMenuEntries() const;

    void PageChanging() override;
    void PageReset() override;
    void ItemInserted(int index) override;
    void ItemRemoved(int index) override;
    void ItemChanged(int index) override;
    void SelectionMoved(int index) override;
    void SelectionReported(const PageItem* item) override;
    void PageBarChanged() override;

private:
    void Connect();
    void ApplySettings();
    void RestartLoader();
    void PageCommand(int command);
    void ShowContextMenu(const QPoint& globalPos);
    void UpdateHeaderCheck();
    [[nodiscard]] std::shared_ptr<const CThumbBmp> HolderOf(const PageItem& item) const;
    // Holds the view's repainting for kRepaintHoldMs; see PictureStored.
    void HoldRepaints();

    CAppSession& session_;
    const PictureViewKind settingsKind_;
    std::unique_ptr<CPicturePager> pager_;
    CPageItemModel* model_;
    CXListCtrl* list_;
    CPageBar* pageBar_;
    CThumbLoader* loader_;
    bool sortAscending_ = true;
    QTimer* repaintHold_;
    static constexpr int kRepaintHoldMs = 100;
};

}  // namespace snap
