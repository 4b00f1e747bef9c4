/*
 * Paints the detail list's header: flat raised sections, a check box in the check column, and a
 * filled triangle on the sort column. Clicks come through SectionClicked, which asks for check-all
 * on the check column or a sort on any other column. ShowSort and SetChecked only change the
 * stored state and repaint, while SetSortColumn also emits the request. DrawCheckBox draws the
 * sunken box used by this header.
 */
#include "ui/browser/xheaderctrl.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/browser/pageitemmodel.h"

namespace snap {
namespace {

// Pixel sizes: the arrow's side, its gap after the title text, and the check box's side.
constexpr int kArrowSize = 8;
constexpr int kArrowSpacing = 6;
constexpr int kBoxSize = 14;

}  // namespace

// Uses a default-constructed QPalette, not a widget's. Dark top and left edges with light bottom
// and right edges give the sunken look.
void DrawCheckBox(QPainter& painter, const QRect& rect, bool checked) {
    const QPalette palette;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, Qt::white);
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    if (checked) {
        // The check mark: a short stroke down, then a long one up, three pixels thick.
        const QRectF r = QRectF(rect).adjusted(3, 3, -3, -3);
        QPainterPath mark;
        mark.moveTo(r.left(), r.top() + r.height() * 0.5);
        mark.lineTo(r.left() + r.width() * 0.4, r.bottom());
        mark.lineTo(r.right(), r.top());
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::black, 2.0));
        painter.drawPath(mark);
    }
    painter.restore();
}

CXHeaderCtrl::CXHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
    // Qt's own indicator stays off because paintSection draws the arrow.
    setSortIndicatorShown(false);
    connect(this, &QHeaderView::sectionClicked, this, &CXHeaderCtrl::SectionClicked);
}

void CXHeaderCtrl::SectionClicked(int logicalIndex) {
    if (logicalIndex == CPageItemModel::CheckColumn) {
        emit CheckAllRequested(!checked_);
        return;
    }
    // Example: with column 2 sorted ascending, clicking 2 gives (2 != 2) || !true = false, so
    // descending; clicking again gives ascending; clicking column 3 gives ascending.
    SetSortColumn(logicalIndex, logicalIndex != sortColumn_ || !ascending_);
}

void CXHeaderCtrl::SetSortColumn(int key, bool ascending) {
    if (key == 0) return;
    ShowSort(key, ascending);
    emit SortRequested(ascending, key);
}

void CXHeaderCtrl::ShowSort(int key, bool ascending) {
    ascending_ = ascending;
    // A key at or beyond ColumnCount stores no arrow column (-1), but its direction is still kept.
    sortColumn_ = key < CPageItemModel::ColumnCount ? key : -1;
    viewport()->update();
}

void CXHeaderCtrl::SetChecked(bool checked) {
    // An unchanged state skips the repaint.
    if (checked_ == checked) return;
    checked_ = checked;
    viewport()->update();
}

// Edges are light on top and left and dark on the bottom and right, the raised opposite of
// DrawCheckBox.
void CXHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QPalette& pal = palette();
    painter->save();
    painter->fillRect(rect, pal.color(QPalette::Button));
    painter->setPen(pal.color(QPalette::Light));
    painter->drawLine(rect.topLeft(), rect.topRight());
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->setPen(pal.color(QPalette::Dark));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());

    if (logicalIndex == CPageItemModel::CheckColumn) {
        QRect box(0, 0, kBoxSize, kBoxSize);
        box.moveCenter(rect.center());
        DrawCheckBox(*painter, box, checked_);
        // The painter state is restored before this early return as well.
        painter->restore();
        return;
    }
    // Without a model the section shows no text, aligned left.
    const QString text =
        model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    const int alignment =
        model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole).toInt()
                : int(Qt::AlignLeft);
    const bool arrow = logicalIndex == sortColumn_;
    QRect textRect = rect.adjusted(4, 0, -4, 0);
    // Room for the arrow and its gap is taken from the text area, so a long title is elided before
    // it reaches the arrow.
    if (arrow) textRect.setRight(textRect.right() - kArrowSize - kArrowSpacing);
    painter->setPen(pal.color(QPalette::ButtonText));
    painter->setFont(font());
    const QString shown = fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, shown);
    if (arrow) {
        const QRect drawn = fontMetrics().boundingRect(
            textRect, (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, shown);
        // The arrow follows the drawn text but is clamped inside the section; with the section's
        // right edge at 100 and text ending at 95, left is min(101, 90) = 90.
        const int left = std::min(drawn.right() + kArrowSpacing, rect.right() - kArrowSize - 2);
        const int top = rect.center().y() - kArrowSize / 2;
        // Ascending points the tip up; descending flips it down.
        const QPointF tip(left + kArrowSize / 2.0, ascending_ ? top : top + kArrowSize);
        const QPointF baseLeft(left, ascending_ ? top + kArrowSize : top);
        const QPointF baseRight(left + kArrowSize, ascending_ ? top + kArrowSize : top);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(pal.color(QPalette::Dark));
        painter->setBrush(pal.color(QPalette::Mid));
        painter->drawPolygon(QPolygonF({tip, baseLeft, baseRight}));
    }
    painter->restore();
}

}  // namespace snap
