/*
 * Builds the password prompt: a masked box capped at kMaxPasswordChars, with OK and Cancel wired
 * to accept and reject. Callers read the text through password() once exec returns.
 */
#include "ui/dialogs/passworddialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "store/projectopen.h"

namespace snap {

// password_ is made without a parent and gains one when the form layout is installed on the dialog
// below.
CPasswordDialog::CPasswordDialog(QWidget* parent) : QDialog(parent), password_(new QLineEdit) {
    setWindowTitle(QStringLiteral("Snapgarner Project Password"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(static_cast<int>(kMaxPasswordChars));
    password_->setMinimumWidth(220);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Password:"), password_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString CPasswordDialog::password() const {
    return password_->text();
}

}  // namespace snap
