#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace snap {

// One candidate of a srcset value: its address and its descriptors (0 when absent).
struct SrcsetCandidate {
    std::string_view url;
    double width = 0;    // "480w"
    double density = 0;  // "2x"
};

// A srcset value, or any list in its form ("a.jpg 480w, b.jpg 2x, c.jpg"), split into
// candidates as browsers split it: an address runs to the next space (a trailing comma ends
// it), and its descriptors run to the next comma outside parentheses. At most kMaxCandidates
// are kept. The views point into value.
inline constexpr size_t kMaxSrcsetCandidates = 32;
[[nodiscard]] std::vector<SrcsetCandidate> ParseSrcset(std::string_view value);

// The addresses to take from a srcset value: the candidate with the largest width descriptor;
// when none has one, the largest density (a candidate without descriptor counting as 1x);
// every candidate when none carries a descriptor at all.
[[nodiscard]] std::vector<std::string_view> LargestSrcsetUrls(std::string_view value);

}  // namespace snap
