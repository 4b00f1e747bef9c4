#pragma once

#include <string>
#include <string_view>

namespace snap {

// Record texts are raw bytes. For display they are read as UTF-8; a byte that does not start
// a valid UTF-8 sequence is taken as a Latin-1 character instead. The result is valid UTF-8.
[[nodiscard]] std::string DisplayText(std::string_view bytes);

}  // namespace snap
