#pragma once

#include <QPointer>
#include <QString>

#include "common/rowprogress.h"

class QProgressDialog;
class QWidget;

namespace snap {

// A long run over database rows on the user-interface thread, shown in an application-modal
// progress dialog whose Cancel button cancels the run. The dialog is made when the run
// announces its rows and appears only when the run lasts; events are dispatched between rows
// (user input only once the modal dialog shows, so nothing else re-enters the run).
class CRowProgressDialog : public CRowProgress {
public:
    CRowProgressDialog(const QString& label, QWidget* parent);
    ~CRowProgressDialog() override;
    CRowProgressDialog(const CRowProgressDialog&) = delete;
    CRowProgressDialog& operator=(const CRowProgressDialog&) = delete;

    void Poll() override;

protected:
    void Changed() override;

private:
    QString label_;
    QPointer<QWidget> parent_;
    QProgressDialog* dialog_ = nullptr;
};

}  // namespace snap
