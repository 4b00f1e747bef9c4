/*
 * Shows one CPageItemModel in two stacked views, an icon-mode list for tiles and a tree for detail
 * rows, sharing a single selection model so the selected row survives a mode switch. An event
 * filter on both views and their viewports turns keys and clicks into the control's own signals:
 * viewing, checking, deleting, paging, the context menu and link opening. Mouse moves drive a
 * delayed info tip. SelectRow blocks the control's signals, so only user selections are reported
 * through RowSelected.
 */
#include "ui/browser/xlistctrl.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTreeView>

#include "ui/browser/pageitemmodel.h"
#include "ui/browser/xheaderctrl.h"

namespace snap {
namespace {

// Paints the empty-view text over an empty list, 10 pixels below its top.
void PaintEmptyText(QAbstractItemView* view) {
    // Painting happens only when there is no model or it has no rows.
    if (view->model() && view->model()->rowCount() > 0) return;
    QPainter painter(view->viewport());
    const QString text = QString::fromLatin1(CXListCtrl::kEmptyText);
    const QFontMetrics metrics(view->font());
    // The box pads the text by 16 pixels across and 6 down, and is centred horizontally.
    QRect rect(0, 0, metrics.horizontalAdvance(text) + 16, metrics.height() + 6);
    rect.moveTo((view->viewport()->width() - rect.width()) / 2, 10);
    painter.fillRect(rect, view->palette().color(QPalette::Base));
    painter.setPen(view->palette().color(QPalette::Text));
    painter.drawText(rect, Qt::AlignCenter, text);
}

class CTileListView : public QListView {
public:
    using QListView::QListView;

protected:
    void paintEvent(QPaintEvent* event) override {
        // The view paints first, so the empty text lies over its background.
        QListView::paintEvent(event);
        PaintEmptyText(this);
    }
};

class CDetailTreeView : public QTreeView {
public:
    using QTreeView::QTreeView;

protected:
    void paintEvent(QPaintEvent* event) override {
        QTreeView::paintEvent(event);
        PaintEmptyText(this);
    }
};

// Only valid http or https addresses count, with the scheme compared in any case.
bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

}  // namespace

CXListCtrl::CXListCtrl(CPageItemModel& model, QSize tileSize, QWidget* parent)
    : QWidget(parent),
      model_(model),
      tileDelegate_(new CTileDelegate(TileGeometry{tileSize}, this)),
      stack_(new QStackedLayout(this)),
      tiles_(new CTileListView),
      details_(new CDetailTreeView),
      header_(new CXHeaderCtrl) {
    // Links open in the system handler by default; callers may replace openLink.
    openLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    // Both views' background and base take the button colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));

    tiles_->setObjectName(QStringLiteral("PictureTiles"));
    tiles_->setViewMode(QListView::IconMode);
    tiles_->setMovement(QListView::Static);
    tiles_->setResizeMode(QListView::Adjust);
    tiles_->setUniformItemSizes(true);
    tiles_->setGridSize(tileDelegate_->geometry().grid());
    tiles_->setItemDelegate(tileDelegate_);
    tiles_->setModel(&model_);
    tiles_->setWordWrap(false);

    details_->setObjectName(QStringLiteral("PictureDetails"));
    details_->setHeader(header_);
    details_->setModel(&model_);
    // Sharing the tiles' selection model keeps one selection across both views.
    details_->setSelectionModel(tiles_->selectionModel());
    details_->setItemDelegate(new CDetailDelegate(this));
    details_->setRootIsDecorated(false);
    details_->setUniformRowHeights(true);
    details_->setAllColumnsShowFocus(true);
    details_->setItemsExpandable(false);
    header_->setStretchLastSection(false);
    header_->setSectionsClickable(true);  // the tree view resets it
    header_->setSectionsMovable(false);

    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(tiles_), static_cast<QAbstractItemView*>(details_)}) {
        view->setPalette(pal);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setMouseTracking(true);
        // Qt's context menu is off, so right presses reach MousePressed, which emits
        // ContextMenuRequested.
        view->setContextMenuPolicy(Qt::NoContextMenu);
        // The view gets key events and the viewport gets mouse events, so both are filtered.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        // Scrolling changes which rows are visible.
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &CXListCtrl::VisibleRowsChanged);
        stack_->addWidget(view);
    }
    // Only the shared model is connected, so either view's selection change is reported once.
    connect(tiles_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (signalsBlocked()) return;
                emit RowSelected(current.isValid() ? current.row() : -1);
            });
    connect(header_, &CXHeaderCtrl::SortRequested, this, &CXListCtrl::SortRequested);
    connect(header_, &CXHeaderCtrl::CheckAllRequested, this, &CXListCtrl::CheckAllRequested);

    tipTimer_.setSingleShot(true);
    tipTimer_.setInterval(kTipDelayMs);
    connect(&tipTimer_, &QTimer::timeout, this, &CXListCtrl::ShowTip);
    stack_->setCurrentWidget(tiles_);
    setFocusProxy(tiles_);
}

