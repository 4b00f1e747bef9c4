// Verbs on picture files: copy and move of one picture, and delete, copy and move of the
// checked pictures of a task, the way the picture views do them.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "cli/commands.h"
#include "cli/interruptprogress.h"
#include "cli/projectaccess.h"
#include "common/displaytext.h"
#include "common/fixedtext.h"
#include "store/filetransfer.h"
#include "store/picturefiles.h"

namespace snap::cli {
namespace {

namespace fs = std::filesystem;

// A text from a file name or a record, safe to print on a terminal.
std::string Printable(const std::string& text) {
    return WithVisibleControls(DisplayText(text));
}

bool IsFolder(const std::string& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

// Where one picture goes: the target, or, when the target is a folder, the picture's file name
// in that folder (as the save dialog offers it).
std::string SingleTarget(const std::string& target, const PictureRecord& row) {
    if (!IsFolder(target)) return target;
    std::string name(GetText(row.fileName));
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    if (name.empty() || name == "." || name == "..") name = "picture";
    return (fs::path(target) / name).string();
}

// copy or move of one picture: FILE.SGP ID TARGET.
int RunOne(CArgs& args, bool move) {
    const auto password = args.Option("--password");
    const bool replace = args.Flag("--replace");
    const auto words = args.Positionals(3, 3);
    const auto id = static_cast<int32_t>(ParseNumber(words[1], 1, 0x7fffffff, "picture id"));
    CProjectFile project;
    OpenProject(project, words[0], password);
    auto row = project.pictures.rows.FindById(id);
    if (!row) throw Failure("There is no picture with id " + std::to_string(id) + ".");

    const std::string target = SingleTarget(words[2], *row);
    // Without --replace a file already at the target is kept, as when the overwrite question
    // is answered No.
    const ExistingTarget existing = replace ? ExistingTarget::Replace : ExistingTarget::Keep;
    const FileOpResult result =
        move ? MovePictureRow(project.pictures, project.folder(), *row, target, existing)
             : CopyPictureRow(project.folder(), *row, target, existing);
    if (!result.ok) throw Failure(Printable(result.error));
    std::printf("%s\n", Printable(target).c_str());
    return 0;
}

// The command's word in the tool's output.
const char* VerbOf(BulkCommand command) {
    switch (command) {
        case BulkCommand::DeleteChecked:
            return "delete";
        case BulkCommand::MoveChecked:
            return "move";
        case BulkCommand::CopyChecked:
            return "copy";
        default:
            return "";
    }
}

// delete, copy or move of the checked pictures: FILE.SGP [FOLDER].
int RunChecked(CArgs& args, BulkCommand command) {
    const auto password = args.Option("--password");
    const auto task = args.Number("--task", 0, 0x7fffffff);
    const bool json = args.Flag("--json");
    const bool needsFolder = command != BulkCommand::DeleteChecked;
    const auto words = args.Positionals(needsFolder ? 2 : 1, needsFolder ? 2 : 1);
    std::string folder;
    if (needsFolder) {
        if (!IsFolder(words[1])) throw Failure(Printable(words[1]) + " is not a folder.");
        folder = words[1];
        if (folder.back() != '/') folder += '/';
    }
    const auto taskId = static_cast<int32_t>(task.value_or(0));

    CProjectFile project;
    OpenProject(project, words[0], password);
    // As the view's page load does: the task's rows are brought together first.
    (void)project.pictures.rows.CountForTask(taskId);
    BulkOutcome outcome;
    {
        CInterruptibleProgress progress{std::string(BulkTitle(command))};
        outcome =
            RunBulkCommand(project.pictures, project.folder(), taskId, command, folder, progress);
    }

    const std::string report = BulkReport(command, outcome, folder);
    if (json) {
        Value::Array failures;
        for (const std::string& failure : outcome.failures) failures.emplace_back(failure);
        Value result;
        result.Add("command", VerbOf(command));
        result.Add("task", taskId);
        result.Add("report", report);
        result.Add("done", outcome.done);
        result.Add("noPictures", outcome.noPictures);
        result.Add("cancelled", outcome.cancelled);
        result.Add("failures", std::move(failures));
        Print(result, true);
    } else {
        std::printf("%s\n", Printable(report).c_str());
        for (const std::string& failure : outcome.failures) {
            std::fprintf(stderr, "%s\n", Printable(failure).c_str());
        }
    }
    if (outcome.cancelled) {
        std::fprintf(stderr, "Cancelled; the pictures not reached yet are as they were.\n");
        return 3;
    }
    return outcome.failures.empty() ? 0 : 1;
}

}  // namespace

int RunDeleteChecked(CArgs& args) {
    return RunChecked(args, BulkCommand::DeleteChecked);
}

int RunCopy(CArgs& args) {
    if (args.Flag("--checked")) return RunChecked(args, BulkCommand::CopyChecked);
    return RunOne(args, false);
}

int RunMove(CArgs& args) {
    if (args.Flag("--checked")) return RunChecked(args, BulkCommand::MoveChecked);
    return RunOne(args, true);
}

}  // namespace snap::cli
