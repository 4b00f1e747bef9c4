#include "ui/project/dockingwnd.h"

namespace snap {

CDockingWnd::CDockingWnd(CAppSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {}

int CDockingWnd::currentTab() const {
    return 0;
}
bool CDockingWnd::rootTaskSelected() const {
    return false;
}
bool CDockingWnd::rootProfileSelected() const {
    return false;
}

void CDockingWnd::NewTask() {}
void CDockingWnd::RemoveTask() {}
void CDockingWnd::RenameTask() {}
void CDockingWnd::EnableAllTasks() {}
void CDockingWnd::DisableAllTasks() {}
void CDockingWnd::NewProfile() {}
void CDockingWnd::RemoveProfile() {}
void CDockingWnd::RenameProfile() {}

}  // namespace snap
