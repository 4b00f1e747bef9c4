#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snap::cli {

// The Damerau-Levenshtein distance in its restricted form (optimal string alignment): the
// fewest insertions, deletions, substitutions and swaps of two neighbouring characters that
// turn a into b, no stretch of text being edited twice.
[[nodiscard]] size_t EditDistance(std::string_view a, std::string_view b);

// The name among names that word most likely misspells: the nearest one, when it lies within
// a third of the word's length (at least one edit, at most three) and short of the whole
// word. Case and leading dashes are
// ignored on both sides, so "-Thread" finds "--threads". The first of equally near names wins.
[[nodiscard]] std::optional<std::string> ClosestName(std::string_view word,
                                                     const std::vector<std::string>& names);

}  // namespace snap::cli
