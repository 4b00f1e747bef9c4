#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace snap {

// One row of "Project.log", its six columns as text.
struct ErrorLogRow {
    std::string url;
    std::string type;
    std::string time;
    std::string error;
    std::string level;
    std::string referrer;
};

// The rows of an error log image: the first line holds the column names and is skipped; every
// further line is one row of comma-separated values, each optionally between quotation marks
// with its own quotation marks doubled. A quotation mark inside a quoted value that is not
// doubled and not followed by a comma or a line end is kept as a character, so logs written
// without doubling read as they were meant. Missing columns are empty, extra ones ignored;
// empty lines give no row.
[[nodiscard]] std::vector<ErrorLogRow> ParseErrorLog(std::span<const char> text);

// The rows of the log file at path; nothing when it cannot be read or is larger than
// maxBytes.
[[nodiscard]] std::optional<std::vector<ErrorLogRow>> ReadErrorLog(const std::string& path,
                                                                   size_t maxBytes);

}  // namespace snap
