/*
 * Carries out the project menu commands against a CProjectFile and a CProfileList, asking every
 * question and showing every message through ProjectDialogs. Opening goes through LeaveProject
 * (save, then reset) and OpenAt, which on failure leaves an untitled project holding only a new
 * root record. A successful open or first save is recorded by Remember, which writes the recent
 * list to the SettingsStore at once, while settings_ (last folder, suggestion counter, reopened
 * project) is written only by CloseProject. SaveProject writes the profile file first, then saves
 * in place or, for an untitled project with changes, asks for a name and creates the file.
 */
#include "store/projectcommands.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "store/projectopen.h"
#include "store/taskpictures.h"

namespace snap {
namespace {

constexpr const char* kTitlePrefix = "Snapgarner 1.1-";
constexpr const char* kSaveFailedText = "Save project failed.";
constexpr const char* kPasswordWriteFailedText = "Write project file failed.Can't save password";
constexpr const char* kRemoveTaskQuestion = "Are you sure to remove this task and it's pictures?";

// The folder of a project path: the text before its last separator.
std::string FolderOf(const std::string& path) {
    // Only '/' separates; "dir/sub/P.SGP" gives "dir/sub", and a path without one gives an empty
    // folder, so SuggestionFolder falls back to defaultFolder_.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A path as given on a command line, made absolute against the current folder.
std::string FullPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // On a filesystem error the path is used as given; otherwise "." and ".." steps are folded
    // after joining the current folder.
    return error ? path : absolute.lexically_normal().string();
}

}  // namespace

CProjectCommands::CProjectCommands(CProjectFile& project, CProfileList& profiles,
                                   std::string profilePath, SettingsStore& store,
                                   ProjectDialogs& dialogs, std::string defaultFolder)
    : project_(project),
      profiles_(profiles),
      profilePath_(std::move(profilePath)),
      store_(store),
      dialogs_(dialogs),
      defaultFolder_(std::move(defaultFolder)),
      settings_(LoadProjectSettings(store)),
      recent_(LoadRecentFileList(store)) {}

bool CProjectCommands::OpenAt(const std::string& path) {
    if (!path.empty()) {
        project_.lastError = 0;  // so that a failure without a code is not taken for an old one
        // The prompt lets Open ask for a password and report a wrong one through the dialogs.
        const PasswordPrompt prompt =
            MakePasswordPrompt([this] { return dialogs_.AskPassword(); },
                               [this](std::string_view text) { dialogs_.ShowMessage(text); });
        if (project_.Open(path, prompt)) return true;
        // A file that is no project is passed over in silence; a project that another program
        // holds, or whose pictures cannot be read, is not.
        if (OpenFailureNeedsMessage(project_)) {
            dialogs_.ShowMessage(OpenFailureText(project_, path));
        }
    }
    // Reached on an empty path and after a failed open; clearing modified after AddTask keeps the
    // fresh project from counting as changed, so SaveProject asks no file name for it.
    project_.Reset();
    project_.AddTask(NewRootRecord());
    project_.modified = false;
    return false;
}

void CProjectCommands::LeaveProject() {
    // A cancelled save is not reported, and the reset then discards the untitled project.
    if (SaveProject() == SaveOutcome::Failed) dialogs_.ShowMessage(kSaveFailedText);
    project_.Reset();
}

void CProjectCommands::Remember(const std::string& path) {
    // lastPath changes in memory only; CloseProject writes it to the store.
    settings_.lastPath = FolderOf(path);
    recent_.Add(path);
    // The list is written at once so that it survives a crash; a store that cannot be written
    // only costs the list.
    (void)SaveRecentFileList(recent_, store_);
}

bool CProjectCommands::ReopenAtStart(const std::string& commandLinePath) {
    // Without a command-line path the last RECENT project is reopened; when that is empty too,
    // OpenAt makes an untitled project.
    return OpenAt(commandLinePath.empty() ? settings_.recent : FullPath(commandLinePath));
}

void CProjectCommands::NewProject() {
    LeaveProject();
    // The empty path goes straight to the untitled fallback.
    OpenAt({});
}

bool CProjectCommands::OpenProject() {
    const auto chosen = dialogs_.AskFileName(ProjectDialogs::FileDialogKind::Open,
                                             SuggestionFolder() + "/*." + kProjectExtension);
    if (!chosen) return false;
    return OpenPath(*chosen);
}

bool CProjectCommands::OpenPath(const std::string& path) {
    // The current project is saved and emptied before the open, so a failed open leaves an
    // untitled project rather than the old one.
    LeaveProject();
    if (!OpenAt(path)) return false;
    // The path the project reports after opening is remembered, not the text passed in.
    Remember(project_.path());
    return true;
}

std::string CProjectCommands::SuggestionFolder() const {
    return settings_.lastPath.empty() ? defaultFolder_ : settings_.lastPath;
}

std::string CProjectCommands::SuggestedFileName() const {
    char name[32];
    // lastNum is zero-padded to four digits: 7 gives "Project0007." plus the extension; larger
    // numbers print all their digits.
    std::snprintf(name, sizeof name, "Project%04d.%s", static_cast<int>(settings_.lastNum),
                  kProjectExtension);
    return (std::filesystem::path(SuggestionFolder()) / name).string();
}

CProjectCommands::SaveOutcome CProjectCommands::SaveProject() {
    // Forms are stored first so that their edits reach the records before the profile and project
    // files are written.
    if (storeForms) storeForms();
    // A profile file that cannot be written is reported but does not stop the project save.
    if (!profiles_.SaveProfiles(profilePath_)) {
        dialogs_.ShowMessage("The profile file " + profilePath_ + " cannot be written.");
    }
    // A titled project, or an untitled one without changes, is saved without asking for a name.
    if (!project_.path().empty() || !project_.modified) {
        return project_.Save() ? SaveOutcome::Saved : SaveOutcome::Failed;
    }
    const std::string suggestion = SuggestedFileName();
    const auto chosen = dialogs_.AskFileName(ProjectDialogs::FileDialogKind::Save, suggestion);
    if (!chosen) return SaveOutcome::Cancelled;
    // The counter advances only when the suggested name is taken unchanged, so the next suggestion
    // differs.
    if (*chosen == suggestion) ++settings_.lastNum;
    settings_.lastPath = FolderOf(*chosen);
    // A failure in Create or Save returns Failed before the path is remembered.
    if (!project_.Create(*chosen) || !project_.Save()) return SaveOutcome::Failed;
    Remember(*chosen);
    return SaveOutcome::Saved;
}

void CProjectCommands::CloseProject() {
    if (SaveProject() == SaveOutcome::Failed) dialogs_.ShowMessage(kSaveFailedText);
    // Only a titled project becomes RECENT, and only then are the settings written.
    if (!project_.path().empty()) {
        settings_.recent = project_.path();
        // Nothing is left to tell at exit when the store cannot be written.
        (void)SaveProjectSettings(settings_, store_);
    }
    project_.Close();
}

bool CProjectCommands::SetPassword(std::string_view text) {
    // The text is cut to kMaxPasswordChars before it reaches the project.
    if (project_.SetPassword(text.substr(0, kMaxPasswordChars))) return true;
    dialogs_.ShowMessage(kPasswordWriteFailedText);
    return false;
}

bool CProjectCommands::RemoveTask(int32_t taskId, CRowProgress& progress) {
    // The root record (id 0) and unknown ids are refused before the user is asked.
    if (taskId == 0 || !project_.FindTask(taskId)) return false;
    if (!dialogs_.AskQuestion(kRemoveTaskQuestion)) return false;
    // Zero means the deletion stopped; the task record is then kept.
    if (DeleteTaskPictures(project_.pictures, project_.folder(), taskId, progress) == 0) {
        return false;
    }
    // Pictures that could not be deleted are counted by the progress; the task is still removed.
    if (progress.rejected() > 0) {
        dialogs_.ShowMessage(std::to_string(progress.rejected()) +
                             " pictures of this task could not be deleted.");
    }
    return project_.RemoveTask(taskId) >= 0;
}

std::string CProjectCommands::WindowTitle() const {
    // An untitled project has an empty path, so the title is the prefix alone.
    return kTitlePrefix + project_.path();
}

}  // namespace snap
