/*
 * Builds the profile tree as one root item with every profile as a direct child, each item holding
 * its profile id in column 0's user role. Label edits go through CLabelDelegate. Its commit sets
 * the item text here and re-emits LabelEdited with the item's id for the owner to store.
 */
#include "ui/project/profiletree.h"

#include "ui/project/labeldelegate.h"
#include "ui/project/treeicons.h"

namespace snap {
namespace {

constexpr int kIdRole = Qt::UserRole;

}  // namespace

CProfileTree::CProfileTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setIconSize(QSize(16, 16));
    auto* delegate = new CLabelDelegate(this);
    setItemDelegate(delegate);
    connect(delegate, &CLabelDelegate::LabelCommitted, this,
            [this](const QModelIndex& index, const QString& text) {
                QTreeWidgetItem* item = itemFromIndex(index);
                if (!item) return;
                item->setText(0, text);
                emit LabelEdited(ProfileIdOf(item), text);
            });
}

void CProfileTree::Reset(const QString& rootName) {
    // Every item is cleared first, so any item pointer held from before is invalid after a reset.
    clear();
    auto* rootItem = new QTreeWidgetItem(this, QStringList(rootName));
    rootItem->setData(0, kIdRole, 0);
    rootItem->setFlags(rootItem->flags() | Qt::ItemIsEditable);
    rootItem->setIcon(0, ProfileFolderIcon());
}

QTreeWidgetItem* CProfileTree::AddProfile(const QString& name, int profileId) {
    auto* item = new QTreeWidgetItem(root(), QStringList(name));
    item->setData(0, kIdRole, profileId);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setIcon(0, ProfilePictureIcon());
    // The root is expanded so that each added profile is visible at once.
    root()->setExpanded(true);
    return item;
}

int CProfileTree::ProfileIdOf(const QTreeWidgetItem* item) {
    // A null item gives 0, which is the same id as the root.
    return item ? item->data(0, kIdRole).toInt() : 0;
}

QTreeWidgetItem* CProfileTree::FindProfile(int profileId) const {
    // Before the first Reset the tree has no root, so nothing is found.
    if (!root()) return nullptr;
    if (profileId == 0) return root();
    // Only the root's direct children are searched, which is where AddProfile puts every profile.
    for (int i = 0; i < root()->childCount(); ++i) {
        if (ProfileIdOf(root()->child(i)) == profileId) return root()->child(i);
    }
    return nullptr;
}

}  // namespace snap
