#pragma once
// One starting input of a fuzz target, as the corpus maker writes it into the target's folder.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace snap::seeds {

struct Seed {
    std::string name;
    std::vector<uint8_t> bytes;
};
using Seeds = std::vector<Seed>;

// A seed holding text as its bytes.
[[nodiscard]] inline Seed TextSeed(std::string name, std::string_view text) {
    return {std::move(name), std::vector<uint8_t>(text.begin(), text.end())};
}

}  // namespace snap::seeds
