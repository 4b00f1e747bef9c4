#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/rowprogress.h"
#include "records/settingsstore.h"
#include "records/uisettings.h"
#include "store/profilelist.h"
#include "store/projectdialogs.h"
#include "store/projectfile.h"

namespace snap {

// The project commands of the desktop program without its windows: New, Open (from the file
// dialog, the recent list or a path handed over by the shell), Save with the suggested file
// name, reopening the last project at start, closing, Set Password and Remove Task. The
// front end carries out what is left around each command (the wait cursor, rebuilding the task
// tree from the records, the window title, refreshing the picture views) once it returns.
//
// A project is titled (a path, its file open) or untitled (no path, a root record only until
// tasks are added). Every command that leaves the current project saves it first.
//
// Threads: the user-interface thread, like the project it works on.
class CProjectCommands {
public:
    enum class SaveOutcome { Saved, Failed, Cancelled };

    // Reads "PROJECT" and the recent-project list from the store. defaultFolder is where the
    // suggested file name of a first save lies while no project was opened or saved yet.
    CProjectCommands(CProjectFile& project, CProfileList& profiles, std::string profilePath,
                     SettingsStore& store, ProjectDialogs& dialogs, std::string defaultFolder);

    // Called first by every save: the front end stores its open forms into the records
    // (UpdateTask, UpdateProfile). May be empty.
    std::function<void()> storeForms;

    // Opens the project named on the command line (made a full path), or without one the
    // project open at the last exit ("RECENT"). True when a project was opened; otherwise the
    // program goes on with an untitled project.
    bool ReopenAtStart(const std::string& commandLinePath);
    // New Project: saves (a cancelled save dialog discards the untitled project), then makes
    // an untitled project.
    void NewProject();
    // Open Project: asks for a file (Cancel changes nothing), saves the current project and
    // opens the chosen one. True when it was opened.
    bool OpenProject();
    // Opens a path from the recent-project list or from the shell, as Open Project does after
    // its dialog. True when it was opened.
    bool OpenPath(const std::string& path);
    // Save Project: saves a titled project in place; an untitled project with changes asks for
    // a file name first (the suggestion "<folder>/ProjectNNNN.SGP").
    SaveOutcome SaveProject();
    // At exit: saves, remembers a titled project in "PROJECT" and closes it.
    void CloseProject();
    // Stores (non-empty text) or removes (empty text) the open project's password; the text is
    // cut to the password box's 32 characters. Tells the user when it cannot be written.
    bool SetPassword(std::string_view text);
    // Remove Task: asks, deletes the task's pictures (stopping, with the task kept, when that
    // is cancelled) and removes the task record. False when nothing was removed. The root
    // record is never removed.
    bool RemoveTask(int32_t taskId, CRowProgress& progress);

    // The file name a first save suggests.
    [[nodiscard]] std::string SuggestedFileName() const;
    // "Snapgarner 1.1-" followed by the project's path.
    [[nodiscard]] std::string WindowTitle() const;
    [[nodiscard]] const RecentFileList& recentFiles() const { return recent_; }
    [[nodiscard]] const ProjectSettings& settings() const { return settings_; }

private:
    // Opens path, or falls back to an untitled project. True when opened.
    bool OpenAt(const std::string& path);
    // Saves the current project (telling the user when that fails) and empties it.
    void LeaveProject();
    // After a titled project was opened or saved: LASTPATH and the recent-project list.
    void Remember(const std::string& path);
    [[nodiscard]] std::string SuggestionFolder() const;

    CProjectFile& project_;
    CProfileList& profiles_;
    std::string profilePath_;
    SettingsStore& store_;
    ProjectDialogs& dialogs_;
    std::string defaultFolder_;
    ProjectSettings settings_;
    RecentFileList recent_;
};

}  // namespace snap
