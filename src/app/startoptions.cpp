/*
 * Turns the arguments after the program name into StartOptions, or nullopt when they do not fit
 * the usage.
 */
#include "app/startoptions.h"

namespace snap {

std::optional<StartOptions> ParseStartOptions(const std::vector<std::string>& args) {
    StartOptions options;
    for (size_t at = 0; at < args.size(); ++at) {
        const std::string& arg = args[at];
        if (arg == "--home") {
            // "--home" as the last argument has no folder to take.
            if (++at == args.size()) return std::nullopt;
            options.home = args[at];
        } else if (arg.rfind("--home=", 0) == 0) {
            // 7 is the length of "--home="; a later --home replaces an earlier one.
            options.home = arg.substr(7);
        } else if (arg == "--quit-after-show") {
            options.quitAfterShow = true;
        } else if (arg.rfind("--", 0) == 0 || !options.projectPath.empty()) {
            return std::nullopt;
        } else {
            options.projectPath = arg;
        }
    }
    return options;
}

}  // namespace snap
