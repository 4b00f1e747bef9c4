#pragma once

#include <QTreeWidget>
#include <QVector>

namespace snap {

// The "Tasks" tree: the project as its root (a folder, item data 0) and one child per task
// carrying the task's id and its state icon. Clicking a task's state icon or pressing Space on
// the selected task toggles it between enabled and disabled; a running task does not toggle.
// The icon strip follows the tree's background: the dark one on a dark background.
//
// Threads: the user-interface thread.
class CStateTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    enum State { kEnabled = 0, kDisabled = 1, kRunning = 2 };

    explicit CStateTreeCtrl(QWidget* parent = nullptr);

    // Empties the tree and inserts the project's root item.
    void Reset(const QString& rootName);
    // Appends a task under the root.
    QTreeWidgetItem* AddTask(const QString& name, int taskId, State state);
    [[nodiscard]] QTreeWidgetItem* root() const { return topLevelItem(0); }
    [[nodiscard]] QList<QTreeWidgetItem*> taskItems() const;
    [[nodiscard]] static int TaskIdOf(const QTreeWidgetItem* item);
    [[nodiscard]] static State StateOf(const QTreeWidgetItem* item);
    [[nodiscard]] QTreeWidgetItem* FindTask(int taskId) const;

    // Changes a task's state and icon; a real change is reported with StateChanged.
    void SetState(QTreeWidgetItem* item, State state);
    // Every task whose state is from gets state to.
    void ChangeStates(State from, State to);
    // Every task that is not running gets state (Enable All, Disable All).
    void SetAllIdle(State state);

    // Where a task item's state icon lies, in viewport coordinates.
    [[nodiscard]] QRect StateIconRect(const QTreeWidgetItem* item) const;

signals:
    void StateChanged(int taskId, int oldState, int newState);
    void LabelEdited(int taskId, const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Toggle(QTreeWidgetItem* item);
    void ApplyIconStrip();
    void SetIcon(QTreeWidgetItem* item);

    QVector<QIcon> strip_;
};

}  // namespace snap
