#pragma once

#include <optional>
#include <string>
#include <vector>

namespace snap {

// What the desktop program's command line asks for:
//   snapgarner [--home DIR] [--quit-after-show] [FILE.SGP]
struct StartOptions {
    std::string home;            // --home DIR: folder of the per-user files, as SNAPGARNER_HOME
    std::string projectPath;     // the project to open instead of the one open at the last exit
    bool quitAfterShow = false;  // ends once the window is shown (start-up time measurement)
};

// The options of the arguments after the program name; nothing for a command line it does not
// understand (an unknown option, a missing DIR, a second file).
[[nodiscard]] std::optional<StartOptions> ParseStartOptions(const std::vector<std::string>& args);

}  // namespace snap
