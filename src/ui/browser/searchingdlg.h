#pragma once

#include "ui/dialogs/rowcountsdialog.h"

namespace snap {

// The progress of a search run, "Searching pictures...": the bar, the number of pictures, of
// rejected ones ("No march:") and of matches ("March:"), and Cancel.
class CSearchingDlg : public CRowCountsDialog {
    Q_OBJECT
public:
    explicit CSearchingDlg(QWidget* parent = nullptr);
};

}  // namespace snap
