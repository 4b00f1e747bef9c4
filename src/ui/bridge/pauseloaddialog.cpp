/*
 * Shows a modal progress dialog while paused links load. The loader calls SetTotal once, then
 * Report once for each record, and polls Cancelled in between; Cancelled is also where the dialog
 * gets to handle its events.
 */
#include "ui/bridge/pauseloaddialog.h"

#include <QCoreApplication>

namespace snap {
namespace {

// How often the load lets the dialog handle its events (Cancel, repainting).
constexpr qint64 kEventsEveryMs = 30;

}  // namespace

CPauseLoadDialog::CPauseLoadDialog(QWidget* parent) : QProgressDialog(parent) {
    setWindowTitle(QStringLiteral("Snapgarner"));
    setLabelText(QStringLiteral("Loading paused links..."));
    setCancelButtonText(QStringLiteral("Cancel"));
    setWindowModality(Qt::ApplicationModal);
    setRange(0, 100);
    setMinimumDuration(0);
    // With autoReset and autoClose off, reaching 100 neither resets nor closes the dialog; Report
    // hides it instead.
    setAutoReset(false);
    setAutoClose(false);
    setMinimumWidth(360);
}

void CPauseLoadDialog::SetTotal(int64_t total) {
    total_ = total;
    processed_ = 0;
    setLabelText(QStringLiteral("Loading paused links... (%1)").arg(total));
    setValue(0);
    show();
    // The timer is invalidated so that the first Cancelled call handles events at once.
    sinceEvents_.invalidate();
}

void CPauseLoadDialog::Report(bool) {
    ++processed_;
    // Shows the percentage done: 125 of 250 gives 50, and a total of 0 stays at 0.
    const int position = total_ > 0 ? static_cast<int>(processed_ * 100 / total_) : 0;
    if (position != value()) setValue(position);
    if (processed_ >= total_) hide();
}

bool CPauseLoadDialog::Cancelled() {
    if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= kEventsEveryMs) {
        QCoreApplication::processEvents();
        sinceEvents_.start();
    }
    return wasCanceled();
}

}  // namespace snap
