/*
 * Reads response header lines into the fields of CXURLInfo. ReadHeaderLine splits a line at its
 * first colon, trims both parts, matches the name without regard to case, and passes the value to
 * the matching parser. A value that cannot be read becomes 0 for the length or an all-zero date,
 * which empty() reports.
 */
#include "net/xurlinfo.h"

#include <curl/curl.h>

#include <ctime>
#include <limits>

namespace snap {
namespace {

// Line ends count as blanks, so a header line may keep its CR LF.
std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the name is lowercased, so wanted must already be all lowercase: "Content-Length" matches
// "content-length".
bool NameIs(std::string_view name, std::string_view wanted) {
    if (name.size() != wanted.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (Lower(name[i]) != wanted[i]) return false;
    }
    return true;
}

}  // namespace

int64_t ParseContentLength(std::string_view value) {
    value = TrimBlanks(value);
    if (value.empty()) return 0;
    int64_t number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return 0;
        const int digit = c - '0';
        // Overflow is tested before multiplying: for "9223372036854775808", 922337203685477580
        // exceeds (max - 8) / 10 = 922337203685477579, so the result is 0.
        if (number > (std::numeric_limits<int64_t>::max() - digit) / 10) return 0;
        number = number * 10 + digit;
    }
    return number;
}

CalendarTime ParseHttpDate(std::string_view value) {
    const std::string text(TrimBlanks(value));
    CalendarTime result;
    if (text.empty()) return result;
    // curl_getdate reads the three date forms of HTTP and gives seconds since 1970 (UTC).
    const time_t seconds = curl_getdate(text.c_str(), nullptr);
    if (seconds == static_cast<time_t>(-1)) return result;
    std::tm parts{};
    if (!gmtime_r(&seconds, &parts)) return result;
    // A year outside 1601 to 30827 leaves the whole result zero, so empty() stays true.
    if (parts.tm_year + 1900 < 1601 || parts.tm_year + 1900 > 30827) return result;
    result.year = static_cast<uint16_t>(parts.tm_year + 1900);
    result.month = static_cast<uint16_t>(parts.tm_mon + 1);
    result.dayOfWeek = static_cast<uint16_t>(parts.tm_wday);
    result.day = static_cast<uint16_t>(parts.tm_mday);
    result.hour = static_cast<uint16_t>(parts.tm_hour);
    result.minute = static_cast<uint16_t>(parts.tm_min);
    result.second = static_cast<uint16_t>(parts.tm_sec);
    return result;
}

void CXURLInfo::ReadHeaderLine(std::string_view line) {
    // The first colon is used, so a Location value keeps its own colons whole.
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    const std::string_view name = TrimBlanks(line.substr(0, colon));
    const std::string_view value = TrimBlanks(line.substr(colon + 1));
    if (NameIs(name, "location")) {
        location.assign(value.substr(0, kMaxLocation));
    } else if (NameIs(name, "content-length")) {
        contentLength = ParseContentLength(value);
    } else if (NameIs(name, "last-modified")) {
        lastModified = ParseHttpDate(value);
    } else if (NameIs(name, "accept-ranges")) {
        const std::string_view kept = value.substr(0, kMaxAcceptRanges);
        // Any value starting "byte" in any case ("bytes", "Bytes") sets the flag; "none" clears
        // it, and a later Accept-Ranges line overrides an earlier one.
        acceptsRanges = kept.size() >= 4 && Lower(kept[0]) == 'b' && Lower(kept[1]) == 'y' &&
                        Lower(kept[2]) == 't' && Lower(kept[3]) == 'e';
    }
}

}  // namespace snap
