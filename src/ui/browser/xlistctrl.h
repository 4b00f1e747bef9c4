#pragma once

#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <utility>

#include "records/uisettings.h"
#include "ui/browser/listdelegates.h"

class QLabel;
class QListView;
class QStackedLayout;
class QTreeView;

namespace snap {

class CPageItemModel;
class CXHeaderCtrl;

// The picture list of a picture view: thumbnail tiles or detail rows over the page model,
// with check boxes, the referrer link under the name, tool tips with the info text and the
// empty-view text. It turns the user's clicks and keys into signals for its view and never
// changes the page itself.
//
// Threads: the user-interface thread.
class CXListCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kEmptyText = "There are no items to show in this view.";
    // The page commands of Ctrl+Home, Ctrl+Page Up, Ctrl+Page Down and Ctrl+End.
    static constexpr int kFirstPage = 1076;
    static constexpr int kPreviousPage = 1068;
    static constexpr int kNextPage = 1069;
    static constexpr int kLastPage = 1070;
    // Tool tip: shown after this delay, at most this wide.
    static constexpr int kTipDelayMs = 800;
    static constexpr int kTipWidth = 200;

    CXListCtrl(CPageItemModel& model, QSize tileSize, QWidget* parent = nullptr);

    void SetDetailMode(bool detail);
    [[nodiscard]] bool detailMode() const { return detail_; }
    // The list of the current mode (it has the focus and the selection).
    [[nodiscard]] QAbstractItemView* currentView() const;
    [[nodiscard]] QListView* tileView() const { return tiles_; }
    [[nodiscard]] QTreeView* detailView() const { return details_; }
    [[nodiscard]] CXHeaderCtrl* header() const { return header_; }

    void SetColumnWidths(const DetailColumnWidths& widths);
    [[nodiscard]] DetailColumnWidths columnWidths() const;

    // Selects and focuses a row (-1: none) without reporting it back.
    void SelectRow(int row);
    [[nodiscard]] int selectedRow() const;
    // The rows on screen, first and last; (-1, -1) when none.
    [[nodiscard]] std::pair<int, int> visibleRows() const;

    // Opens a referrer link; the default opens it in the desktop's web browser. Only http and
    // https addresses reach it.
    std::function<void(const QUrl&)> openLink;

    // The shown tool tip (for tests): null when none.
    [[nodiscard]] QLabel* infoTip() const { return tip_; }

signals:
    void RowSelected(int row);  // the user moved the selection
    void CheckClicked(int row, bool shift);
    void CheckAllRequested(bool checked);
    void SortRequested(bool ascending, int key);
    void ViewRequested();    // Enter or a double click: show the picture full screen
    void DeleteRequested();  // the Delete key
    void PageRequested(int command);
    void ContextMenuRequested(const QPoint& globalPos);
    void VisibleRowsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool KeyPressed(QKeyEvent* event);
    bool MousePressed(QAbstractItemView* view, QMouseEvent* event);
    void MouseMoved(QAbstractItemView* view, const QPoint& pos);
    [[nodiscard]] bool OverLink(QAbstractItemView* view, const QPoint& pos, QString* link) const;
    [[nodiscard]] bool OverCheckBox(QAbstractItemView* view, const QPoint& pos) const;
    void ShowTip();
    void HideTip();

    CPageItemModel& model_;
    CTileDelegate* tileDelegate_;
    QStackedLayout* stack_;
    QListView* tiles_;
    QTreeView* details_;
    CXHeaderCtrl* header_;
    bool detail_ = false;
    QTimer tipTimer_;
    QLabel* tip_ = nullptr;
    int tipRow_ = -1;
    QPoint tipPos_;
};

}  // namespace snap
