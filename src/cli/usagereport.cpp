#include "cli/usagereport.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "cli/closestname.h"
#include "common/displaytext.h"

namespace snap::cli {
namespace {

constexpr int kExitUsage = 2;

// The full name of the verb at the end of verbs: "snapgarner-cli task add".
std::string FullName(const std::vector<const CLI::App*>& verbs) {
    std::string name;
    for (const CLI::App* verb : verbs) name += (name.empty() ? "" : " ") + verb->get_name();
    return name;
}

// Words from the command line are shown with their control characters made visible.
std::string Quoted(const std::string& word) {
    return "'" + WithVisibleControls(DisplayText(word)) + "'";
}

std::string HelpHint(const std::string& inside) {
    return "Run '" + inside + " --help' for help.\n";
}

std::string Suggestion(const std::string& word, const std::vector<std::string>& names) {
    const std::optional<std::string> closest = ClosestName(word, names);
    return closest ? "Did you mean " + Quoted(*closest) + "?\n" : std::string();
}

// The sub-verbs the help lists (hidden ones have no group).
std::vector<std::string> VisibleVerbNames(const CLI::App& verb) {
    std::vector<std::string> names;
    for (const CLI::App* sub : verb.get_subcommands({})) {
        if (!sub->get_group().empty()) names.push_back(sub->get_name());
    }
    return names;
}

std::vector<std::string> OptionNames(const CLI::App& verb) {
    std::vector<std::string> names;
    for (const CLI::Option* option : verb.get_options()) {
        if (option->get_positional()) continue;
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
    }
    return names;
}

bool IsOptionWord(const std::string& word) {
    return word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1]));
}

std::string UnknownOptionText(const std::vector<const CLI::App*>& verbs, const std::string& word) {
    const std::string name = word.substr(0, word.find('='));
    const std::string inside = FullName(verbs);
    std::string text = inside + ": unknown option " + Quoted(name) + "\n";
    // An option of an outer verb (the tool's --home) given after the verb.
    for (size_t outer = 0; outer + 1 < verbs.size(); ++outer) {
        for (const std::string& known : OptionNames(*verbs[outer])) {
            if (known != name) continue;
            return text + Quoted(name) + " goes before " + Quoted(verbs[outer + 1]->get_name()) +
                   ".\n" + HelpHint(inside);
        }
    }
    return text + Suggestion(name, OptionNames(*verbs.back())) + HelpHint(inside);
}

// A word the parser had no place for, in the last of verbs.
std::string LeftOverText(const std::vector<const CLI::App*>& verbs, const std::string& word) {
    if (IsOptionWord(word)) return UnknownOptionText(verbs, word);
    const std::string inside = FullName(verbs);
    if (!VisibleVerbNames(*verbs.back()).empty()) {
        return UnknownVerbText(*verbs.back(), inside, word);
    }
    return inside + ": unexpected argument " + Quoted(word) + "\n" + HelpHint(inside);
}

std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

void Write(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

std::vector<const CLI::App*> ParsedVerbs(const CLI::App& tool) {
    std::vector<const CLI::App*> verbs{&tool};
    while (!verbs.back()->get_subcommands().empty()) {
        verbs.push_back(verbs.back()->get_subcommands().front());
    }
    return verbs;
}

std::string UnknownVerbText(const CLI::App& verb, const std::string& inside,
                            const std::string& word) {
    return inside + ": unknown verb " + Quoted(word) + "\n" +
           Suggestion(word, VisibleVerbNames(verb)) + HelpHint(inside);
}

int ReportParseError(const CLI::App& tool, const CLI::ParseError& error) {
    const std::vector<const CLI::App*> verbs = ParsedVerbs(tool);
    // A word nothing took explains the failure best, even when the parser stopped at a
    // missing positional first: it is often that positional, misspelt as an option.
    for (size_t depth = 0; depth < verbs.size(); ++depth) {
        for (const std::string& word : verbs[depth]->remaining()) {
            if (word == "--") continue;  // the parser keeps the end-of-options marker
            const std::vector<const CLI::App*> reached(
                verbs.begin(), verbs.begin() + static_cast<long>(depth) + 1);
            Write(LeftOverText(reached, word));
            return kExitUsage;
        }
    }
    const CLI::App& last = *verbs.back();
    if (last.get_require_subcommand_min() > 0) {
        // A verb's few sub-verbs are named; the tool's verbs are too many for one line.
        const std::string names =
            verbs.size() > 1 ? ": " + Join(VisibleVerbNames(last)) : std::string();
        Write(FullName(verbs) + ": a verb is needed" + names + "\n" + HelpHint(FullName(verbs)));
        return kExitUsage;
    }
    return ReportUsageError(tool, error.what());
}

int ReportUsageError(const CLI::App& tool, const std::string& message) {
    const std::string inside = FullName(ParsedVerbs(tool));
    Write(inside + ": " + WithVisibleControls(DisplayText(message)) + "\n" + HelpHint(inside));
    return kExitUsage;
}

}  // namespace snap::cli
