#pragma once

#include <QStyledItemDelegate>

namespace snap {

// Label editing in the project window's trees: the edit box takes at most 63 characters, and
// editing that ends with an empty or unchanged text changes nothing. A new text is not written
// into the model; it is handed to the tree, which stores it in its record first.
class CLabelDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxLabel = 63;

    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

signals:
    void LabelCommitted(const QModelIndex& index, const QString& text) const;
};

}  // namespace snap
