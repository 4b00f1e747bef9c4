#pragma once

// What the tool says about a wrong command line: one line naming the verb and the fault, a
// guess at what was meant when a name is misspelt, and a hint to the verb's help. All of it
// goes to stderr; the tool then exits with 2.

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace snap::cli {

// The tool and the verbs below it that the parser entered, outermost first.
[[nodiscard]] std::vector<const CLI::App*> ParsedVerbs(const CLI::App& tool);

// The lines for a word that names no sub-verb of verb (inside is the verb's full name,
// "snapgarner-cli task").
[[nodiscard]] std::string UnknownVerbText(const CLI::App& verb, const std::string& inside,
                                          const std::string& word);

// Writes the report of a parse error and returns the exit status 2.
int ReportParseError(const CLI::App& tool, const CLI::ParseError& error);
// Writes the report of a wrong command line that a verb found itself; returns 2.
int ReportUsageError(const CLI::App& tool, const std::string& message);

}  // namespace snap::cli
