#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snap::cli {

// The candidate nearest to a mistyped word, ignoring case: one that differs only in case, or
// else the one fewest single-letter edits away when that is at most a third of the word's
// length (at least 1). Nothing when none is that close.
[[nodiscard]] std::optional<std::string> ClosestMatch(std::string_view word,
                                                      const std::vector<std::string>& candidates);

}  // namespace snap::cli
