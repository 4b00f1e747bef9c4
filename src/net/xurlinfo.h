#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace snap {

// A date and time in its parts, as the response's Last-Modified header gives it (UTC). All
// zero when the header was absent or unreadable.
struct CalendarTime {
    uint16_t year = 0;
    uint16_t month = 0;      // 1 to 12
    uint16_t dayOfWeek = 0;  // 0 Sunday to 6 Saturday
    uint16_t day = 0;        // 1 to 31
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t millisecond = 0;

    [[nodiscard]] bool empty() const { return year == 0; }
    bool operator==(const CalendarTime&) const = default;
};

// What the transfer keeps of a response's headers. Owned by one transfer object.
struct CXURLInfo {
    static constexpr size_t kMaxLocation = 258;
    static constexpr size_t kMaxAcceptRanges = 30;

    bool acceptsRanges = false;  // Accept-Ranges begins with "byte", or a 206 arrived
    std::string location;        // the Location header, at most 258 characters
    int64_t contentLength = 0;   // the Content-Length header; 0 when absent or unreadable
    CalendarTime lastModified;

    void Clear() { *this = CXURLInfo(); }
    // Takes one header line ("Name: value", with or without its line end) into the fields
    // above; other headers and malformed lines are ignored.
    void ReadHeaderLine(std::string_view line);
};

// A Content-Length value as a number: decimal digits only, surrounding blanks allowed.
// Nothing readable, or a value past 2^63 - 1, gives 0.
[[nodiscard]] int64_t ParseContentLength(std::string_view value);

// An HTTP date (the three forms HTTP allows) in its parts; all zero when unreadable.
[[nodiscard]] CalendarTime ParseHttpDate(std::string_view value);

}  // namespace snap
