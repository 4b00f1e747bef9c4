#include "ui/util/wallpaper.h"

#include "settings/inisettingsstore.h"
#include "store/apppaths.h"
#include "ui/util/desktopwallpaper.h"
#include "ui/util/wallpapersetter.h"

namespace snap {

QString ApplyWallpaper(WallpaperMode mode, const CBitmap32* picture) {
    CDesktopWallpaperBackend desktop;
    // The settings file is merged on writing, so this store and the program's own one may
    // both write it.
    CIniSettingsStore store(SettingsFilePath());
    CWallpaperSetter setter(desktop, store, QString::fromStdString(DataFolder()));
    return setter.Apply(mode, picture);
}

}  // namespace snap
