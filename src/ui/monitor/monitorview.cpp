#include "ui/monitor/monitorview.h"

namespace snap {

CMonitorView::CMonitorView(CAppSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {}

bool CMonitorView::Start() {
    return false;
}
void CMonitorView::Pause() {}
void CMonitorView::Abort() {}

}  // namespace snap
