#pragma once

#include "ui/dialogs/optionpages.h"

namespace snap {

class CAppSession;

// "System options": the page frame with the pages "General", "Download", "Browser&Viewer" and
// "Slide Show" over values. OK writes every page that was made back into values (after its
// range checks); pages never made leave theirs as they were.
//
// Threads: the user-interface thread.
class COptionsDialog : public CSettingsDialog {
    Q_OBJECT
public:
    // values outlives the dialog.
    explicit COptionsDialog(OptionValues& values, QWidget* parent = nullptr);
};

// The Options command: shows the dialog over the session's settings and, on OK, copies the
// values back into them and saves them (with the certificate check) to the session's settings
// store. Cancel changes nothing. True when the dialog ended with OK.
bool RunOptionsDialog(CAppSession& session, QWidget* parent);

}  // namespace snap
