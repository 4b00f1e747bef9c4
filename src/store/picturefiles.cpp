#include "store/picturefiles.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "common/displaytext.h"
#include "common/fixedtext.h"
#include "common/paths.h"
#include "store/filetransfer.h"

namespace snap {
namespace {

FileOpResult Done() {
    return {true, {}};
}

// The failure of a row whose saved name names no file of the project.
FileOpResult NoFileOf(const PictureRecord& row) {
    return {false, DisplayText(GetText(row.savedName)) +
                       ": the saved name leads out of the project folder"};
}

}  // namespace

FileOpResult SavePictureState(CPictureBase& base, PictureRecord& row, uint8_t state) {
    const uint8_t previous = row.state;
    row.state = state;
    if (base.UpdatePicture(row, nullptr) == 1) return Done();
    row.state = previous;
    return {false, base.path + ": the picture database cannot be written"};
}

std::string PictureFileOf(const std::string& projectFolder, const PictureRecord& row) {
    const auto file = PictureFilePath(projectFolder, GetText(row.savedName));
    return file ? file->string() : std::string();
}

FileOpResult DeletePictureFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return Done();
    // A name that cannot exist (a missing file, or a file standing where a folder should be)
    // has nothing to remove.
    if (errno == ENOENT || errno == ENOTDIR) return Done();
    return {false, path + ": " + std::system_category().message(errno)};
}

FileOpResult CopyPictureFile(const std::string& source, const std::string& target) {
    return CopyFileTo(source, target, ExistingTarget::Replace);
}

FileOpResult MovePictureFile(const std::string& source, const std::string& target) {
    return MoveFileTo(source, target, ExistingTarget::Replace);
}

FileOpResult DeletePicture(CPictureBase& base, const std::string& projectFolder,
                           PictureRecord& row) {
    // A saved name that would lead out of the project folder names no file of the project:
    // nothing outside is touched and the row counts as gone.
    if (const std::string file = PictureFileOf(projectFolder, row); !file.empty()) {
        if (FileOpResult removed = DeletePictureFile(file); !removed.ok) return removed;
    }
    return SavePictureState(base, row, kPictureDeleted);
}

FileOpResult MovePictureRow(CPictureBase& base, const std::string& projectFolder,
                            PictureRecord& row, const std::string& target,
                            ExistingTarget existing) {
    const std::string file = PictureFileOf(projectFolder, row);
    if (file.empty()) return NoFileOf(row);
    if (FileOpResult moved = MoveFileTo(file, target, existing); !moved.ok) return moved;
    return SavePictureState(base, row, kPictureDeleted);
}

FileOpResult MovePicture(CPictureBase& base, const std::string& projectFolder, PictureRecord& row,
                         const std::string& target) {
    return MovePictureRow(base, projectFolder, row, target, ExistingTarget::Replace);
}

FileOpResult CopyPictureRow(const std::string& projectFolder, const PictureRecord& row,
                            const std::string& target, ExistingTarget existing) {
    const std::string file = PictureFileOf(projectFolder, row);
    if (file.empty()) return NoFileOf(row);
    return CopyFileTo(file, target, existing);
}

FileOpResult CopyPicture(const std::string& projectFolder, const PictureRecord& row,
                         const std::string& target) {
    return CopyPictureRow(projectFolder, row, target, ExistingTarget::Replace);
}

}  // namespace snap
