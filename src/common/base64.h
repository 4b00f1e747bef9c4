#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace snap {

// Base64 with the standard RFC 4648 alphabet and '=' padding, no line breaks.
[[nodiscard]] std::string Base64Encode(std::span<const uint8_t> bytes);

}  // namespace snap
