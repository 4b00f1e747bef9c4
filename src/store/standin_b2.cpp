// Minimal stand-in for the picture file operations until their implementation lands on main.
#include <filesystem>
#include <system_error>

#include "common/fixedtext.h"
#include "common/paths.h"
#include "store/picturefiles.h"

namespace snap {
namespace {

FileOpResult Outcome(const std::string& path, const std::error_code& error) {
    // Success carries an empty message; failure gives the path followed by the system's text.
    if (!error) return {true, {}};
    return {false, path + ": " + error.message()};
}

}  // namespace

std::string PictureFileOf(const std::string& projectFolder, const PictureRecord& row) {
    const auto path = PictureFilePath(projectFolder, GetText(row.savedName));
    // When PictureFilePath yields nothing, the saved name is simply appended to the folder.
    return path ? path->string() : projectFolder + std::string(GetText(row.savedName));
}

FileOpResult DeletePicture(CPictureBase& base, const std::string& projectFolder,
                           PictureRecord& row) {
    const std::string path = PictureFileOf(projectFolder, row);
    std::error_code error;
    // std::filesystem::remove does not treat an already missing file as an error, so such a row is
    // still marked deleted.
    std::filesystem::remove(path, error);
    if (error) return Outcome(path, error);
    row.state = kPictureDeleted;
    // The row is written only after the file is gone; a failed write is reported with the path.
    if (base.UpdatePicture(row, nullptr) != 1) return {false, path + ": row not written"};
    return {true, {}};
}

FileOpResult MovePicture(CPictureBase& base, const std::string& projectFolder, PictureRecord& row,
                         const std::string& target) {
    const std::string path = PictureFileOf(projectFolder, row);
    std::error_code error;
    // rename fails across file systems; the error is reported with the source path and the row is
    // left as it was.
    std::filesystem::rename(path, target, error);
    if (error) return Outcome(path, error);
    // A moved picture leaves the project, so its row is marked deleted just as after
    // DeletePicture.
    row.state = kPictureDeleted;
    if (base.UpdatePicture(row, nullptr) != 1) return {false, path + ": row not written"};
    return {true, {}};
}

FileOpResult CopyPicture(const std::string& projectFolder, const PictureRecord& row,
                         const std::string& target) {
    const std::string path = PictureFileOf(projectFolder, row);
    std::error_code error;
    // An existing target is overwritten; neither the row nor the database is touched.
    std::filesystem::copy_file(path, target, std::filesystem::copy_options::overwrite_existing,
                               error);
    return Outcome(path, error);
}

}  // namespace snap
