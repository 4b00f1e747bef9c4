#pragma once

#include <string>

namespace snap {

// Where the program keeps its per-user files. With SNAPGARNER_HOME set, everything lives in
// that folder; otherwise the settings file is in the user's config folder and the profile
// file in the user's data folder. Folders are made on first use.

// The settings file "Snapgarner.ini".
[[nodiscard]] std::string SettingsFilePath();
// The data folder (ending with a separator): the profile file, the wallpaper bitmap.
[[nodiscard]] std::string DataFolder();
// The profile file "Snapgarner.prf" in the data folder.
[[nodiscard]] std::string ProfileFilePath();

}  // namespace snap
