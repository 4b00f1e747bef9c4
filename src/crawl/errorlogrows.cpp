/*
 * Reads back the log that CErrorLog writes. ParseErrorLog skips the header line, then splits each
 * non-blank line into values with ReadValue and fits them to six columns. ReadErrorLog reads the
 * whole file, within maxBytes, and parses it.
 */
#include "crawl/errorlogrows.h"

#include <cstdint>

#include "common/fileio.h"

namespace snap {
namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Reads one value starting at at; leaves at on the comma or line end after it (or the end).
std::string ReadValue(std::span<const char> text, size_t& at) {
    std::string value;
    // For "x""y", the value read is x"y, and at is left on the comma that follows.
    if (at < text.size() && text[at] == '"') {
        ++at;
        while (at < text.size()) {
            const char c = text[at++];
            if (c != '"') {
                value += c;
                continue;
            }
            if (at < text.size() && text[at] == '"') {  // a doubled quotation mark
                value += '"';
                ++at;
                continue;
            }
            // A quotation mark closes the value only before a comma, a line end or the end of the
            // text; "a"b" reads as a"b.
            if (at >= text.size() || text[at] == ',' || IsLineEnd(text[at])) return value;
            value += '"';  // a lone quotation mark inside the value
        }
        return value;
    }
    while (at < text.size() && text[at] != ',' && !IsLineEnd(text[at])) value += text[at++];
    return value;
}

}  // namespace

std::vector<ErrorLogRow> ParseErrorLog(std::span<const char> text) {
    std::vector<ErrorLogRow> rows;
    size_t at = 0;
    while (at < text.size() && !IsLineEnd(text[at])) ++at;  // the column names
    while (at < text.size()) {
        while (at < text.size() && IsLineEnd(text[at])) ++at;
        if (at >= text.size()) break;
        std::vector<std::string> values;
        for (;;) {
            values.push_back(ReadValue(text, at));
            // A line end or the end of the text ends the row.
            if (at >= text.size() || text[at] != ',') break;
            ++at;
        }
        // Pads missing columns with empty text and drops extra ones.
        values.resize(6);
        rows.push_back({std::move(values[0]), std::move(values[1]), std::move(values[2]),
                        std::move(values[3]), std::move(values[4]), std::move(values[5])});
    }
    return rows;
}

std::optional<std::vector<ErrorLogRow>> ReadErrorLog(const std::string& path, size_t maxBytes) {
    const auto bytes = ReadWholeFile(path, maxBytes);
    if (!bytes) return std::nullopt;
    return ParseErrorLog(std::span(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace snap
