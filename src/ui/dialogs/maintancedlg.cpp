/*
 * Runs a database maintenance command behind its progress dialog, then shows a message that fits
 * the result code.
 */
#include "ui/dialogs/maintancedlg.h"

#include "ui/appsession.h"

namespace snap {

CMaintanceDlg::CMaintanceDlg(QWidget* parent)
    : CRowCountsDialog({QStringLiteral("Maintenancing database..."),
                        QStringLiteral("Maintenancing..."), QStringLiteral("Total items:"),
                        QStringLiteral("Finished:"), QStringLiteral("Removed:"), true},
                       parent) {}

MaintenanceResult RunMaintenanceDialog(CAppSession& session, MaintenanceKind kind,
                                       QWidget* parent) {
    MaintenanceResult result;
    {
        // The progress dialog lives only in this block, so it is gone before any message box
        // appears.
        CMaintanceDlg progress(parent);
        progress.show();
        // Thumbnails are fitted to the tile size less 10 each way: for example, 120×90 tiles give
        // 110×80.
        result =
            RunMaintenance(kind, session.project().pictures, progress,
                           session.settings().thumbWidth - 10, session.settings().thumbHeight - 10);
    }
    if (result.code == kMaintenanceDone) {
        session.dialogs().ShowMessage(MaintenanceSummary(kind, result.count));
    } else if (result.code == kMaintenanceFailed) {
        session.dialogs().ShowMessage(MaintenanceFailureText(kind));
    }
    return result;
}

}  // namespace snap
