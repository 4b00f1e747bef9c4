#pragma once

#include <QDialog>

namespace snap {

// The About box: the program's name drawn as a banner and "Version 1.1". It has no button and
// closes when it is clicked anywhere (or with Esc).
class CAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit CAboutBox(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace snap
