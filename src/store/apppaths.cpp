/*
 * Works out where the program's per-user files live and makes their folders on first use.
 * BaseFolder picks the root and Made creates it, ignoring any error, so a path comes back even
 * when its folder could not be made. With HOME=/home/u and no XDG variables set, DataFolder gives
 * "/home/u/.local/share/Kestrelyn/Snapgarner/".
 */
#include "store/apppaths.h"

#include <cstdlib>
#include <filesystem>

#include "store/profilelist.h"

namespace snap {
namespace {

namespace fs = std::filesystem;

std::string FromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// $SNAPGARNER_HOME, else $XDG_<kind>_HOME/Kestrelyn, else ~/<fallback>/Kestrelyn.
fs::path BaseFolder(const char* xdgVariable, const char* homeFallback) {
    if (const std::string home = FromEnv("SNAPGARNER_HOME"); !home.empty()) return home;
    fs::path base = FromEnv(xdgVariable);
    if (base.empty()) base = fs::path(FromEnv("HOME")) / homeFallback;
    return base / "Kestrelyn";
}

std::string Made(const fs::path& folder) {
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder.string();
}

}  // namespace

std::string SettingsFilePath() {
    return (fs::path(Made(BaseFolder("XDG_CONFIG_HOME", ".config"))) / "Snapgarner.ini").string();
}

std::string DataFolder() {
    fs::path folder = BaseFolder("XDG_DATA_HOME", ".local/share");
    // The "Snapgarner" subfolder is added only without SNAPGARNER_HOME, so with it set the
    // settings file and the data files share that one folder.
    if (FromEnv("SNAPGARNER_HOME").empty()) folder /= "Snapgarner";
    std::string made = Made(folder);
    if (made.back() != '/') made += '/';
    return made;
}

std::string ProfileFilePath() {
    return DataFolder() + CProfileList::kFileName;
}

}  // namespace snap
