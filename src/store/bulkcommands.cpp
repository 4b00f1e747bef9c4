// The bulk commands of the picture views over the checked pictures of a task.

#include <cinttypes>
#include <cstdio>
#include <filesystem>

#include "common/fixedtext.h"
#include "store/filetransfer.h"
#include "store/picturefiles.h"

namespace snap {
namespace {

// What one row came to.
enum class RowResult { Untouched, Changed, Failed };

// Applies one bulk command to one row at a time and adds what happened to the caller's outcome. It
// keeps references to the base, both folder strings and the outcome, so it must not outlive the
// arguments of RunBulkCommand.
class CBulkRun {
public:
    CBulkRun(CPictureBase& base, const std::string& projectFolder, BulkCommand command,
             const std::string& targetFolder, BulkOutcome& outcome)
        : base_(base),
          projectFolder_(projectFolder),
          command_(command),
          targetFolder_(targetFolder),
          outcome_(outcome) {}

    // The check commands only switch rows between normal and checked, so rows in any other state
    // are left alone. For example, InvertChecked over two normal rows and one checked row gives
    // checked 2 and unchecked 1.
    RowResult Apply(PictureRecord& row) {
        switch (command_) {
            case BulkCommand::CheckNone:
                return row.state == kPictureChecked ? Save(row, kPictureNormal)
                                                    : RowResult::Untouched;
            case BulkCommand::CheckAll:
                return row.state == kPictureNormal ? Save(row, kPictureChecked)
                                                   : RowResult::Untouched;
            case BulkCommand::InvertChecked:
                if (row.state == kPictureNormal) return Save(row, kPictureChecked);
                if (row.state == kPictureChecked) return Save(row, kPictureNormal);
                return RowResult::Untouched;
            case BulkCommand::DeleteChecked:
                if (row.state != kPictureChecked) return RowResult::Untouched;
                // Delete and move write the row in the base, so they pass rowWritten true and make
                // the views reload; copy leaves the row as it was and passes false.
                return Count(DeletePicture(base_, projectFolder_, row), true);
            case BulkCommand::MoveChecked:
                if (row.state != kPictureChecked) return RowResult::Untouched;
                return Count(
                    MovePictureRow(base_, projectFolder_, row, Target(row), ExistingTarget::Keep),
                    true);
            case BulkCommand::CopyChecked:
                if (row.state != kPictureChecked) return RowResult::Untouched;
                return Count(CopyPicture(projectFolder_, row, Target(row)), false);
        }
        // Reached only for a value outside the listed commands.
        return RowResult::Untouched;
    }

private:
    std::string Target(const PictureRecord& row) const {
        return (std::filesystem::path(targetFolder_) / BulkTargetName(row)).string();
    }

    // On success the new state decides the counter: kPictureChecked adds to checked, anything else
    // to unchecked. On failure only the error text is kept and no counter changes.
    RowResult Save(PictureRecord& row, uint8_t state) {
        if (FileOpResult saved = SavePictureState(base_, row, state); !saved.ok) {
            outcome_.failures.push_back(std::move(saved.error));
            return RowResult::Failed;
        }
        ++(state == kPictureChecked ? outcome_.checked : outcome_.unchecked);
        outcome_.changed = true;
        return RowResult::Changed;
    }

    // Tallies a file operation: done counts every success, while changed is set only for
    // operations that wrote the row.
    RowResult Count(FileOpResult result, bool rowWritten) {
        if (!result.ok) {
            outcome_.failures.push_back(std::move(result.error));
            return RowResult::Failed;
        }
        ++outcome_.done;
        if (rowWritten) outcome_.changed = true;
        return RowResult::Changed;
    }

