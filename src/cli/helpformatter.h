#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace snap::cli {

// Breaks text into lines of at most width characters at spaces (a longer word keeps its own
// line); the line breaks of text are kept.
[[nodiscard]] std::string Wrapped(std::string_view text, size_t width);

// CLI11's help layout with every text wrapped to 80 columns: the descriptions of options and
// verbs beside their names, the verb's description above and its notes below. Options that
// exclude each other say so in their descriptions, not beside their names.
class CHelpFormatter : public CLI::Formatter {
public:
    static constexpr size_t kWidth = 80;
    static constexpr size_t kNameColumn = 30;

    CHelpFormatter();

    std::string make_subcommand(const CLI::App* sub) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
    std::string make_option_desc(const CLI::Option* option) const override;
    std::string make_description(const CLI::App* app) const override;
    std::string make_footer(const CLI::App* app) const override;
};

}  // namespace snap::cli
