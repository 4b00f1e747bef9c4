#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace snap {

// Records store paths with backslashes ("X\name.jpg", "Cats.files\") so that files move
// between builds on any platform. This is the one place they become file-system paths.
[[nodiscard]] std::filesystem::path RecordPathToFs(std::string_view recordPath);

// The project folder of a project file: the path up to (not including) its last '.',
// followed by ".files" and a separator. Without a '.', the whole path is used.
[[nodiscard]] std::string ProjectFolderOf(std::string_view projectPath);

// The file of a picture: the project folder followed by the saved name. Nothing when the
// saved name is empty or would lead out of the folder (absolute, with a ".." part, or through
// a sub-folder that is not a real folder, such as a symbolic link).
[[nodiscard]] std::optional<std::filesystem::path> PictureFilePath(const std::string& projectFolder,
                                                                   std::string_view savedName);

}  // namespace snap
