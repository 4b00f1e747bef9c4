/*
 * Runs the current-picture and bulk commands of a picture view. It asks the user through the
 * session's dialogs and the PictureFileDialogs interface, then hands the work to the view's pager
 * or to RunBulkCommand and shows any failure. Copy and Move share AskTarget, which proposes the
 * stored copy/move folder and saves the folder the user chooses. RunBulk checks that there are
 * pictures, asks for a folder and a confirmation, and runs under a progress window. When something
 * changed, it requests a reload and reselects.
 */
#include "ui/browser/picturecommands.h"

#include <QString>

#include "records/uisettings.h"
#include "ui/appsession.h"
#include "ui/browser/picturedialogs.h"
#include "ui/browser/thumbview.h"
#include "ui/dialogs/rowprogressdialog.h"

namespace snap {
namespace {

// Appends '/' only when the folder is non-empty and lacks one: "/pics" becomes "/pics/", and ""
// stays empty.
std::string FolderWithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The folder of a chosen path, with its separator.
std::string FolderOf(const std::string& path) {
    // "/a/b.jpg" gives "/a/"; a path without a slash gives an empty folder.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Takes the text after the last dot of the saved name: "x.tar.gz" gives "gz", and a name without a
// dot gives "".
std::string ExtensionOf(const char* savedName, size_t width) {
    const std::string name(savedName, strnlen(savedName, width));
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

CPictureCommands::CPictureCommands(CAppSession& session, PictureFileDialogs& dialogs,
                                   QWidget* parent)
    : session_(session), dialogs_(dialogs), parent_(parent) {}

// Only failures that carry a message are shown. Successes and failures without text stay silent.
void CPictureCommands::ShowFailure(const FileOpResult& result) {
    if (!result.ok && !result.error.empty()) session_.dialogs().ShowMessage(result.error);
}

void CPictureCommands::DeleteCurrent(CThumbView& view) {
    // Nothing happens without a current picture or when the user declines the question.
    if (!view.hasCurrentPicture()) return;
    if (!session_.dialogs().AskQuestion(kDeleteQuestion)) return;
    ShowFailure(view.pager().DeleteCurrent());
}

std::string CPictureCommands::AskTarget(const CThumbView& view) {
    const CPicturePager& pager = view.pager();
    const int index = pager.selectedIndex();
    // An invalid selection returns an empty target, which its callers treat as cancelled.
    if (index < 0 || index >= static_cast<int>(pager.items().size())) return {};
    const PictureRecord& row = pager.items()[static_cast<size_t>(index)].row;
    CopyMoveSettings copyMove = LoadCopyMoveSettings(session_.store());
    // The dialog starts in the saved folder, or the project folder when none is saved, with the
    // picture's file name appended.
    const std::string start = copyMove.defaultPath.empty()
                                  ? pager.projectFolder()
                                  : FolderWithSeparator(copyMove.defaultPath);
    const std::string fileName(row.fileName, strnlen(row.fileName, sizeof row.fileName));
    const auto target =
        dialogs_.AskTargetFile(start + fileName, ExtensionOf(row.savedName, sizeof row.savedName));
    // A cancelled dialog or an empty path leaves the stored folder unchanged.
    if (!target || target->empty()) return {};
    // The chosen folder becomes the next default. A failure to save the settings is ignored and
    // does not stop the command.
    copyMove.defaultPath = FolderOf(*target);
    (void)SaveCopyMoveSettings(copyMove, session_.store());
    return *target;
}

void CPictureCommands::CopyCurrent(CThumbView& view) {
    const std::string target = AskTarget(view);
    if (!target.empty()) ShowFailure(view.pager().CopyCurrent(target));
}

void CPictureCommands::MoveCurrent(CThumbView& view) {
    const std::string target = AskTarget(view);
    if (!target.empty()) ShowFailure(view.pager().MoveCurrent(target));
}

bool CPictureCommands::RunBulk(CThumbView& view, BulkCommand command) {
    ProjectDialogs& ask = session_.dialogs();
    // No pictures, or a negative filter, stops before any dialog.
    if (view.pager().pageBar().total <= 0 || view.pager().filter() < 0) {
        ask.ShowMessage(kNoPicturesInTaskText);
        return false;
    }
    std::string folder;
    // Move and Copy ask for the folder before any confirmation, so cancelling there leaves
    // everything untouched.
    if (command == BulkCommand::MoveChecked || command == BulkCommand::CopyChecked) {
        CopyMoveSettings copyMove = LoadCopyMoveSettings(session_.store());
        const auto chosen = dialogs_.AskTargetFolder(copyMove.defaultPath);
        if (!chosen || chosen->empty()) return false;
        folder = FolderWithSeparator(*chosen);
        copyMove.defaultPath = folder;
        (void)SaveCopyMoveSettings(copyMove, session_.store());
    }
    // Delete and Move ask for confirmation; Copy runs without one.
    if (command == BulkCommand::DeleteChecked && !ask.AskQuestion(kDeleteCheckedQuestion)) {
        return false;
    }
    if (command == BulkCommand::MoveChecked && !ask.AskQuestion(kMoveCheckedQuestion)) {
        return false;
    }
    CPictureBase& base = session_.project().pictures;
    BulkOutcome outcome;
    {
        // The inner scope closes the progress window before the report message appears.
        CRowProgressDialog progress(QString::fromUtf8(BulkTitle(command)), parent_);
        outcome = RunBulkCommand(base, view.pager().projectFolder(), view.pager().filter(), command,
                                 folder, progress);
    }
    if (outcome.noPictures) {
        ask.ShowMessage(kNoPicturesInTaskText);
        return false;
    }
    if (outcome.changed) {
        // A reload is requested and the selection restored only when files or rows actually
        // changed.
        base.reloadRequest = true;
        view.Reselect();
    }
    std::string report = BulkReport(command, outcome, folder);
    // Each failure is appended to the report on a line of its own.
    for (const std::string& failure : outcome.failures) report += "\n" + failure;
    ask.ShowMessage(report);
    return true;
}

}  // namespace snap
