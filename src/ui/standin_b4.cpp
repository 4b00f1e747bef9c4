// Stand-in for the picture and time texts until their implementation lands on main.

#include <ctime>

#include "common/timetext.h"
#include "records/picturetext.h"

namespace snap {

// Formats a time as local "YYYY-MM-DD HH:MM". It returns an empty text when the conversion fails
// or the result does not fit the 32-byte buffer.
std::string LocalTimeText(int64_t when) {
    const std::time_t t = static_cast<std::time_t>(when);
    std::tm local{};
    char text[32] = {};
    if (!::localtime_r(&t, &local) ||
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0) {
        return {};
    }
    return text;
}

std::string_view PictureTypeText(int type) {
    // Any type outside 1 to 10 is looked up as 0.
    return PictureTypeName(static_cast<uint8_t>(type >= 1 && type <= 10 ? type : 0));
}

std::string PictureSizeText(int64_t bytes) {
    // Sizes are rounded up to whole kilobytes and grouped by thousands. For example, 1,500,000
    // bytes gives 1464 + 1, shown as "1,465KB". Zero or negative sizes show "0KB".
    const std::string digits = std::to_string(bytes > 0 ? bytes / 1024 + 1 : 0);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text + "KB";
}

}  // namespace snap
