/*
 * Maps CRowProgress callbacks onto a progress dialog that is created lazily. Changed creates the
 * dialog on the first report and then sets its percent. Poll dispatches events between rows.
 */
#include "ui/dialogs/rowprogressdialog.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace snap {

CRowProgressDialog::CRowProgressDialog(const QString& label, QWidget* parent)
    : label_(label), parent_(parent) {}

CRowProgressDialog::~CRowProgressDialog() {
    delete dialog_;
}

void CRowProgressDialog::Poll() {
    const bool shown = dialog_ && dialog_->isVisible();
    QCoreApplication::processEvents(shown ? QEventLoop::AllEvents
                                          : QEventLoop::ExcludeUserInputEvents);
}

void CRowProgressDialog::Changed() {
    if (!dialog_) {
        dialog_ = new QProgressDialog(label_, QStringLiteral("Cancel"), 0, 100, parent_);
        dialog_->setWindowModality(Qt::ApplicationModal);
        // The dialog stays hidden for the first 500 ms. With auto-close and auto-reset off, it
        // neither closes nor rewinds when the value reaches 100.
        dialog_->setMinimumDuration(500);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        // The lambda captures this. Deleting dialog_ in the destructor also removes this
        // connection.
        QObject::connect(dialog_, &QProgressDialog::canceled, [this] { Cancel(); });
    }
    dialog_->setValue(percent());
}

}  // namespace snap
