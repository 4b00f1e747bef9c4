/*
 * Paints the page list's two layouts. In the tile layout, TileGeometry places an icon square in
 * each grid cell, a label under it and a check box at the label's left, and CTileDelegate paints
 * the thumbnail, the check box and the name there. In the detail layout, CDetailDelegate paints
 * each column of a row by itself: a centred check box, the name with its underlined link below it,
 * or plain aligned text. Both read the checked state, thumbnail and link through CPageItemModel
 * roles, and each paint saves and restores the painter.
 */
#include "ui/browser/listdelegates.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

#include "ui/browser/pageitemmodel.h"
#include "ui/browser/xheaderctrl.h"

namespace snap {
namespace {

constexpr int kLabelHeight = 18;
constexpr int kCellMargin = 3;

// A selection is shown as focused only when the window is active and the widget itself has focus;
// with no widget it counts as unfocused.
bool HasFocus(const QStyleOptionViewItem& option) {
    return option.state & QStyle::State_Active &&
           (option.widget ? option.widget->hasFocus() : false);
}

}  // namespace

QRect TileGeometry::IconRect(const QRect& cell) const {
    // For a cell at (0,0) with a 100x80 tile, the icon is (8,4,100,80), so its bottom() is 83.
    return {cell.left() + 8, cell.top() + 4, tile.width(), tile.height()};
}

QRect TileGeometry::LabelRect(const QRect& cell) const {
    const QRect icon = IconRect(cell);
    // Continuing that example, the label is (8,88,100,18).
    return {icon.left(), icon.bottom() + 5, icon.width(), kLabelHeight};
}

QRect TileGeometry::CheckRect(const QRect& cell) const {
    const QRect label = LabelRect(cell);
    // The check square shares the label's left edge and height, giving (8,88,18,18) in that
    // example.
    return {label.left(), label.top(), label.height(), label.height()};
}

CTileDelegate::CTileDelegate(TileGeometry geometry, QObject* parent)
    : QStyledItemDelegate(parent), geometry_(geometry) {}

QSize CTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return geometry_.grid();
}

void CTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const QPalette& pal = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const bool checked = index.data(CPageItemModel::CheckedRole).toBool();
    const QRect icon = geometry_.IconRect(option.rect);
    painter->save();
    // Selection wins over checked, and checked wins over the plain button face.
    painter->fillRect(icon, selected  ? pal.color(QPalette::Highlight)
                            : checked ? kCheckedTileColor
                                      : pal.color(QPalette::Button));
    painter->setPen(kTileFrameColor);
    painter->drawRect(icon.adjusted(0, 0, -1, -1));
    painter->setPen(Qt::white);
    // White inner lines along the top and left edges give the tile a raised look.
    painter->drawLine(icon.left() + 1, icon.top() + 1, icon.right() - 1, icon.top() + 1);
    painter->drawLine(icon.left() + 1, icon.top() + 1, icon.left() + 1, icon.bottom() - 1);

    const QImage image = index.data(CPageItemModel::ThumbnailRole).value<QImage>();
    if (!image.isNull()) {
        // Each side of the image is capped at the icon's side minus 6, and drawImage fits the
        // image into that rectangle, centred in the icon.
        const QSize size = image.size().boundedTo(icon.size() - QSize(6, 6));
        QRect picture(QPoint(0, 0), size);
        picture.moveCenter(icon.center());
        painter->drawImage(picture, image);
        painter->setPen(kTileFrameColor);
        // A dark line sits one pixel outside the top and left of the picture and a white one
        // outside the bottom and right, which makes the picture look sunken.
        painter->drawRect(picture.adjusted(-1, -1, 0, 0));
        painter->setPen(Qt::white);
        painter->drawLine(picture.left(), picture.bottom() + 1, picture.right() + 1,
                          picture.bottom() + 1);
        painter->drawLine(picture.right() + 1, picture.top(), picture.right() + 1,
                          picture.bottom() + 1);
    }

    // The box is inset 2 pixels inside the square that CheckRect gives.
    const QRect box = geometry_.CheckRect(option.rect).adjusted(2, 2, -2, -2);
    DrawCheckBox(*painter, box, checked);
    const QRect label = geometry_.LabelRect(option.rect);
    QRect text = label.adjusted(label.height() + 2, 0, 0, 0);
    const QString name = index.sibling(index.row(), CPageItemModel::NameColumn).data().toString();
    const QString shown = option.fontMetrics.elidedText(name, Qt::ElideRight, text.width());
    if (selected) {
        // The highlight covers only the shown text plus 4 pixels, and never goes past the label.
        text.setWidth(std::min(text.width(), option.fontMetrics.horizontalAdvance(shown) + 4));
        painter->fillRect(text, pal.color(QPalette::Highlight));
    }
    painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    painter->drawText(text.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter->restore();
}

