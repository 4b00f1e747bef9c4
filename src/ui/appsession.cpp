/*
 * Holds the state that the desktop program's windows share, and forwards change notices as Qt
 * signals.
 */
#include "ui/appsession.h"

namespace snap {

CAppSession::CAppSession(SettingsStore& store, ProjectDialogs& dialogs, std::string profilePath,
                         std::string defaultFolder, QObject* parent)
    : QObject(parent), store_(store), dialogs_(dialogs), profilePath_(std::move(profilePath)) {
    (void)LoadSettings(settings_, store_);
    (void)profiles_.LoadProfiles(profilePath_);
    // commands_ is built last because it keeps references to project_, profiles_ and store_.
    // Settings and profiles are loaded before it, and a failed load is ignored and keeps the
    // defaults.
    commands_ = std::make_unique<CProjectCommands>(project_, profiles_, profilePath_, store_,
                                                   dialogs_, std::move(defaultFolder));
}

CAppSession::~CAppSession() = default;

void CAppSession::SetCrawlRunning(bool running) {
    // A signal goes out only when the flag really changes, so a repeated call emits nothing.
    if (running == crawlRunning_) return;
    crawlRunning_ = running;
    emit CrawlRunningChanged(running);
}

void CAppSession::NotifyProjectReplaced() {
    emit ProjectReplaced();
}
void CAppSession::NotifyTasksChanged() {
    emit TasksChanged();
}
void CAppSession::NotifyProfilesChanged() {
    emit ProfilesChanged();
}

}  // namespace snap
