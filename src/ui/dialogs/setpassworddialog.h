#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;

namespace snap {

// "Set Password": two masked boxes, "Password:" and "Confirm:", of at most 32 characters. OK
// with two different texts shows "Password is not same" and keeps the dialog open; an empty
// text removes the password.
class CSetPasswordDialog : public QDialog {
    Q_OBJECT
public:
    // showMessage tells the user that the two texts differ.
    CSetPasswordDialog(std::function<void(const QString&)> showMessage, QWidget* parent = nullptr);

    [[nodiscard]] QString password() const;
    [[nodiscard]] QLineEdit* passwordBox() const { return password_; }
    [[nodiscard]] QLineEdit* confirmBox() const { return confirm_; }

public slots:
    void accept() override;

private:
    std::function<void(const QString&)> showMessage_;
    QLineEdit* password_;
    QLineEdit* confirm_;
};

}  // namespace snap
