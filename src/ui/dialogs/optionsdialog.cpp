/*
 * Builds the options dialog from the four option pages and runs it as the Options command, copying
 * the edited values back into the session and its store on OK.
 */
#include "ui/dialogs/optionsdialog.h"

#include "net/transfersettings.h"
#include "ui/appsession.h"
#include "ui/helppages.h"

namespace snap {

COptionsDialog::COptionsDialog(OptionValues& values, QWidget* parent) : CSettingsDialog(parent) {
    setWindowTitle(QStringLiteral("System options"));
    SetHelpTopic(QString::fromLatin1(kOptionsHelpPage));
    // Each factory captures values by reference and runs only when its page is first shown, so
    // values must still be alive then. The empty captions leave the band blank.
    AddPage(QStringLiteral("General"), {},
            [this, &values] { return new CPropConnection(values, this); });
    AddPage(QStringLiteral("Download"), {},
            [this, &values] { return new CPropDownload(values, this); });
    AddPage(QStringLiteral("Browser&Viewer"), {},
            [this, &values] { return new CPropBrowser(values, this); });
    AddPage(QStringLiteral("Slide Show"), {},
            [this, &values] { return new CPropSlideShow(values, this); });
    // Room for the tallest page, so that the frame keeps its size from page to page.
    resize(660, 430);
}

bool RunOptionsDialog(CAppSession& session, QWidget* parent) {
    // The dialog edits this copy, so the session's settings change only after OK.
    OptionValues values{session.settings(), InsecureTlsSetting(session.store())};
    COptionsDialog dialog(values, parent);
    QObject::connect(&dialog, &CSettingsDialog::HelpRequested, &session, &CAppSession::RequestHelp);
    if (dialog.exec() != QDialog::Accepted) return false;
    session.settings() = values.settings;
    // The certificate flag is stored as 1 or 0 under the same section and key that
    // InsecureTlsSetting reads.
    session.store().SetInt("CONNECTION", "INSECURETLS", values.insecureTls ? 1 : 0);
    (void)SaveSettings(session.settings(), session.store());
    return true;
}

}  // namespace snap