// Switches the stacked view and focus proxy, then scrolls to the current row. It emits
// VisibleRowsChanged because tiles and rows show different ranges.
void CXListCtrl::SetDetailMode(bool detail) {
    detail_ = detail;
    HideTip();
    const bool focused = currentView()->hasFocus();
    QAbstractItemView* view = currentView();
    stack_->setCurrentWidget(view);
    setFocusProxy(view);
    if (focused) view->setFocus();
    if (view->currentIndex().isValid()) view->scrollTo(view->currentIndex());
    emit VisibleRowsChanged();
}

QAbstractItemView* CXListCtrl::currentView() const {
    return detail_ ? static_cast<QAbstractItemView*>(details_)
                   : static_cast<QAbstractItemView*>(tiles_);
}

void CXListCtrl::SetColumnWidths(const DetailColumnWidths& w) {
    // The array order must match the column indices, since the loops index it by column and
    // columnWidths reads the sections back in the same order.
    int widths[] = {w.check, w.name, w.size, w.type, w.created, w.downloaded, w.notes};
    // The stored widths suit a narrow font; a time column is widened until its text fits.
    const int timeWidth =
        QFontMetrics(details_->font()).horizontalAdvance(QStringLiteral("0000-00-00 00:00")) + 10;
    for (const int column : {CPageItemModel::CreatedColumn, CPageItemModel::DownloadedColumn}) {
        // Only shown columns are widened; a width of 0 stays 0. Example: a stored 80 with a
        // 110-pixel time text becomes 120. Negative widths are then clamped to 0.
        if (widths[column] > 0) widths[column] = std::max(widths[column], timeWidth);
    }
    for (int column = 0; column < CPageItemModel::ColumnCount; ++column) {
        details_->setColumnWidth(column, std::max(widths[column], 0));
    }
}

DetailColumnWidths CXListCtrl::columnWidths() const {
    DetailColumnWidths w;
    w.check = header_->sectionSize(0);
    w.name = header_->sectionSize(1);
    w.size = header_->sectionSize(2);
    w.type = header_->sectionSize(3);
    w.created = header_->sectionSize(4);
    w.downloaded = header_->sectionSize(5);
    w.notes = header_->sectionSize(6);
    return w;
}

void CXListCtrl::SelectRow(int row) {
    // The blocked signals silence RowSelected for this change. A row of -1 or beyond the model
    // clears the selection.
    const QSignalBlocker blocker(this);
    QItemSelectionModel* selection = tiles_->selectionModel();
    if (row < 0 || row >= model_.rowCount()) {
        selection->clear();
        return;
    }
    const QModelIndex index = model_.index(row, 0);
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    currentView()->scrollTo(index);
}

