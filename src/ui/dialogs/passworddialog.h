#pragma once

#include <QDialog>

class QLineEdit;

namespace snap {

// The prompt of a protected project: "Snapgarner Project Password", one masked box
// "Password:" of at most 32 characters, OK and Cancel.
class CPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit CPasswordDialog(QWidget* parent = nullptr);

    [[nodiscard]] QString password() const;
    [[nodiscard]] QLineEdit* passwordBox() const { return password_; }

private:
    QLineEdit* password_;
};

}  // namespace snap
