// The tool's parser: the global options, every verb, help and version, and the hidden outputs
// the build turns into the manual page and the bash completion script.

#include "cli/tool.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/bashcompletion.h"
#include "cli/commands.h"
#include "cli/fullhelp.h"
#include "cli/helpformatter.h"
#include "cli/usagereport.h"
#include "cli/verboptions.h"

namespace snap::cli {
namespace {

constexpr const char* kDescription =
    "Harvests pictures from web sites without a window: a project file (FILE.SGP) keeps crawl "
    "tasks, each a start address with rules for following links, and the pictures they found.";

constexpr const char* kFooter =
    "Run 'snapgarner-cli VERB --help' (or 'snapgarner-cli help VERB') for a verb's options.\n"
    "Exit status: 0 done, 1 failed (the reason on stderr), 2 wrong command line, 3 cancelled or "
    "paused, 4 aborted, 5 a crawl that fetched nothing.\n"
    "Settings and profiles live in the folder of --home DIR or $SNAPGARNER_HOME, else in "
    "~/.config/Kestrelyn/Snapgarner.ini and ~/.local/share/Kestrelyn/Snapgarner/.";

void PrintText(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// help [VERB [SUB-VERB]]: the help of the tool or of a verb.
int ShowHelp(const CLI::App& tool, const std::vector<std::string>& words) {
    const CLI::App* verb = &tool;
    std::string name = tool.get_name();  // the verb's full name on the command line
    for (const std::string& word : words) {
        const std::vector<const CLI::App*> found =
            verb->get_subcommands([&word](const CLI::App* sub) { return sub->get_name() == word; });
        if (found.empty() || found.front()->get_group().empty()) {
            const std::string text = UnknownVerbText(*verb, name, word);
            std::fwrite(text.data(), 1, text.size(), stderr);
            return 2;
        }
        verb = found.front();
        name += " " + word;
    }
    // The formatter is asked directly: help() of the tool would show the parsed help verb.
    PrintText(verb->get_formatter()->make_help(verb, name, CLI::AppFormatMode::Normal));
    return 0;
}

void AddHelpVerb(CLI::App& tool, VerbRun& chosen) {
    auto words = std::make_shared<std::vector<std::string>>();
    CLI::App* help = AddVerb(tool, chosen, "help", "Shows the help of the tool or of a verb",
                             [&tool, words] { return ShowHelp(tool, *words); });
    AddText(*help, "VERB", *words, "", "a verb, and a sub-verb of it");
}

// Hidden: the bash completion script the build installs.
void AddCompletionVerb(CLI::App& tool, VerbRun& chosen) {
    AddVerb(tool, chosen, "__complete-bash", "prints the bash completion script", [&tool] {
        PrintText(BashCompletionScript(tool));
        return 0;
    })->group("");
}

void Build(CLI::App& tool, VerbRun& chosen, std::optional<std::string>& home) {
    tool.footer(kFooter);
    tool.require_subcommand(1);
    // A repeated option keeps its last value, so that a script can override an earlier one.
    tool.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    tool.formatter(std::make_shared<CHelpFormatter>());
    tool.set_help_flag("-h,--help", "prints this help and exits");
    tool.set_version_flag("--version", std::string("snapgarner-cli ") + SNAPGARNER_VERSION,
                          "prints the version and exits");
    // The manual page is made from this: every verb's help, each in a section of its own.
    tool.add_flag_callback("--help-all", [] { throw CLI::CallForAllHelp(); })->group("");
    AddText(tool, "--home", home, "DIR",
            "folder of the settings and profile files (also $SNAPGARNER_HOME)");

    AddProjectVerbs(tool, chosen);
    AddTaskVerb(tool, chosen);
    AddProfileVerb(tool, chosen);
    AddSettingsVerb(tool, chosen);
    AddCrawlVerb(tool, chosen);
    AddGrabVerb(tool, chosen);
    AddPictureVerbs(tool, chosen);
    AddPictureFileVerbs(tool, chosen);
    AddSearchVerb(tool, chosen);
    AddReportVerb(tool, chosen);
    AddMaintainVerb(tool, chosen);
    AddInspectVerb(tool, chosen);
    AddThumbnailVerb(tool, chosen);
    AddUrlVerb(tool, chosen);
    AddLinksVerb(tool, chosen);
    AddHelpVerb(tool, chosen);
    AddCompletionVerb(tool, chosen);
}

}  // namespace

int RunTool(int argc, char** argv) {
    CLI::App tool(kDescription, "snapgarner-cli");
    VerbRun chosen;
    std::optional<std::string> home;
    Build(tool, chosen, home);
    try {
        tool.parse(argc, argv);
    } catch (const CLI::CallForAllHelp&) {
        PrintText(FullHelp(tool));
        return 0;
    } catch (const CLI::Success& done) {  // --help, -h, --version
        return tool.exit(done);
    } catch (const CLI::ParseError& error) {
        return ReportParseError(tool, error);
    }
    if (home) ::setenv("SNAPGARNER_HOME", home->c_str(), 1);
    try {
        return chosen();
    } catch (const UsageError& error) {
        return ReportUsageError(tool, error.what());
    } catch (const Failure& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

}  // namespace snap::cli
