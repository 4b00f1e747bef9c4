/*
 * Converts between editor controls and stored record values without any widget. It maps the levels
 * radios to and from a level count, picks a new task's start address, and converts sizes between
 * bytes and kilobytes. It also parses digit boxes up to a ceiling, picks an icon strip by
 * background brightness, and cuts UTF-8 text on a character boundary.
 */
#include "ui/project/editrules.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace snap {

// For example, 3 gives ThisPageAnd and -2 gives no choice.
std::optional<LevelsChoice> ChoiceOfLevels(int32_t levels) {
    if (levels == 0) return LevelsChoice::ThisPageOnly;
    if (levels == -1) return LevelsChoice::AllLevels;
    if (levels > 0) return LevelsChoice::ThisPageAnd;
    return std::nullopt;
}

int32_t LevelsOfChoice(LevelsChoice choice, std::string_view countDigits) {
    switch (choice) {
        case LevelsChoice::ThisPageOnly:
            return 0;
        case LevelsChoice::AllLevels:
            return -1;
        case LevelsChoice::ThisPageAnd:
            break;
    }
    // The count is clamped to the int32 range: "12" gives 12, an empty box gives 0, and a very
    // long digit run gives INT32_MAX.
    return static_cast<int32_t>(NumberOfDigits(countDigits, std::numeric_limits<int32_t>::max()));
}

std::string NewTaskStartAddress(std::string_view recordAddress, std::string_view droppedUrl,
                                std::optional<std::string_view> clipboardText) {
    if (!droppedUrl.empty()) return std::string(droppedUrl);
    if (clipboardText) {
        const std::string_view text = *clipboardText;
        const size_t start = text.find_first_not_of(" \t\r\n");
        // At least four characters must follow the blanks, so " htt" falls through to the record's
        // address.
        if (start != std::string_view::npos && text.size() - start >= 4) {
            std::string head(text.substr(start, 4));
            std::transform(head.begin(), head.end(), head.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (head == "http") return std::string(text);
        }
    }
    return std::string(recordAddress);
}

uint32_t KilobytesOfBytes(uint32_t bytes) {
    // This rounds down: 1535 bytes gives 1.
    return bytes / 1024;
}

uint32_t BytesOfKilobytes(uint32_t kilobytes) {
    // The product is taken in 64 bits and then clamped. For example, 5,000,000 KB is 5,120,000,000
    // bytes, which is above the uint32 range, so the uint32 maximum is returned.
    const uint64_t bytes = static_cast<uint64_t>(kilobytes) * 1024;
    return static_cast<uint32_t>(std::min<uint64_t>(bytes, std::numeric_limits<uint32_t>::max()));
}

int64_t NumberOfDigits(std::string_view digits, int64_t maxValue) {
    int64_t value = 0;
    for (const char c : digits) {
        // Parsing stops at the first non-digit, so "12a3" gives 12.
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // The check runs after each digit: with maxValue 99, "150" reaches 150 and 99 is returned.
        if (value >= maxValue) return maxValue;
    }
    return value;
}

bool PrefersDarkStrip(int red, int green, int blue) {
    return red + green + blue < 300;
}

std::string_view CutUtf8(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = maxBytes;
    // Step back over continuation bytes so that the cut falls before a character's first byte.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace snap
