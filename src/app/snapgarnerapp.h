#pragma once

namespace snap {

// The desktop program from start to exit: the command line, the settings store, the start-up
// check of the script engine, the session and the main window with the project to open and
// the saved layout. Returns the exit status.
[[nodiscard]] int RunSnapgarner(int argc, char** argv);

}  // namespace snap
