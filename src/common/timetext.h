#pragma once

#include <cstdint>
#include <string>

namespace snap {

// A time (seconds since the epoch) as the program shows it everywhere: "%Y-%m-%d %H:%M" in
// local time; empty when the time cannot be shown.
[[nodiscard]] std::string LocalTimeText(int64_t when);

// A time as ISO 8601 in local time with the zone's offset to UTC, to the second
// ("2026-12-14T16:03:00+01:00"); empty when the time cannot be shown.
[[nodiscard]] std::string LocalIsoTimeText(int64_t when);

}  // namespace snap
