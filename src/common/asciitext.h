#pragma once

#include <string>
#include <string_view>

namespace snap {

// The text with the letters A to Z lowered and every other byte as it is. Addresses, tag
// names and filters are compared this way, whatever the locale.
[[nodiscard]] inline std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace snap
