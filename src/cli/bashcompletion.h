#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace snap::cli {

// A bash completion script for the tool, built from its parser: the verbs and sub-verbs that
// may follow each verb, each verb's options, and which options take a value (after which a
// file name is completed). Verbs without a help group are left out.
[[nodiscard]] std::string BashCompletionScript(const CLI::App& tool);

}  // namespace snap::cli