int CXListCtrl::selectedRow() const {
    const QModelIndexList rows = tiles_->selectionModel()->selectedRows();
    // The first selected row of the shared selection, or -1 when none.
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Scans rows in order and stops at the first row off screen after a visible run, so it expects the
// visible rows to be contiguous. It gives (-1, -1) when none intersect the viewport.
std::pair<int, int> CXListCtrl::visibleRows() const {
    QAbstractItemView* view = currentView();
    const QRect area = view->viewport()->rect();
    int first = -1;
    int last = -1;
    for (int row = 0; row < model_.rowCount(); ++row) {
        if (view->visualRect(model_.index(row, 0)).intersects(area)) {
            if (first < 0) first = row;
            last = row;
        } else if (first >= 0) {
            break;
        }
    }
    return {first, last};
}

// Only events of the two views or their viewports are handled; everything else goes to the default
// filter.
bool CXListCtrl::eventFilter(QObject* watched, QEvent* event) {
    QAbstractItemView* view = nullptr;
    for (QAbstractItemView* candidate :
         {static_cast<QAbstractItemView*>(tiles_), static_cast<QAbstractItemView*>(details_)}) {
        if (watched == candidate || watched == candidate->viewport()) view = candidate;
    }
    if (!view) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress:
            if (watched == view) return KeyPressed(static_cast<QKeyEvent*>(event));
            break;
        case QEvent::MouseButtonPress:
            if (watched == view->viewport()) {
                return MousePressed(view, static_cast<QMouseEvent*>(event));
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == view->viewport()) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::LeftButton &&
                    view->indexAt(mouse->position().toPoint()).isValid() &&
                    !OverCheckBox(view, mouse->position().toPoint())) {
                    emit ViewRequested();
                }
                // A double-click on the viewport is always consumed; it asks for viewing only with
                // the left button on an item and outside its check box.
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (watched == view->viewport()) {
                MouseMoved(view, static_cast<QMouseEvent*>(event)->position().toPoint());
            }
            break;
        case QEvent::Leave:
        case QEvent::Wheel:
            HideTip();
            break;
        case QEvent::ToolTip:
            return true;  // the info tip is shown by the list itself
        case QEvent::Resize:
        case QEvent::Show:
            emit VisibleRowsChanged();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// Enter, Space, Delete and Ctrl with PageUp, PageDown, Home or End are handled here.
bool CXListCtrl::KeyPressed(QKeyEvent* event) {
    HideTip();
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    const bool handled = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space ||
                         key == Qt::Key_Delete ||
                         (control && (key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                                      key == Qt::Key_Home || key == Qt::Key_End));
    if (!handled) {
        // Typed characters do not search the list by their first letter.
        return !event->text().isEmpty() && event->text().at(0).isPrint();
    }
    if (event->isAutoRepeat()) return true;  // the first press only
    const int row = selectedRow();
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter and Space need a selected row; Delete is emitted even without one.
            if (row >= 0) emit ViewRequested();
            break;
        case Qt::Key_Space:
            if (row >= 0) emit CheckClicked(row, false);
            break;
        case Qt::Key_Delete:
            emit DeleteRequested();
            break;
        case Qt::Key_PageUp:
            emit PageRequested(kPreviousPage);
            break;
        case Qt::Key_PageDown:
            emit PageRequested(kNextPage);
            break;
        case Qt::Key_Home:
            emit PageRequested(kFirstPage);
            break;
        case Qt::Key_End:
            emit PageRequested(kLastPage);
            break;
        default:
            break;
    }
    return true;
}

// Links exist only in the detail view's name column, and only inside the text's link rectangle.
bool CXListCtrl::OverLink(QAbstractItemView* view, const QPoint& pos, QString* link) const {
    if (view != details_) return false;
    const QModelIndex index = view->indexAt(pos);
    if (!index.isValid() || index.column() != CPageItemModel::NameColumn) return false;
    const QString text = index.data(CPageItemModel::LinkRole).toString();
    if (text.isEmpty()) return false;
    const QRect rect =
        CDetailDelegate::LinkRect(view->visualRect(index), text, QFontMetrics(view->font()));
    if (!rect.contains(pos)) return false;
    if (link) *link = text;
    return true;
}

