#pragma once

#include <QMainWindow>

namespace snap {

// The program's main window. Its title names the open project's file.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    void SetProjectPath(const QString& path);
};

}  // namespace snap
