#include "common/paths.h"

#include <algorithm>

namespace snap {

std::filesystem::path RecordPathToFs(std::string_view recordPath) {
    std::string converted(recordPath);
    std::replace(converted.begin(), converted.end(), '\\', '/');
    return std::filesystem::path(converted);
}

std::string ProjectFolderOf(std::string_view projectPath) {
    const size_t dot = projectPath.rfind('.');
    std::string folder(dot == std::string_view::npos ? projectPath : projectPath.substr(0, dot));
    folder += ".files";
    folder += std::filesystem::path::preferred_separator;
    return folder;
}

std::optional<std::filesystem::path> PictureFilePath(const std::string& projectFolder,
                                                     std::string_view savedName) {
    if (savedName.empty() || savedName.front() == '\\' || savedName.front() == '/' ||
        savedName.find(':') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::filesystem::path relative = RecordPathToFs(savedName);
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    // A folder on the way that is not a real folder (a symbolic link planted in the project
    // folder) would lead out of it too; a folder that does not exist yet is made as one.
    std::filesystem::path folder(projectFolder);
    for (const auto& part : relative.parent_path()) {
        folder /= part;
        std::error_code error;
        const auto type = std::filesystem::symlink_status(folder, error).type();
        if (type != std::filesystem::file_type::directory &&
            type != std::filesystem::file_type::not_found) {
            return std::nullopt;
        }
    }
    return std::filesystem::path(projectFolder) / relative;
}

}  // namespace snap
