#pragma once

#include <QString>

#include "common/rowprogress.h"

class QProgressDialog;
class QWidget;

namespace snap {

// A long run over database rows on the user-interface thread, shown in an application-modal
// progress dialog whose Cancel button cancels the run. The dialog's events are dispatched
// between rows, so it repaints and takes the click while the run goes on.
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
    QProgressDialog* dialog_;
};

}  // namespace snap
