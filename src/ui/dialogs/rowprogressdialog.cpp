#include "ui/dialogs/rowprogressdialog.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace snap {

CRowProgressDialog::CRowProgressDialog(const QString& label, QWidget* parent)
    : dialog_(new QProgressDialog(label, QStringLiteral("Cancel"), 0, 100, parent)) {
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(500);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    QObject::connect(dialog_, &QProgressDialog::canceled, [this] { Cancel(); });
}

CRowProgressDialog::~CRowProgressDialog() {
    delete dialog_;
}

void CRowProgressDialog::Poll() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CRowProgressDialog::Changed() {
    dialog_->setValue(percent());
}

}  // namespace snap
