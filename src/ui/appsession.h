#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "records/appsettings.h"
#include "records/settingsstore.h"
#include "store/profilelist.h"
#include "store/projectcommands.h"
#include "store/projectdialogs.h"
#include "store/projectfile.h"

namespace snap {

// What the desktop program's windows share: the settings, the open project and its picture
// databases, the profile list, the project commands and whether a crawl runs. The main window
// owns it; the project window, the forms and the monitor are handed a reference and tell each
// other of changes through its signals, never by reaching into one another.
//
// Threads: the user-interface thread only. The crawl reaches the windows through bridge/.
class CAppSession : public QObject {
    Q_OBJECT
public:
    // store and dialogs outlive the session. profilePath is the profile file of the
    // installation; defaultFolder is where a first save suggests its file name.
    CAppSession(SettingsStore& store, ProjectDialogs& dialogs, std::string profilePath,
                std::string defaultFolder, QObject* parent = nullptr);
    ~CAppSession() override;

    [[nodiscard]] SettingsStore& store() { return store_; }
    [[nodiscard]] AppSettings& settings() { return settings_; }
    [[nodiscard]] CProjectFile& project() { return project_; }
    [[nodiscard]] CProfileList& profiles() { return profiles_; }
    [[nodiscard]] CProjectCommands& commands() { return *commands_; }
    [[nodiscard]] ProjectDialogs& dialogs() { return dialogs_; }
    [[nodiscard]] const std::string& profilePath() const { return profilePath_; }

    // The crawl-running flag: set before a crawl starts (so that nothing re-enters the link
    // store while paused links load) and cleared when the crawl has ended.
    [[nodiscard]] bool crawlRunning() const { return crawlRunning_; }
    void SetCrawlRunning(bool running);

    // Tell the other windows that the project was replaced (New, Open, reopening at start),
    // or that its task or profile records changed.
    void NotifyProjectReplaced();
    void NotifyTasksChanged();
    void NotifyProfilesChanged();

    // The project window's selection: the forms show the chosen task or profile after storing
    // the one they showed; the picture views take the task as their filter.
    void SelectTask(int taskId);
    void SelectProfile(int profileId);
    // Asks the open forms to store their edits into the records (before a save, or before a
    // new task copies the root record).
    void RequestStoreForms();
    // Asks for a help page by its topic file name.
    void RequestHelp(const QString& topic);

    // The profile chosen in the task options form, while that form exists: a profile chosen
    // there cannot be removed.
    [[nodiscard]] std::optional<int32_t> optionFormProfileId() const { return optionFormProfile_; }
    void SetOptionFormProfileId(std::optional<int32_t> id) { optionFormProfile_ = id; }

    // The text dropped on the drop box and not yet taken by the new-task wizard, which offers
    // it as the starting address and empties it when it closes; empty when none waits. The
    // drop box refuses a drop while it is set.
    QString droppedUrl;

signals:
    void ProjectReplaced();
    void TasksChanged();
    void ProfilesChanged();
    void CrawlRunningChanged(bool running);
    void TaskSelected(int taskId);
    void ProfileSelected(int profileId);
    void StoreFormsRequested();
    void HelpRequested(const QString& topic);

private:
    SettingsStore& store_;
    ProjectDialogs& dialogs_;
    std::string profilePath_;
    AppSettings settings_;
    CProjectFile project_;
    CProfileList profiles_;
    std::unique_ptr<CProjectCommands> commands_;
    bool crawlRunning_ = false;
    std::optional<int32_t> optionFormProfile_;
};

}  // namespace snap
