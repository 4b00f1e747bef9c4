/*
 * Caps the tree label editor's length, and reports each real change through LabelCommitted while
 * leaving the model untouched, so that the owning tree sets the text itself.
 */
#include "ui/project/labeldelegate.h"

#include <QLineEdit>

namespace snap {

QWidget* CLabelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Only a QLineEdit editor gets the cap; any other editor is returned as created.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(kMaxLabel);
    return editor;
}

void CLabelDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                  const QModelIndex& index) const {
    const auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) return;
    const QString text = line->text();
    if (text.isEmpty() || text == index.data(Qt::DisplayRole).toString()) return;
    emit LabelCommitted(index, text);
}

}  // namespace snap
