#pragma once

#include "store/maintenance.h"
#include "ui/dialogs/rowcountsdialog.h"

namespace snap {

// "Maintenancing database...": the progress of a database maintenance run, with the number of
// rows ("Total items:"), the rows kept ("Finished:") and the deleted ones dropped or passed
// over ("Removed:"), and Cancel.
class CMaintanceDlg : public CRowCountsDialog {
    Q_OBJECT
public:
    explicit CMaintanceDlg(QWidget* parent = nullptr);
};

class CAppSession;

// Runs a maintenance command on the session's project with the progress dialog, the
// thumbnails fitted to the picture views' tiles less 10 pixels each way, and tells the user
// the outcome: the summary when it is done, the command's failure message when it failed,
// nothing when it was cancelled. The caller stops whatever reads the databases first and
// reopens the project when the result says so.
MaintenanceResult RunMaintenanceDialog(CAppSession& session, MaintenanceKind kind, QWidget* parent);

}  // namespace snap
