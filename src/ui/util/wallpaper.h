#pragma once

#include <QString>

#include "picture/bitmap.h"

namespace snap {

enum class WallpaperMode { Centered = 0, Tiled = 1, Restore = 2 };

// Sets the desktop wallpaper to the picture, written as "SGP Wallpaper.bmp" into the per-user
// data folder, centred or tiled; or (Restore) puts back the wallpaper the user had before
// this program first changed it. picture is ignored for Restore and may be null then.
// Returns an empty text on success, else the message to show: "Can't create wallpaper bitmap
// file." when the file cannot be written, and a clear text when the desktop offers no way to
// set a wallpaper.
//
// Threads: the user-interface thread.
[[nodiscard]] QString ApplyWallpaper(WallpaperMode mode, const CBitmap32* picture);

}  // namespace snap
