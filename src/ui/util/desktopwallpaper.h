#pragma once

#include "ui/util/wallpapersetter.h"

namespace snap {

// The desktop's own ways: the background settings through the "gsettings" tool on a GNOME-
// style desktop, and the desktop portal's wallpaper interface over the session bus. Programs
// are started with argument lists, never through a shell. The user-interface thread.
class CDesktopWallpaperBackend final : public WallpaperBackend {
public:
    [[nodiscard]] bool HasBackgroundSettings() override;
    [[nodiscard]] std::optional<QString> ReadBackground(const QString& key) override;
    [[nodiscard]] bool WriteBackground(const QString& key, const QString& value) override;
    [[nodiscard]] bool HasPortal() override;
    [[nodiscard]] bool SetThroughPortal(const QString& path) override;
};

}  // namespace snap
