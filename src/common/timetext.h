#pragma once

#include <cstdint>
#include <string>

namespace snap {

// A time (seconds since the epoch) as the program shows it everywhere: "%Y-%m-%d %H:%M" in
// local time; empty when the time cannot be shown.
[[nodiscard]] std::string LocalTimeText(int64_t when);

}  // namespace snap
