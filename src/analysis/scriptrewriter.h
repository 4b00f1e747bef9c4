#pragma once

// The script rewriter: splits collected script text into statements, drops the ones that would
// show dialogs, move or close windows or touch the machine, and replaces navigations by
// statements that write an anchor with the target into the document, where the script pass
// finds it.

#include <cstddef>
#include <string>
#include <string_view>

namespace snap {

// Rewrites script text (at most its first 262143 bytes) statement by statement.
[[nodiscard]] std::string RewriteScript(std::string_view script);

// The next statement of text from pos (pos moves past it). Line breaks inside parentheses and
// continued lines ("_" at a line end) become spaces in text itself. Empty when the text ends
// inside a string, parenthesis or comment.
[[nodiscard]] std::string SplitStatement(std::string& text, size_t& pos);

// The expression a navigation statement passes on for keyword ("open", "href", ...), or empty.
// Double quotes met while scanning the argument become single quotes in statement itself.
[[nodiscard]] std::string FindCallArgument(std::string& statement, std::string_view keyword);

}  // namespace snap
