#pragma once

#include <string>
#include <string_view>

namespace snap {

// Record texts are raw bytes. For display they are read as UTF-8; a byte that does not start
// a valid UTF-8 sequence is taken as a Latin-1 character instead. The result is valid UTF-8.
[[nodiscard]] std::string DisplayText(std::string_view bytes);

// UTF-8 text made safe to print on a terminal: every control character (C0, DEL and C1) is
// written as a visible escape, "\x1B" for a byte below 0x80 and "\u009B" for a C1 character,
// since a terminal takes them as commands (ESC ] 0 ; ... sets the window title, ESC ] 52 the
// clipboard). Everything else is kept as it is.
[[nodiscard]] std::string WithVisibleControls(std::string_view utf8);

}  // namespace snap
