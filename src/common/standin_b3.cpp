// Stand-in until the real implementation is merged.
#include <ctime>

#include "common/timetext.h"

namespace snap {

std::string LocalTimeText(int64_t when) {
    const std::time_t t = static_cast<std::time_t>(when);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) ? text : "";
}

}  // namespace snap
