#pragma once

#include <QWidget>

#include "ui/appsession.h"

namespace snap {

// The project window: the Tasks and Profiles trees of the open project.
//
// Threads: the user-interface thread.
class CDockingWnd : public QWidget {
    Q_OBJECT
public:
    explicit CDockingWnd(CAppSession& session, QWidget* parent = nullptr);

    // 0 while the Tasks tree shows, 1 while the Profiles tree shows.
    [[nodiscard]] int currentTab() const;
    [[nodiscard]] bool rootTaskSelected() const;
    [[nodiscard]] bool rootProfileSelected() const;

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
    CAppSession& session_;
};

}  // namespace snap
