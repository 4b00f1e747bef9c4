#include "ui/util/shellverbs.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "records/appsettings.h"
#include "settings/inisettingsstore.h"
#include "store/apppaths.h"
#include "ui/util/editcommand.h"

namespace snap {
namespace {

// The external viewer as the settings file holds it now (the options dialog saves on OK).
QString ExternalViewer() {
    const CIniSettingsStore store(SettingsFilePath());
    AppSettings settings;
    if (!LoadSettings(settings, store)) return {};
    return QString::fromStdString(settings.externalViewer);
}

}  // namespace

void RunShellVerb(ShellVerb verb, const QString& path) {
    if (verb == ShellVerb::Edit) {
        const std::optional<ProgramCall> call = EditCommand(ExternalViewer(), path);
        if (call && QProcess::startDetached(call->program, call->arguments)) return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace snap
