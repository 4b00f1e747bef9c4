#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace snap::cli {

// The help of the tool followed by the help of every verb and sub-verb, each under a line
// "*VERB*" that help2man turns into a section of the manual page of its own. Verbs without a
// help group are left out.
[[nodiscard]] std::string FullHelp(const CLI::App& tool);

}  // namespace snap::cli
