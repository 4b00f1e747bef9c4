/*
 * Shows one progress bar per worker row under a single "Connections" root item. CConnectionBar is
 * a QProgressBar whose drawn text is its row text followed by its percentage. CConnectionTree
 * keeps two parallel vectors, rows_ and bars_, where index i pairs a worker's row with its bar.
 * AddRow appends to both, RemoveRows empties both, and Refresh repaints every bar from its row's
 * current snapshot.
 */
#include "ui/monitor/connectiontree.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

#include "common/displaytext.h"
#include "ui/bridge/qtprogressrow.h"

namespace snap {

// The 0 to 100 range matches the clamp in Paint. The width stays between the tree's two bar-width
// constants.
CConnectionBar::CConnectionBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMinimumWidth(CConnectionTree::kMinBarWidth);
    setMaximumWidth(CConnectionTree::kBarWidth);
    setToolTip(QStringLiteral("Current connections status"));
}

void CConnectionBar::SetRowText(const QString& text) {
    // Skipping an unchanged text avoids a repaint on every tick when only the value moves.
    if (text == rowText_) return;
    rowText_ = text;
    update();
}

// Example: row text "a.jpg" and value 42 give "a.jpg  42%".
QString CConnectionBar::text() const {
    // The text is shown as it is: an address may hold '%' signs that a format would take.
    return rowText_ + QStringLiteral("  ") + QString::number(value()) + QLatin1Char('%');
}

CConnectionTree::CConnectionTree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Button);
    viewport()->setBackgroundRole(QPalette::Button);
    setToolTip(QStringLiteral("Current connections status"));
    header()->setStretchLastSection(true);
    root_ = new QTreeWidgetItem(this, QStringList(QStringLiteral("Connections")));
    root_->setExpanded(true);
}

void CConnectionTree::AddRow(CQtProgressRow* row) {
    auto* item = new QTreeWidgetItem(root_);
    auto* bar = new CConnectionBar;
    // The height is at least the font height plus 6, so the text always fits. The item's size hint
    // then tells the tree how tall the row is.
    bar->setFixedHeight(std::max(bar->sizeHint().height(), fontMetrics().height() + 6));
    item->setSizeHint(0, QSize(kBarWidth, bar->height()));
    setItemWidget(item, 0, bar);
    // Both vectors grow together, so index i always pairs a row with its bar; Refresh and bar()
    // rely on this.
    rows_.push_back(row);
    bars_.push_back(bar);
    root_->setExpanded(true);
    // Painting at once means a new bar does not wait for the next Refresh.
    Paint(*bar, row->Snapshot());
}

void CConnectionTree::RemoveRows() {
    // Deleting an item deletes the bar lying on it.
    qDeleteAll(root_->takeChildren());
    // The bars went with their items, so both vectors are cleared together to drop the stale
    // pointers.
    rows_.clear();
    bars_.clear();
}

void CConnectionTree::Refresh() {
    for (size_t i = 0; i < rows_.size(); ++i) Paint(*bars_[i], rows_[i]->Snapshot());
}

void CConnectionTree::Paint(CConnectionBar& bar, const CQtProgressRow::Values& values) {
    // Out-of-range positions are pinned to the bar's range, e.g. 130 shows 100 and -5 shows 0.
    bar.setValue(std::clamp(values.position, 0, 100));
    bar.SetRowText(QString::fromStdString(DisplayText(values.text)));
}

CConnectionBar* CConnectionTree::bar(int index) const {
    // Gives null for any index outside 0 to barCount() - 1, e.g. -1 or barCount().
    return index >= 0 && index < barCount() ? bars_[static_cast<size_t>(index)] : nullptr;
}

void CConnectionTree::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click does nothing here (it would fold the root away).
    event->accept();
}

}  // namespace snap
