#pragma once

#include <QString>
#include <optional>

#include "picture/bitmap.h"
#include "records/settingsstore.h"
#include "ui/util/wallpaper.h"

namespace snap {

// The ways a desktop offers to set its wallpaper. The background settings are those of the
// GNOME-style desktops (keys "picture-uri", "picture-uri-dark", "picture-options"), read and
// written as the settings tool prints and parses them (a string is quoted: 'centered'). The
// portal sets a picture file and can neither centre, tile nor tell what was set before.
class WallpaperBackend {
public:
    virtual ~WallpaperBackend() = default;

    [[nodiscard]] virtual bool HasBackgroundSettings() = 0;
    // Nothing when the key cannot be read (an older desktop has no "picture-uri-dark").
    [[nodiscard]] virtual std::optional<QString> ReadBackground(const QString& key) = 0;
    [[nodiscard]] virtual bool WriteBackground(const QString& key, const QString& value) = 0;

    [[nodiscard]] virtual bool HasPortal() = 0;
    [[nodiscard]] virtual bool SetThroughPortal(const QString& path) = 0;
};

// The messages ApplyWallpaper returns.
inline constexpr const char* kWallpaperFileFailed = "Can't create wallpaper bitmap file.";
inline constexpr const char* kWallpaperNoWay =
    "This desktop offers no way for a program to set the wallpaper.";
inline constexpr const char* kWallpaperNotTaken = "The desktop did not accept the new wallpaper.";
inline constexpr const char* kWallpaperCannotRestore =
    "This desktop sets wallpapers only through its portal, which cannot tell the previous "
    "wallpaper; choose it again in the desktop's own settings.";

// The file name of the wallpaper bitmap in the data folder.
inline constexpr const char* kWallpaperFileName = "SGP Wallpaper.bmp";

// Sets, or puts back, the wallpaper through a backend. The background settings the user had
// before this program first set a wallpaper are kept in the store (section "WALLPAPER") until
// they are restored. Owned by the user-interface thread.
class CWallpaperSetter {
public:
    CWallpaperSetter(WallpaperBackend& backend, SettingsStore& store, QString dataFolder)
        : backend_(backend), store_(store), dataFolder_(std::move(dataFolder)) {}

    // Empty on success (and when there is no picture to set), else the message to show.
    [[nodiscard]] QString Apply(WallpaperMode mode, const CBitmap32* picture);

private:
    [[nodiscard]] QString Set(bool tiled, const CBitmap32& picture);
    [[nodiscard]] QString Restore();
    void RememberBackground();
    [[nodiscard]] bool WriteFile(const CBitmap32& picture, const QString& path) const;

    WallpaperBackend& backend_;
    SettingsStore& store_;
    QString dataFolder_;
};

}  // namespace snap
