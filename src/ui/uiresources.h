#pragma once

namespace snap {

// Registers the icons and help pages of resources/snapgarner.qrc (a static library's resources
// are not registered by themselves). Safe to call any number of times.
void RegisterUiResources();

}  // namespace snap
