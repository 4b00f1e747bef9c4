#pragma once

#include <QColor>
#include <QSize>
#include <QStyledItemDelegate>

namespace snap {

// Colours of the picture lists.
inline const QColor kCheckedTileColor(232, 224, 192);
inline const QColor kTileFrameColor(32, 32, 32);
inline const QColor kLinkColor(0, 0, 255);
inline const QColor kGridColor(232, 232, 232);

// Where things are in a thumbnail tile: the framed icon area on top, the label below it with
// the check box square at its left and the file name after it.
struct TileGeometry {
    QSize tile;  // the thumbnail box plus its margin (THUMBWIDTH x THUMBHEIGHT)
    [[nodiscard]] QSize grid() const { return {tile.width() + 16, tile.height() + 35}; }
    [[nodiscard]] QRect IconRect(const QRect& cell) const;
    [[nodiscard]] QRect LabelRect(const QRect& cell) const;
    [[nodiscard]] QRect CheckRect(const QRect& cell) const;
};

// Draws a thumbnail tile of the page model.
class CTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CTileDelegate(TileGeometry geometry, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override;
    [[nodiscard]] const TileGeometry& geometry() const { return geometry_; }

private:
    TileGeometry geometry_;
};

// Draws a detail cell: the check box, texts with their alignment and an ellipsis, the name
// with the referrer link under it, the grid line on the right.
class CDetailDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override;

    // The link's rectangle in a name cell: the link text's measured width and height at the
    // cell's bottom-left.
    [[nodiscard]] static QRect LinkRect(const QRect& cell, const QString& link,
                                        const QFontMetrics& metrics);
};

}  // namespace snap
