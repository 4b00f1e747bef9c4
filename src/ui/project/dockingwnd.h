#pragma once

#include <QWidget>

class QTabWidget;
class QTreeWidgetItem;

namespace snap {

class CAppSession;
class CProfileTree;
class CStateTreeCtrl;

// The project window: the "Tasks" tab with the project's tasks and their enable marks, and
// the "Profiles" tab with the picture-filter profiles. Selecting an item chooses what the
// forms show; the task and profile commands act on the selected item. The task tree is
// rebuilt whenever the project is replaced, and enabled tasks show as running while a crawl
// runs.
//
// Threads: the user-interface thread.
class CDockingWnd : public QWidget {
    Q_OBJECT
public:
    explicit CDockingWnd(CAppSession& session, QWidget* parent = nullptr);

    // 0 "Tasks", 1 "Profiles".
    [[nodiscard]] int currentTab() const;
    [[nodiscard]] bool rootTaskSelected() const;
    [[nodiscard]] bool rootProfileSelected() const;

    [[nodiscard]] CStateTreeCtrl* taskTree() const { return tasks_; }
    [[nodiscard]] CProfileTree* profileTree() const { return profiles_; }
    [[nodiscard]] QTabWidget* tabs() const { return tabs_; }

public slots:
    void NewTask();
    void RemoveTask();
    void RenameTask();
    void EnableAllTasks();
    void DisableAllTasks();
    void NewProfile();
    void RemoveProfile();
    void RenameProfile();

signals:
    void TabChanged(int tab);
    void SelectionChanged();

private:
    void ReloadTasks();
    void ReloadProfiles();
    void StoreTaskState(int taskId, int oldState, int newState);
    void StoreTaskName(int taskId, const QString& text);
    void StoreProfileName(int profileId, const QString& text);
    void MarkRunning(bool running);
    void ShowTaskMenu(const QPoint& position);
    void ShowProfileMenu(const QPoint& position);

    CAppSession& session_;
    QTabWidget* tabs_;
    CStateTreeCtrl* tasks_;
    CProfileTree* profiles_;
};

}  // namespace snap
