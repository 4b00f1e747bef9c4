#pragma once

// Helpers that give every verb the same kinds of options: whole numbers within a range, 0|1
// switches, words, the project password and --json.

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/commands.h"

namespace snap::cli {

// Accepts a whole decimal number within [min, max]. The text is rewritten as plain decimal,
// so that the parser never reads a leading zero as octal or "0x" as hexadecimal.
[[nodiscard]] CLI::Validator WholeNumber(long long min, long long max);

// Accepts one of the given words.
[[nodiscard]] CLI::Validator OneOf(std::vector<std::string> words);

// Reads a whole decimal number within [min, max] from a word the parser could not check
// itself; throws UsageError naming what otherwise.
[[nodiscard]] long long ParseWholeNumber(const std::string& text, long long min, long long max,
                                         const std::string& what);

// How the help shows a number's range: "N [1..50]".
[[nodiscard]] std::string NumberText(long long min, long long max);

// An option or positional taking a whole number within [min, max].
template <typename Target>
CLI::Option* AddNumber(CLI::App& verb, const std::string& name, Target& target, long long min,
                       long long max, const std::string& help) {
    return verb.add_option(name, target, help)
        ->transform(WholeNumber(min, max))
        ->option_text(NumberText(min, max));
}

// An option that is 0 (off) or 1 (on).
template <typename Target>
CLI::Option* AddSwitch(CLI::App& verb, const std::string& name, Target& target,
                       const std::string& help) {
    return AddNumber(verb, name, target, 0, 1, help)->option_text("0|1");
}

// An option or positional taking any text; valueName is what the help calls the value
// ("URL", "PW"); positionals show their own name.
template <typename Target>
CLI::Option* AddText(CLI::App& verb, const std::string& name, Target& target,
                     const std::string& valueName, const std::string& help) {
    return verb.add_option(name, target, help)->type_name(valueName);
}

// A positional word the verb cannot do without.
template <typename Target>
CLI::Option* AddRequiredWord(CLI::App& verb, const std::string& name, Target& target,
                             const std::string& help) {
    return AddText(verb, name, target, "", help)->required();
}

// --password PW: the password of a protected project.
CLI::Option* AddPasswordOption(CLI::App& verb, std::optional<std::string>& password);
// --json: one JSON document on stdout instead of "key: value" lines.
CLI::Option* AddJsonFlag(CLI::App& verb, bool& json);
// A crawl's output: --quiet (errors only) or -v/--verbose (a line for every stored picture and
// every failure), not both.
void AddOutputFlags(CLI::App& verb, bool& quiet, bool& verbose);

// Adds a verb (or a sub-verb) under parent; when the command line names it, chosen becomes
// run.
CLI::App* AddVerb(CLI::App& parent, VerbRun& chosen, const std::string& name,
                  const std::string& description, VerbRun run);
// Adds a verb that only groups sub-verbs (task, profile, ...): one of them must follow it.
CLI::App* AddVerbGroup(CLI::App& parent, const std::string& name, const std::string& description);

}  // namespace snap::cli
