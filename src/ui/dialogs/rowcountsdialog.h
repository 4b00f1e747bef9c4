#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include "common/rowprogress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace snap {

// The progress of a run over database rows that the user watches and may cancel: a group
// with the bar (0 to 100), the number of rows and the two counts of the run's outcomes, and
// Cancel. The run drives it as its CRowProgress; Poll dispatches events while the run goes on,
// and since the dialog is application-modal only its own input is taken meanwhile. It hides
// itself once every row is stepped. Cancel, Esc and closing the window cancel the run; the
// dialog stays until the run has ended.
//
// Threads: the user-interface thread (the run runs there too).
class CRowCountsDialog : public QDialog, public CRowProgress {
    Q_OBJECT
public:
    // The texts of the dialog; the counts are shown in the order given by acceptedFirst.
    struct Texts {
        QString title;
        QString group;
        QString total;
        QString accepted;
        QString rejected;
        bool acceptedFirst = true;
    };

    explicit CRowCountsDialog(const Texts& texts, QWidget* parent = nullptr);

    void Poll() override;

    QProgressBar* bar;
    QLabel* totalCount;
    QLabel* acceptedCount;
    QLabel* rejectedCount;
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