QSize CDetailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Two lines: the file name and the link under it.
    return {40, option.fontMetrics.height() * 2 + 6};
}

QRect CDetailDelegate::LinkRect(const QRect& cell, const QString& link,
                                const QFontMetrics& metrics) {
    // The link's width is its text width, capped at the cell width minus both margins, and it sits
    // on the cell's last text line.
    const int width = std::min(metrics.horizontalAdvance(link), cell.width() - 2 * kCellMargin);
    return {cell.left() + kCellMargin, cell.bottom() - metrics.height() - 1, width,
            metrics.height()};
}

void CDetailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const QPalette& pal = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const bool checkCell = index.column() == CPageItemModel::CheckColumn;
    painter->save();
    // Cells keep the window colour of the system; the list around them is the button face.
    QColor background = checkCell ? kGridColor : QApplication::palette().color(QPalette::Base);
    // A selection without focus uses the button colour instead of the highlight.
    if (selected)
        background =
            HasFocus(option) ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button);
    painter->fillRect(option.rect, background);
    const QColor textColor = selected && HasFocus(option) ? pal.color(QPalette::HighlightedText)
                                                          : pal.color(QPalette::Text);
    if (checkCell) {
        // The box is 14 pixels square, or smaller in a short row: a 20-pixel row gives 12.
        const int side = std::min(option.rect.height() - 8, 14);
        QRect box(0, 0, side, side);
        box.moveCenter(option.rect.center());
        DrawCheckBox(*painter, box, index.data(CPageItemModel::CheckedRole).toBool());
    } else if (index.column() == CPageItemModel::NameColumn) {
        const QRect cell = option.rect.adjusted(kCellMargin, 0, -kCellMargin, 0);
        const QRect upper(cell.left(), cell.top() + 2, cell.width(), option.fontMetrics.height());
        painter->setPen(textColor);
        painter->drawText(
            upper, Qt::AlignLeft | Qt::AlignVCenter,
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, upper.width()));
        // The link is drawn underlined on the second line, with the link colour unless the row is
        // selected and focused.
        const QString link = index.data(CPageItemModel::LinkRole).toString();
        QFont underlined = option.font;
        underlined.setUnderline(true);
        painter->setFont(underlined);
        painter->setPen(selected && HasFocus(option) ? pal.color(QPalette::HighlightedText)
                                                     : kLinkColor);
        const QRect linkRect = LinkRect(option.rect, link, option.fontMetrics);
        painter->drawText(linkRect, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(link, Qt::ElideRight, linkRect.width()));
    } else {
        // The model's TextAlignmentRole decides each cell's alignment.
        const int alignment = index.data(Qt::TextAlignmentRole).toInt();
        const QRect cell = option.rect.adjusted(kCellMargin, 0, -kCellMargin, 0);
        painter->setPen(textColor);
        painter->drawText(
            cell, alignment,
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, cell.width()));
    }
    // Only the right and bottom edges are drawn, so neighbouring cells share single grid lines.
    painter->setPen(kGridColor);
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

}  // namespace snap
