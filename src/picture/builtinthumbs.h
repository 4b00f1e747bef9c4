#pragma once

#include <cstdint>
#include <span>

namespace snap {

// The bytes of a built-in thumbnail picture: a 32 x 32 Windows bitmap of 16 colours, compiled
// into the program from resources/thumbs. Numbers 338 and 345 to 355; empty for any other.
[[nodiscard]] std::span<const uint8_t> BuiltInThumb(int number);

}  // namespace snap
