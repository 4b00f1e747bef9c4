#include "store/taskpictures.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "common/fixedtext.h"

namespace snap {
namespace {

// True when the row's picture file no longer exists. A saved name that would lead out of the
// project folder names no file of the project: nothing is removed and the row counts as gone.
bool RemovePictureFile(const std::string& projectFolder, const PictureRecord& row) {
    const auto file = PictureFilePath(projectFolder, GetText(row.savedName));
    if (!file) return true;
    std::error_code error;
    std::filesystem::remove(*file, error);  // a missing file is no error
    return !error;
}

std::vector<PictureRecord> LiveRowsOfTask(const CPictureList& rows, int32_t taskId) {
    std::vector<PictureRecord> found;
    rows.VisitRows(0, rows.size(), [&](const PictureRecord& row) {
        if (row.state != kPictureDeleted && (taskId == 0 || row.taskId == taskId)) {
            found.push_back(row);
        }
    });
    return found;
}

}  // namespace

int DeleteTaskPictures(CPictureBase& base, const std::string& projectFolder, int32_t taskId,
                       CRowProgress& progress) {
    std::vector<PictureRecord> rows = LiveRowsOfTask(base.rows, taskId);
    progress.SetTotal(static_cast<int64_t>(rows.size()));
    for (PictureRecord& row : rows) {
        progress.Poll();
        if (progress.cancelled()) return 0;
        bool marked = false;
        if (RemovePictureFile(projectFolder, row)) {
            row.state = kPictureDeleted;
            marked = base.UpdatePicture(row, nullptr) == 1;
        }
        progress.Step(marked);
    }
    return 1;
}

}  // namespace snap
