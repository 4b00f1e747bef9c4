/*
 * Builds the CLI11 parts the verbs share: validators for ranged whole numbers and fixed words, the
 * password, --json and output flags, and subcommands under the "Verbs" help heading. WholeNumberIn
 * does the range check both for the validator, which runs during parsing, and for
 * ParseWholeNumber, which throws UsageError for words checked later. The callback of a verb does
 * not run its VerbRun; it only stores it in chosen.
 */
#include "cli/verboptions.h"

#include <charconv>
#include <system_error>
#include <utility>

namespace snap::cli {

namespace {

// The heading of the verbs in the help.
constexpr const char* kVerbGroup = "Verbs";

// from_chars reads plain decimal, with an optional minus but no plus, spaces or base prefix.
// Leftover characters (stop != end), overflow (error) or a value outside [min, max] fail. "007"
// gives 7, "0x10" stops at 'x' and fails, and "+3" fails.
std::optional<long long> WholeNumberIn(const std::string& text, long long min, long long max) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

std::string NotInRange(const std::string& text, long long min, long long max) {
    return "'" + text + "' is not a whole number from " + std::to_string(min) + " to " +
           std::to_string(max);
}

// A subcommand takes its parent's settings; the notes below the tool's help are not the verb's.
CLI::App* NewVerb(CLI::App& parent, const std::string& name, const std::string& description) {
    return parent.add_subcommand(name, description)->group(kVerbGroup)->footer("");
}

}  // namespace

CLI::Validator WholeNumber(long long min, long long max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            const std::optional<long long> value = WholeNumberIn(text, min, max);
            if (!value) return NotInRange(text, min, max);
            // Writing the parsed number back normalises the text: "007" reaches the option as "7".
            // AddNumber uses transform so that this rewrite is kept.
            text = std::to_string(*value);
            return {};
        },
        std::to_string(min) + " to " + std::to_string(max), "WHOLE NUMBER");
}

CLI::Validator OneOf(std::vector<std::string> words) {
    std::string list;
    // Joins the words with ", ", so {"a","b","c"} gives "a, b, c". list is built before words is
    // moved into the lambda below.
    for (const std::string& word : words) list += (list.empty() ? "" : ", ") + word;
    return CLI::Validator(
        [words = std::move(words), list](const std::string& text) -> std::string {
            for (const std::string& word : words) {
                // The match is exact and case sensitive.
                if (text == word) return {};
            }
            return "'" + text + "' is not one of " + list;
        },
        // No description: the help names the words in the option's value name or its text.
        std::string(), "ONE OF");
}

long long ParseWholeNumber(const std::string& text, long long min, long long max,
                           const std::string& what) {
    const std::optional<long long> value = WholeNumberIn(text, min, max);
    // With what "depth" and text "0" for [1, 50], the message is "depth: '0' is not a whole number
    // from 1 to 50".
    if (!value) throw UsageError(what + ": " + NotInRange(text, min, max));
    return *value;
}

std::string NumberText(long long min, long long max) {
    // NumberText(1, 50) gives "N [1..50]".
    return "N [" + std::to_string(min) + ".." + std::to_string(max) + "]";
}

CLI::Option* AddPasswordOption(CLI::App& verb, std::optional<std::string>& password) {
    return AddText(verb, "--password", password, "PW",
                   "the project's password, when it is protected (without it a terminal "
                   "prompts for it)");
}

CLI::Option* AddJsonFlag(CLI::App& verb, bool& json) {
    return verb.add_flag("--json", json, "prints one JSON document instead of key: value lines");
}

void AddOutputFlags(CLI::App& verb, bool& quiet, bool& verbose) {
    CLI::Option* quietFlag = verb.add_flag(
        "--quiet", quiet, "prints errors only: no live status and no summary (not with -v)");
    verb.add_flag("-v,--verbose", verbose,
                  "prints a line for every stored picture and every failure (not with --quiet)")
        ->excludes(quietFlag);
}

CLI::App* AddVerb(CLI::App& parent, VerbRun& chosen, const std::string& name,
                  const std::string& description, VerbRun run) {
    CLI::App* verb = NewVerb(parent, name, description);
    // chosen is captured by reference, so it must outlive parsing. The callback copies run into it
    // when the command line names this verb.
    verb->callback([&chosen, run = std::move(run)] { chosen = run; });
    return verb;
}

CLI::App* AddVerbGroup(CLI::App& parent, const std::string& name, const std::string& description) {
    CLI::App* group = NewVerb(parent, name, description);
    // CLI11 reads 1 as both the minimum and the maximum, so exactly one sub-verb must follow the
    // group.
    group->require_subcommand(1);
    return group;
}

}  // namespace snap::cli
