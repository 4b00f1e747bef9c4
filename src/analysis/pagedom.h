#pragma once

namespace snap {

// The page browser's document model (pagedom.js and the files it names), compiled in by the
// build: a function of (global, host) returning the object the page browser drives.
extern const char kPageDom[];

}  // namespace snap
