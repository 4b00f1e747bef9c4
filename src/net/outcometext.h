#pragma once

#include <string_view>

namespace snap {

// The text the error log shows for the outcome of a failed link: an HTTP status when the
// server answered with one, else a transfer error code. Unknown codes read "Download timeout".
[[nodiscard]] std::string_view OutcomeText(int code);

}  // namespace snap
