#include "cli/fullhelp.h"

namespace snap::cli {
namespace {

// Fits a verb's help to help2man's reading of it. A blank line keeps the usage line out of the
// description's paragraph. help2man starts its OPTIONS section at a line "Options:"; inside a
// verb's section the heading names the verb instead, so that the options stay there.
std::string WithVerbHeadings(std::string help, const std::string& path) {
    const size_t usage = help.find("\nUsage:");
    if (usage != std::string::npos) help.insert(usage, "\n");
    const std::string heading = "\nOptions:\n";
    const size_t at = help.find(heading);
    if (at != std::string::npos) help.replace(at, heading.size(), "\nOptions of " + path + ":\n");
    return help;
}

// Appends the help of verb's sub-verbs; fullName is verb's name on the command line
// ("snapgarner-cli task"), path its name among the verbs ("task", empty for the tool).
void AppendVerbs(const CLI::App& verb, const std::string& fullName, const std::string& path,
                 std::string& text) {
    for (const CLI::App* sub : verb.get_subcommands({})) {
        if (sub->get_group().empty()) continue;
        const std::string subPath = path.empty() ? sub->get_name() : path + " " + sub->get_name();
        text += "\n*" + subPath + "*\n\n";
        const std::string subName = fullName + " " + sub->get_name();
        text += WithVerbHeadings(
            sub->get_formatter()->make_help(sub, subName, CLI::AppFormatMode::Normal), subPath);
        AppendVerbs(*sub, subName, subPath, text);
    }
}

}  // namespace

std::string FullHelp(const CLI::App& tool) {
    std::string text =
        tool.get_formatter()->make_help(&tool, tool.get_name(), CLI::AppFormatMode::Normal);
    AppendVerbs(tool, tool.get_name(), "", text);
    return text;
}

}  // namespace snap::cli
