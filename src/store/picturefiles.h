#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/rowprogress.h"
#include "records/picturerecord.h"
#include "store/picturebase.h"

namespace snap {

// What the user does to picture files from the picture views and the command-line program:
// delete, copy or move one picture, and the bulk commands over the checked pictures of a task.
// A row is marked deleted only once its file is gone from the project, so no row is lost
// whose file still exists; a failure names the file and the system's reason.

// The outcome of one file operation.
struct FileOpResult {
    bool ok = false;
    std::string error;  // "<path>: <the system's reason>" when !ok
};

// The picture file of a row: the project folder + the row's saved name; empty when the saved
// name would lead out of the folder (it then names no file of the project).
[[nodiscard]] std::string PictureFileOf(const std::string& projectFolder, const PictureRecord& row);

// Removes the file; a file that is already missing counts as removed.
[[nodiscard]] FileOpResult DeletePictureFile(const std::string& path);
// Copies the file to target, replacing a file there.
[[nodiscard]] FileOpResult CopyPictureFile(const std::string& source, const std::string& target);
// Moves the file to target, replacing a file there; across file systems it copies, then
// removes the source (the copy is removed again when the source cannot be).
[[nodiscard]] FileOpResult MovePictureFile(const std::string& source, const std::string& target);

// One picture, as the views' Delete, Move to and Copy to do it: the file operation, then (for
// delete and move, only when it succeeded) the row marked deleted and written back through
// UpdatePicture. row is the caller's copy and gets the new state.
[[nodiscard]] FileOpResult DeletePicture(CPictureBase& base, const std::string& projectFolder,
                                         PictureRecord& row);
[[nodiscard]] FileOpResult MovePicture(CPictureBase& base, const std::string& projectFolder,
                                       PictureRecord& row, const std::string& target);
[[nodiscard]] FileOpResult CopyPicture(const std::string& projectFolder, const PictureRecord& row,
                                       const std::string& target);

// The bulk commands of the picture views (their numbers are the views' command numbers).
enum class BulkCommand : int {
    InvertChecked = 40000,
    CheckAll = 40001,
    CheckNone = 40002,
    MoveChecked = 40003,
    DeleteChecked = 40004,
    CopyChecked = 40005,
};

// The progress window's title of a command ("Searching picture for delete..." ...).
[[nodiscard]] std::string_view BulkTitle(BulkCommand command);
// The name a bulk move or copy gives a picture in the target folder: the file name up to its
// last "." + "_" + the saved name after its last "\".
[[nodiscard]] std::string BulkTargetName(const PictureRecord& row);

struct BulkOutcome {
    bool noPictures = false;  // "There are no pictures in this task." was the answer
    bool cancelled = false;
    int64_t checked = 0;                // rows newly checked (check all, invert)
    int64_t unchecked = 0;              // rows newly unchecked (check none, invert)
    int64_t done = 0;                   // rows deleted or moved, files copied
    bool changed = false;               // some row was written (never for copy)
    std::vector<std::string> failures;  // one FileOpResult::error per file that failed
};

// Runs a bulk command over the non-deleted rows of the task (every row for 0) in the order of
// base.rows, stopping at the first row of another task or at Cancel; one progress step per
// row (accepted when the row was changed, moved, deleted or copied). The list's order and
// filter are left as they are. targetFolder (ending in the path separator) is used by move
// and copy only, which fail at once without one. Each picture goes to targetFolder +
// BulkTargetName: copy replaces a file already there; move keeps such a file, and that
// picture fails (its target named in failures) and stays in the project, checked. A move
// takes the picture out of the project and nobody is asked, so it never overwrites.
[[nodiscard]] BulkOutcome RunBulkCommand(CPictureBase& base, const std::string& projectFolder,
                                         int32_t taskId, BulkCommand command,
                                         const std::string& targetFolder, CRowProgress& progress);

// The report shown after a bulk command: "Checked %ld items.", "Unchecked %ld items.",
// "Checked %ld items and Unchecked %ld items.", "Deleted %ld items.", "Move %ld pictures to
// %s." or "Copy %ld pictures to %s."; kNoPicturesInTaskText when there were no pictures.
[[nodiscard]] std::string BulkReport(BulkCommand command, const BulkOutcome& outcome,
                                     const std::string& targetFolder);

inline constexpr const char* kNoPicturesInTaskText = "There are no pictures in this task.";

}  // namespace snap
