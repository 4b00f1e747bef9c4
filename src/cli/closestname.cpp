/*
 * Suggests the name a mistyped word most likely meant. Leading dashes are stripped and case is
 * folded on both sides. Names are scored with the optimal-string-alignment distance, which also
 * counts a swap of two neighbours as one edit. The nearest within a limit of 1 to 3 edits is kept,
 * unless it differs in as many edits as the word has letters.
 */
#include "cli/closestname.h"

#include <algorithm>

#include "common/asciitext.h"

namespace snap::cli {
namespace {

// A word of dashes only, such as "--", becomes empty.
std::string_view WithoutDashes(std::string_view text) {
    const size_t start = text.find_first_not_of('-');
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

}  // namespace

size_t EditDistance(std::string_view a, std::string_view b) {
    // Three rows of the distance table: two rows back (for swaps), the last and the current.
    std::vector<size_t> older(b.size() + 1);
    std::vector<size_t> last(b.size() + 1);
    std::vector<size_t> row(b.size() + 1);
    // This is the table's row for an empty prefix of a: reaching b's first j characters takes j
    // insertions. When a is empty it is also the result.
    for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
            // A swap of neighbours costs one edit from two rows back: "ab" to "ba" gives 1 instead
            // of 2 substitutions.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                row[j] = std::min(row[j], older[j - 2] + 1);
            }
        }
        // After the two swaps, last holds the row just computed, which is why the result is read
        // from last.
        std::swap(older, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

std::optional<std::string> ClosestName(std::string_view word,
                                       const std::vector<std::string>& names) {
    const std::string bare = AsciiLower(WithoutDashes(word));
    // For example, "thread" (6) allows 2 edits, "x" allows 1 after clamping, and any word of 12 or
    // more letters allows at most 3.
    const size_t limit = std::clamp<size_t>(bare.size() / 3, 1, 3);
    std::optional<std::string> best;
    size_t bestDistance = limit + 1;
    for (const std::string& name : names) {
        const size_t distance = EditDistance(bare, AsciiLower(WithoutDashes(name)));
        // A name is never suggested for a word it shares nothing with.
        if (distance < bestDistance && distance < bare.size()) {
            bestDistance = distance;
            best = name;
        }
    }
    return best;
}

}  // namespace snap::cli
