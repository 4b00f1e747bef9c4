// Stand-ins of the wallpaper setter and the shell verbs until their implementations are
// merged: no desktop is changed and nothing is opened.
#include "ui/util/shellverbs.h"
#include "ui/util/wallpaper.h"

namespace snap {

QString ApplyWallpaper(WallpaperMode, const CBitmap32*) {
    return QStringLiteral("This desktop offers no way to set the wallpaper.");
}

void RunShellVerb(ShellVerb, const QString&) {}

}  // namespace snap
