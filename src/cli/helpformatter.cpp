/*
 * Wraps help text to fixed widths for CLI11's help output. Wrapped splits the text at its own line
 * breaks and lets WrapLine fill each line word by word. CHelpFormatter feeds option and verb
 * descriptions through WrappedBeside, which leaves room for the 30-column name column. It feeds a
 * verb's description and footer through the full 80 columns.
 */
#include "cli/helpformatter.h"

#include <sstream>

namespace snap::cli {
namespace {

// Words are split at single spaces. A word goes onto a new line when the line already has text and
// the word plus its space would pass width. With width 10, "aaaa bbbb cccc" becomes "aaaa bbbb"
// and "cccc". A word alone on a line is never cut, even if it is longer than width.
void WrapLine(std::string_view line, size_t width, std::string& out) {
    size_t used = 0;
    size_t start = 0;
    while (start < line.size()) {
        const size_t end = std::min(line.find(' ', start), line.size());
        const std::string_view word = line.substr(start, end - start);
        if (used > 0 && used + 1 + word.size() > width) {
            out += '\n';
            used = 0;
        } else if (used > 0) {
            out += ' ';
            ++used;
        }
        out += word;
        used += word.size();
        start = end + 1;
    }
}

// A description beside a name: the width left of the line past the name column.
std::string WrappedBeside(std::string_view text) {
    // 80 minus 30 leaves 50 columns for the text.
    return Wrapped(text, CHelpFormatter::kWidth - CHelpFormatter::kNameColumn);
}

}  // namespace

std::string Wrapped(std::string_view text, size_t width) {
    std::string out;
    size_t start = 0;
    // Using <= lets a trailing '\n' keep its empty last line. "a\n" gives "a" followed by '\n',
    // and empty text gives empty output.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (start > 0) out += '\n';
        WrapLine(text.substr(start, end - start), width, out);
        start = end + 1;
    }
    return out;
}

CHelpFormatter::CHelpFormatter() {
    // The name column is set to kNameColumn so that it matches the width WrappedBeside assumes.
    column_width(kNameColumn);
    label("SUBCOMMAND", "VERB");
    label("SUBCOMMANDS", "VERBS");
}

std::string CHelpFormatter::make_subcommand(const CLI::App* sub) const {
    std::stringstream out;
    CLI::detail::format_help(out, sub->get_display_name(true),
                             WrappedBeside(sub->get_description()), column_width_);
    return out.str();
}

std::string CHelpFormatter::make_option_opts(const CLI::Option* option) const {
    std::string text = CLI::Formatter::make_option_opts(option);
    // The exclusions come last; they would push the description onto a line of its own.
    const size_t excludes = text.find(" " + get_label("Excludes") + ":");
    if (excludes != std::string::npos) text.resize(excludes);
    return text;
}

std::string CHelpFormatter::make_option_desc(const CLI::Option* option) const {
    return WrappedBeside(option->get_description());
}

// An empty description or footer adds nothing, not even a blank line.
std::string CHelpFormatter::make_description(const CLI::App* app) const {
    const std::string description = app->get_description();
    return description.empty() ? std::string() : Wrapped(description, kWidth) + "\n";
}

std::string CHelpFormatter::make_footer(const CLI::App* app) const {
    const std::string footer = app->get_footer();
    return footer.empty() ? std::string() : Wrapped(footer, kWidth) + "\n";
}

}  // namespace snap::cli
