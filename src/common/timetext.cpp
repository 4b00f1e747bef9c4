#include "common/timetext.h"

#include <ctime>

namespace snap {

namespace {

std::string LocalText(int64_t when, const char* format) {
    const auto seconds = static_cast<std::time_t>(when);
    if (static_cast<int64_t>(seconds) != when) return {};
    std::tm local{};
    if (!::localtime_r(&seconds, &local)) return {};
    char text[64] = "";
    const size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

}  // namespace

std::string LocalTimeText(int64_t when) {
    return LocalText(when, "%Y-%m-%d %H:%M");
}

std::string LocalIsoTimeText(int64_t when) {
    // strftime writes the offset as +hhmm; ISO 8601's extended form puts a colon in it.
    std::string text = LocalText(when, "%Y-%m-%dT%H:%M:%S%z");
    if (text.size() < 5) return {};
    text.insert(text.size() - 2, 1, ':');
    return text;
}

}  // namespace snap
