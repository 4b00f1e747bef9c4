#include "ui/browser/searchingdlg.h"

namespace snap {

CSearchingDlg::CSearchingDlg(QWidget* parent)
    : CRowCountsDialog({QStringLiteral("Searching pictures..."), QStringLiteral("Searching..."),
                        QStringLiteral("Total pictures:"), QStringLiteral("March:"),
                        QStringLiteral("No march:"), false},
                       parent) {}

}  // namespace snap