bool CXListCtrl::OverCheckBox(QAbstractItemView* view, const QPoint& pos) const {
    const QModelIndex index = view->indexAt(pos);
    if (!index.isValid()) return false;
    // In the detail view the whole check column counts; on tiles only the tile's check rectangle
    // does.
    if (view == details_) return index.column() == CPageItemModel::CheckColumn;
    return tileDelegate_->geometry().CheckRect(view->visualRect(index)).contains(pos);
}

bool CXListCtrl::MousePressed(QAbstractItemView* view, QMouseEvent* event) {
    HideTip();
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = view->indexAt(pos);
    // A right press first selects the row under the cursor through the unblocked selection model,
    // so RowSelected fires before the menu is asked for.
    if (event->button() == Qt::RightButton) {
        if (index.isValid()) {
            view->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        view->setFocus(Qt::MouseFocusReason);
        emit ContextMenuRequested(event->globalPosition().toPoint());
        return true;
    }
    if (event->button() != Qt::LeftButton) return false;
    QString link;
    // A press on a link is consumed even when the address is not a web address.
    if (OverLink(view, pos, &link)) {
        const QUrl url(link, QUrl::TolerantMode);
        if (IsWebAddress(url) && openLink) openLink(url);
        return true;
    }
    // Consuming the check-box press keeps the click from also changing the selection.
    if (OverCheckBox(view, pos)) {
        view->setFocus(Qt::MouseFocusReason);
        emit CheckClicked(index.row(), event->modifiers() & Qt::ShiftModifier);
        return true;
    }
    // Other left presses go on to the view for normal selection.
    return false;
}

void CXListCtrl::MouseMoved(QAbstractItemView* view, const QPoint& pos) {
    view->viewport()->setCursor(OverLink(view, pos, nullptr) ? Qt::PointingHandCursor
                                                             : Qt::ArrowCursor);
    const QModelIndex index = view->indexAt(pos);
    const int row = index.isValid() ? index.row() : -1;
    // The tip position follows every move, even within the same row.
    tipPos_ = view->viewport()->mapToGlobal(pos);
    if (row < 0) {
        HideTip();
        return;
    }
    // Staying on one row keeps the running timer or the shown tip as it is.
    if (row == tipRow_) return;
    tipRow_ = row;
    if (tip_ && tip_->isVisible()) {
        ShowTip();  // a visible tip moves to the new row's text at once
    } else {
        tipTimer_.start();
    }
}

// The label is made once, lazily, as a tool-tip window owned by this control.
void CXListCtrl::ShowTip() {
    const QString text = model_.InfoText(tipRow_);
    if (tipRow_ < 0 || text.isEmpty()) return;
    if (!tip_) {
        tip_ = new QLabel(this, Qt::ToolTip);
        tip_->setObjectName(QStringLiteral("InfoTip"));
        tip_->setWordWrap(true);
        tip_->setMargin(8);
        tip_->setFixedWidth(kTipWidth);
        tip_->setTextFormat(Qt::PlainText);
        tip_->setForegroundRole(QPalette::ToolTipText);
        tip_->setBackgroundRole(QPalette::ToolTipBase);
        tip_->setAutoFillBackground(true);
        tip_->setFrameShape(QFrame::Box);
    }
    // Long addresses have no blanks: let them break anywhere.
    QString wrapped;
    for (const QChar c : text) {
        wrapped += c;
        // A zero-width space follows every character except a newline, so wrapping can happen
        // anywhere.
        if (c != QLatin1Char('\n')) wrapped += QChar(0x200B);
    }
    tip_->setText(wrapped);
    tip_->adjustSize();
    // The tip sits 12 pixels right of and 16 pixels below the last mouse position.
    tip_->move(tipPos_ + QPoint(12, 16));
    tip_->show();
}

void CXListCtrl::HideTip() {
    tipTimer_.stop();
    // Clearing tipRow_ makes the next move, even onto the same row, start the delay again.
    tipRow_ = -1;
    if (tip_) tip_->hide();
}

}  // namespace snap
