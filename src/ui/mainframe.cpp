#include "ui/mainframe.h"

namespace snap {

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    SetProjectPath(QString());
    resize(900, 640);
}

void CMainFrame::SetProjectPath(const QString& path) {
    setWindowTitle(QStringLiteral("Snapgarner 1.1-") + path);
}

}  // namespace snap
