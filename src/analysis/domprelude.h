#pragma once

namespace snap {

// The script engine's document model (domprelude.js), compiled in by the build.
extern const char kDomPrelude[];

}  // namespace snap
