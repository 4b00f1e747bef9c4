#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "common/rowprogress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace snap {

// The progress of a search run, "Searching pictures...": the bar, the number of pictures, of
// rejected ones ("No march:") and of matches ("March:"), and Cancel. The run drives it as its
// CRowProgress; Poll dispatches events while the run goes on, and since the dialog is
// application-modal only its own input is taken meanwhile. It hides itself once every row is
// stepped. Cancel, Esc and closing the window cancel the run.
//
// Threads: the user-interface thread (the run runs there too).
class CSearchingDlg : public QDialog, public CRowProgress {
    Q_OBJECT
public:
    explicit CSearchingDlg(QWidget* parent = nullptr);

    void Poll() override;

    QProgressBar* bar;
    QLabel* totalCount;
    QLabel* rejectedCount;
    QLabel* matchedCount;
    QPushButton* cancelButton;

public slots:
    void reject() override;

protected:
    void Changed() override;

private:
    void ShowCounts();

    QElapsedTimer sinceDispatch_;
};

}  // namespace snap
