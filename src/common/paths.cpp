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

}  // namespace snap
