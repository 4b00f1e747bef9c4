#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace snap::cli {

// Why the tool refuses an address as a task's start address, or nothing when it is an http
// or https address with a host. The desktop program's wizard takes any text; the tool is
// stricter, since a script that passes a wrong word should hear of it before a crawl.
[[nodiscard]] std::optional<std::string> StartAddressRefusal(std::string_view address);

}  // namespace snap::cli
