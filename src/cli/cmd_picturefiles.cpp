// Verbs on picture files: copy and move of one picture, and delete, copy and move of the
// checked pictures of a task, the way the picture views do them.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>

#include "cli/checkedpictures.h"
#include "cli/commands.h"
#include "cli/interruptprogress.h"
#include "cli/projectaccess.h"
#include "cli/verboptions.h"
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

// What copy and move work on: one picture and its target, or the checked pictures.
struct CopyOptions {
    CheckedPicturesOptions checked;  // path, password, --task and --json
    bool bulk = false;               // --checked
    std::string idOrFolder;
    std::optional<std::string> target;
    bool replace = false;
};

// copy or move of one picture: FILE.SGP ID TARGET.
int RunOne(const CopyOptions& options, bool move) {
    const auto id = static_cast<int32_t>(ParseWholeNumber(options.idOrFolder, 1, INT32_MAX, "ID"));
    CProjectFile project;
    OpenProject(project, options.checked.path, options.checked.password);
    auto row = project.pictures.rows.FindById(id);
    if (!row) throw Failure("There is no picture with id " + std::to_string(id) + ".");

    const std::string target = SingleTarget(*options.target, *row);
    // Without --replace a file already at the target is kept, as when the overwrite question
    // is answered No.
    const ExistingTarget existing =
        options.replace ? ExistingTarget::Replace : ExistingTarget::Keep;
    const FileOpResult result =
        move ? MovePictureRow(project.pictures, project.folder(), *row, target, existing)
             : CopyPictureRow(project.folder(), *row, target, existing);
    if (!result.ok) throw Failure(Printable(result.error));
    Print(options.checked.json ? Value().Add("path", target) : Value(target), options.checked.json);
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

}  // namespace

int RunCheckedPictures(const CheckedPicturesOptions& options, BulkCommand command) {
    const bool json = options.json;
    std::string folder;
    if (command != BulkCommand::DeleteChecked) {
        if (!IsFolder(options.folder))
            throw Failure(Printable(options.folder) + " is not a folder.");
        folder = options.folder;
        if (folder.back() != '/') folder += '/';
    }
    const int32_t taskId = options.task.value_or(0);

    CProjectFile project;
    OpenProject(project, options.path, options.password);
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

namespace {

int RunCopyOrMove(const CopyOptions& options, bool move) {
    if (!options.bulk) {
        if (!options.target) throw UsageError("give the picture's ID and a TARGET, or --checked");
        return RunOne(options, move);
    }
    if (options.target) throw UsageError("--checked takes one FOLDER, not an ID and a TARGET");
    CheckedPicturesOptions checked = options.checked;
    checked.folder = options.idOrFolder;
    return RunCheckedPictures(checked, move ? BulkCommand::MoveChecked : BulkCommand::CopyChecked);
}

constexpr const char* kCopyNote =
    "TARGET: a file, or a folder for the picture's file name; a file already there is kept "
    "unless --replace is given. --checked works on the checked pictures of the task (of every "
    "task without --task) and names them NAME_SAVEDNAME in FOLDER: copy replaces a file of "
    "that name, move keeps it and leaves that picture in the project. Ctrl-C cancels between "
    "pictures (exit 3).";

void AddCopyOrMove(CLI::App& tool, VerbRun& chosen, bool move) {
    auto options = std::make_shared<CopyOptions>();
    CLI::App* verb = AddVerb(tool, chosen, move ? "move" : "copy",
                             move ? "Moves a picture's file, or the checked pictures' files, and "
                                    "marks the moved rows deleted"
                                  : "Copies a picture's file, or the checked pictures' files",
                             [options, move] { return RunCopyOrMove(*options, move); });
    AddRequiredWord(*verb, "FILE.SGP", options->checked.path, "the project file");
    AddRequiredWord(*verb, "ID", options->idOrFolder,
                    "the picture's id; with --checked, the FOLDER the files go to");
    AddText(*verb, "TARGET", options->target, "", "where the picture's file goes");
    CLI::Option* checked =
        verb->add_flag("--checked", options->bulk, "works on the checked pictures");
    AddNumber(*verb, "--task", options->checked.task, 0, INT32_MAX,
              "with --checked: the task whose pictures (0 every task)")
        ->needs(checked);
    verb->add_flag("--replace", options->replace,
                   "replaces a file already at TARGET (not with --checked)")
        ->excludes(checked);
    AddPasswordOption(*verb, options->checked.password);
    AddJsonFlag(*verb, options->checked.json);
    verb->footer(kCopyNote);
}

}  // namespace

void AddPictureFileVerbs(CLI::App& tool, VerbRun& chosen) {
    AddCopyOrMove(tool, chosen, false);
    AddCopyOrMove(tool, chosen, true);
}

}  // namespace snap::cli
