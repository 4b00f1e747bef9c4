#pragma once

#include <string>
#include <string_view>

namespace snap::cli {

// Terminal columns of UTF-8 text: most characters take one, East Asian wide ones two and
// combining marks none. The text holds no control characters (see WithVisibleControls).
[[nodiscard]] int DisplayColumns(std::string_view utf8);

// The text cut at its end to at most columns, "..." marking the cut.
[[nodiscard]] std::string CutToColumns(std::string_view utf8, int columns);

// An address cut in its middle to at most columns, "..." standing for what was left out. The
// start (scheme and host) and the file name after the last "/" are kept as far as they fit:
// they tell the addresses of one site apart.
[[nodiscard]] std::string CutAddress(std::string_view address, int columns);

// A line that names an address ("Downloading <http://...>") cut to at most columns: the
// address is cut in its middle first, the rest only when that is not enough.
[[nodiscard]] std::string FitLine(std::string_view utf8, int columns);

}  // namespace snap::cli
