#include "common/timetext.h"

#include <ctime>

namespace snap {

std::string LocalTimeText(int64_t when) {
    const auto seconds = static_cast<std::time_t>(when);
    if (static_cast<int64_t>(seconds) != when) return {};
    std::tm local{};
    if (!::localtime_r(&seconds, &local)) return {};
    char text[64] = "";
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return std::string(text, length);
}

}  // namespace snap
