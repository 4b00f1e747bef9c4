/*
 * Builds the Set Password dialog and guards its OK button. accept compares the two boxes and
 * closes the dialog only when they match. Otherwise it reports the mismatch through the
 * showMessage callback the caller supplied.
 */
#include "ui/dialogs/setpassworddialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "store/projectopen.h"

namespace snap {
namespace {

QLineEdit* MaskedBox() {
    auto* box = new QLineEdit;
    box->setEchoMode(QLineEdit::Password);
    // Both boxes take the store's password length limit, so neither can hold a longer text than
    // the project accepts.
    box->setMaxLength(static_cast<int>(kMaxPasswordChars));
    box->setMinimumWidth(220);
    return box;
}

}  // namespace

CSetPasswordDialog::CSetPasswordDialog(std::function<void(const QString&)> showMessage,
                                       QWidget* parent)
    : QDialog(parent),
      showMessage_(std::move(showMessage)),
      password_(MaskedBox()),
      confirm_(MaskedBox()) {
    setWindowTitle(QStringLiteral("Set Password"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Password:"), password_);
    form->addRow(QStringLiteral("Confirm:"), confirm_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The button box connects to this class's accept override, so the match check runs before the
    // dialog can close.
    connect(buttons, &QDialogButtonBox::accepted, this, &CSetPasswordDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString CSetPasswordDialog::password() const {
    return password_->text();
}

void CSetPasswordDialog::accept() {
    if (password_->text() != confirm_->text()) {
        showMessage_(QStringLiteral("Password is not same"));
        return;
    }
    QDialog::accept();
}

}  // namespace snap