    CPictureBase& base_;
    const std::string& projectFolder_;
    BulkCommand command_;
    const std::string& targetFolder_;
    BulkOutcome& outcome_;
};

bool NeedsTarget(BulkCommand command) {
    return command == BulkCommand::MoveChecked || command == BulkCommand::CopyChecked;
}

// The format may use at most two int64 values; snprintf cuts a longer result to 127 characters.
std::string Formatted(const char* format, int64_t first, int64_t second = 0) {
    char text[128];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

}  // namespace

std::string_view BulkTitle(BulkCommand command) {
    switch (command) {
        case BulkCommand::CheckNone:
            return "Searching pictures for uncheck...";
        case BulkCommand::CheckAll:
            return "Searching picture for check...";
        case BulkCommand::InvertChecked:
            return "Searching picture for invert check...";
        case BulkCommand::DeleteChecked:
            return "Searching picture for delete...";
        case BulkCommand::MoveChecked:
            return "Searching picture for move...";
        case BulkCommand::CopyChecked:
            return "Searching picture for copy...";
    }
    return {};
}

// The saved name is cut after its last backslash. For example, fileName "photo.jpg" and savedName
// "dir\a1.jpg" give "photo_a1.jpg". A fileName of "readme" has no "." and stays whole, giving
// "readme_a1.jpg".
std::string BulkTargetName(const PictureRecord& row) {
    const std::string_view fileName = GetText(row.fileName);
    const std::string_view savedName = GetText(row.savedName);
    // A file name without a "." is kept whole.
    const std::string_view stem = fileName.substr(0, fileName.rfind('.'));
    const size_t slash = savedName.rfind('\\');
    const std::string_view saved =
        slash == std::string_view::npos ? savedName : savedName.substr(slash + 1);
    std::string name = std::string(stem) + "_" + std::string(saved);
    // Both parts come from the database: a separator in them must not lead out of the folder.
    for (char& c : name) {
        if (c == '/' || c == '\\') c = '_';
    }
    return name;
}

BulkOutcome RunBulkCommand(CPictureBase& base, const std::string& projectFolder, int32_t taskId,
                           BulkCommand command, const std::string& targetFolder,
                           CRowProgress& progress) {
    BulkOutcome outcome;
    // The rows are copies, so Apply changes the base only through the calls it makes, never
    // through these objects.
    std::vector<PictureRecord> rows = base.rows.TaskRows(taskId);
    if (rows.empty()) {
        outcome.noPictures = true;
        return outcome;
    }
    // This check comes after the empty-task check, so a move or copy with no folder over an empty
    // task still reports noPictures.
    if (NeedsTarget(command) && targetFolder.empty()) {
        outcome.failures.emplace_back("No target folder was given.");
        return outcome;
    }
    progress.SetTotal(static_cast<int64_t>(rows.size()));
    CBulkRun run(base, projectFolder, command, targetFolder, outcome);
    for (PictureRecord& row : rows) {
        // Cancellation is checked before each row. Rows already done stay done, and the outcome
        // counts only those rows.
        progress.Poll();
        if (progress.cancelled()) {
            outcome.cancelled = true;
            break;
        }
        // The progress is told, row by row, whether that row changed; untouched and failed rows
        // count as not changed.
        progress.Step(run.Apply(row) == RowResult::Changed);
    }
    // A run of copies alone never asks for a reload, because it never sets changed.
    if (outcome.changed) base.reloadRequest = true;
    return outcome;
}

std::string BulkReport(BulkCommand command, const BulkOutcome& outcome,
                       const std::string& targetFolder) {
    // An empty task gives the same text whatever the command was.
    if (outcome.noPictures) return kNoPicturesInTaskText;
    switch (command) {
        case BulkCommand::CheckNone:
            return Formatted("Unchecked %" PRId64 " items.", outcome.unchecked);
        case BulkCommand::CheckAll:
            return Formatted("Checked %" PRId64 " items.", outcome.checked);
        case BulkCommand::InvertChecked:
            return Formatted("Checked %" PRId64 " items and Unchecked %" PRId64 " items.",
                             outcome.checked, outcome.unchecked);
        case BulkCommand::DeleteChecked:
            return Formatted("Deleted %" PRId64 " items.", outcome.done);
        case BulkCommand::MoveChecked:
            // The target folder is appended as given, with no escaping or shortening.
            return Formatted("Move %" PRId64 " pictures to ", outcome.done) + targetFolder + ".";
        case BulkCommand::CopyChecked:
            return Formatted("Copy %" PRId64 " pictures to ", outcome.done) + targetFolder + ".";
    }
    return {};
}

}  // namespace snap
