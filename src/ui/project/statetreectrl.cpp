/*
 * Keeps a one-column tree whose single top-level item is the project root, with id 0, and whose
 * children are tasks, each carrying its id and state in item data roles; the state picks the icon
 * from a strip. State changes go through SetState, which updates the icon and emits StateChanged
 * only on a real change; clicks on the icon and Space both go through Toggle, which leaves running
 * tasks alone. Labels committed by the delegate are written to the item and reported as
 * LabelEdited. The strip is rebuilt from the palette's base colour whenever the palette or style
 * changes.
 */
#include "ui/project/statetreectrl.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/project/labeldelegate.h"
#include "ui/project/treeicons.h"

namespace snap {
namespace {

// Both values live on column 0; the root is given no state, so reading one from it yields 0.
constexpr int kIdRole = Qt::UserRole;
constexpr int kStateRole = Qt::UserRole + 1;

}  // namespace

CStateTreeCtrl::CStateTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setIconSize(QSize(16, 16));
    auto* delegate = new CLabelDelegate(this);
    setItemDelegate(delegate);
    // Handling the commit here changes the item's text and reports it with the item's id, 0 for
    // the root.
    connect(delegate, &CLabelDelegate::LabelCommitted, this,
            [this](const QModelIndex& index, const QString& text) {
                QTreeWidgetItem* item = itemFromIndex(index);
                if (!item) return;
                item->setText(0, text);
                emit LabelEdited(TaskIdOf(item), text);
            });
    // At construction there is no root yet, so only the strip is built.
    ApplyIconStrip();
}

void CStateTreeCtrl::Reset(const QString& rootName) {
    clear();
    auto* rootItem = new QTreeWidgetItem(this, QStringList(rootName));
    rootItem->setData(0, kIdRole, 0);
    // The root is editable too, so renaming it emits LabelEdited with id 0.
    rootItem->setFlags(rootItem->flags() | Qt::ItemIsEditable);
    // Tasks index the strip by their state (SetIcon), the root by the folder slot.
    rootItem->setIcon(0, strip_[kIconFolder]);
    rootItem->setExpanded(true);
}

QTreeWidgetItem* CStateTreeCtrl::AddTask(const QString& name, int taskId, State state) {
    auto* item = new QTreeWidgetItem(root(), QStringList(name));
    item->setData(0, kIdRole, taskId);
    item->setData(0, kStateRole, static_cast<int>(state));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    SetIcon(item);
    root()->setExpanded(true);
    return item;
}

QList<QTreeWidgetItem*> CStateTreeCtrl::taskItems() const {
    QList<QTreeWidgetItem*> items;
    if (!root()) return items;
    for (int i = 0; i < root()->childCount(); ++i) items.append(root()->child(i));
    return items;
}

int CStateTreeCtrl::TaskIdOf(const QTreeWidgetItem* item) {
    // A null item yields 0, the same id the root carries.
    return item ? item->data(0, kIdRole).toInt() : 0;
}

CStateTreeCtrl::State CStateTreeCtrl::StateOf(const QTreeWidgetItem* item) {
    // The item must not be null.
    return static_cast<State>(item->data(0, kStateRole).toInt());
}

QTreeWidgetItem* CStateTreeCtrl::FindTask(int taskId) const {
    for (QTreeWidgetItem* item : taskItems()) {
        if (TaskIdOf(item) == taskId) return item;
    }
    return nullptr;
}

void CStateTreeCtrl::SetState(QTreeWidgetItem* item, State state) {
    const State old = StateOf(item);
    // Setting the same state is a no-op, so ChangeStates and SetAllIdle emit nothing for tasks
    // that already match.
    if (old == state) return;
    item->setData(0, kStateRole, static_cast<int>(state));
    SetIcon(item);
    emit StateChanged(TaskIdOf(item), old, state);
}

void CStateTreeCtrl::ChangeStates(State from, State to) {
    for (QTreeWidgetItem* item : taskItems()) {
        if (StateOf(item) == from) SetState(item, to);
    }
}

void CStateTreeCtrl::SetAllIdle(State state) {
    for (QTreeWidgetItem* item : taskItems()) {
        // Running tasks are skipped, so Disable All never touches a task in progress.
        if (StateOf(item) != kRunning) SetState(item, state);
    }
}

QRect CStateTreeCtrl::StateIconRect(const QTreeWidgetItem* item) const {
    // Builds the item's view option with its icon, text and icon size, and asks the current style
    // where the decoration lies, so the hit area follows the style's layout.
    const QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.index = index;
    option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.icon = item->icon(0);
    option.text = item->text(0);
    option.decorationSize = iconSize();
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

void CStateTreeCtrl::Toggle(QTreeWidgetItem* item) {
    const State state = StateOf(item);
    if (state == kRunning) return;
    SetState(item, state == kEnabled ? kDisabled : kEnabled);
}

void CStateTreeCtrl::mousePressEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // Clicks on the root, on running tasks, or outside the icon fall through to the default
    // handling.
    if (event->button() == Qt::LeftButton && item && item != root() && StateOf(item) != kRunning &&
        StateIconRect(item).contains(event->position().toPoint())) {
        setCurrentItem(item);
        Toggle(item);
        // Returning without the base handler keeps the click from also acting as a selection click
        // that would start label editing.
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CStateTreeCtrl::keyPressEvent(QKeyEvent* event) {
    // Space toggles the selected task and never reaches the first-letter search.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
        state() != QAbstractItemView::EditingState) {
        QTreeWidgetItem* item = currentItem();
        // On the root Space is still consumed, but nothing toggles.
        if (item && item != root()) Toggle(item);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CStateTreeCtrl::changeEvent(QEvent* event) {
    // The base handler runs first so that palette() already returns the new colours.
    QTreeWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        ApplyIconStrip();
    }
}

void CStateTreeCtrl::ApplyIconStrip() {
    strip_ = TaskIconStripFor(palette().color(QPalette::Base));
    // Before Reset there is no root, and only the strip is replaced.
    if (!root()) return;
    root()->setIcon(0, strip_[kIconFolder]);
    for (QTreeWidgetItem* item : taskItems()) SetIcon(item);
}

void CStateTreeCtrl::SetIcon(QTreeWidgetItem* item) {
    item->setIcon(0, strip_[StateOf(item)]);
}

}  // namespace snap
