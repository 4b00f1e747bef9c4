/*
 * Picks the candidate a mistyped word most likely meant. Both sides are lowercased and scored with
 * a Levenshtein distance, and the first strictly nearest candidate within a third of the word's
 * length (at least 1) is kept.
 */
#include "cli/closematch.h"

#include <algorithm>
#include <numeric>

#include "common/asciitext.h"

namespace snap::cli {
namespace {

// Insertions, deletions and substitutions that turn a into b.
size_t EditDistance(const std::string& a, const std::string& b) {
    // A single row of the table is kept: diagonal holds the previous row's value at j-1 before it
    // is overwritten.
    std::vector<size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::optional<std::string> ClosestMatch(std::string_view word,
                                        const std::vector<std::string>& candidates) {
    const std::string lower = AsciiLower(word);
    // For example, "stat" (4 letters) allows 4/3 = 1 edit, "threads" (7) allows 2, and a 2-letter
    // word still allows 1.
    const size_t allowed = std::max<size_t>(1, lower.size() / 3);
    std::optional<std::string> best;
    size_t bestDistance = allowed + 1;
    for (const std::string& candidate : candidates) {
        const size_t distance = EditDistance(lower, AsciiLower(candidate));
        // The comparison is strict, so the first of equally near candidates wins. A case-only
        // match scores 0.
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace snap::cli
