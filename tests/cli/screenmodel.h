#pragma once

// A tiny terminal for tests of the live status: a grid of cells that takes printable UTF-8
// text, CR, LF (as CR LF, as a terminal's output processing turns it), cursor up (ESC [ n A),
// clear line (ESC [ 2 K) and clear below (ESC [ J). Like xterm it wraps only when a character
// is written past the last column. Anything else it counts as unknown.

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "cli/textcolumns.h"

namespace snap::test {

class CScreenModel {
public:
    CScreenModel(int columns, int rows)
        : columns_(columns), rows_(rows), cells_(rows, Blank()), continued_(rows, false) {}

    void Feed(std::string_view bytes) {
        pending_.append(bytes);
        size_t at = 0;
        while (at < pending_.size()) {
            const size_t used = Step(std::string_view(pending_).substr(at));
            if (used == 0) break;  // an incomplete sequence: wait for more bytes
            at += used;
        }
        pending_.erase(0, at);
    }

    // The text of every screen line, without trailing blanks.
    [[nodiscard]] std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& line : cells_) lines.push_back(Text(line));
        return lines;
    }
    // Lines that scrolled off the top, oldest first.
    [[nodiscard]] const std::vector<std::string>& history() const { return history_; }
    // The text of each line, on the screen or scrolled off, that was written past the last
    // column: its first screen line as it was when it wrapped.
    [[nodiscard]] const std::vector<std::string>& wrapped() const { return wrapped_; }
    [[nodiscard]] int unknown() const { return unknown_; }
    [[nodiscard]] int row() const { return row_; }

private:
    using Line = std::vector<std::string>;  // one glyph per cell; "" behind a wide glyph

    [[nodiscard]] Line Blank() const { return Line(static_cast<size_t>(columns_), " "); }

    static std::string Text(const Line& line) {
        std::string text;
        for (const std::string& cell : line) text += cell;
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    void LineFeed(bool wrap = false) {
        column_ = 0;
        if (row_ + 1 < rows_) {
            ++row_;
        } else {
            history_.push_back(Text(cells_.front()));
            cells_.erase(cells_.begin());
            cells_.push_back(Blank());
            continued_.erase(continued_.begin());
            continued_.push_back(false);
        }
        continued_[row_] = wrap;
    }

    void ClearBelow() {
        for (int c = column_; c < columns_; ++c) cells_[row_][c] = " ";
        for (int r = row_ + 1; r < rows_; ++r) {
            cells_[r] = Blank();
            continued_[r] = false;
        }
    }

    // Handles the sequence at the start of bytes; the bytes it used, 0 when incomplete.
    size_t Step(std::string_view bytes) {
        const unsigned char first = static_cast<unsigned char>(bytes[0]);
        if (first == '\r') {
            column_ = 0;
            return 1;
        }
        if (first == '\n') {
            LineFeed();
            return 1;
        }
        if (first == 0x1b) return Escape(bytes);
        if (first < 0x20) {
            ++unknown_;
            return 1;
        }
        const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        if (bytes.size() < length) return 0;
        Put(std::string(bytes.substr(0, length)));
        return length;
    }

    size_t Escape(std::string_view bytes) {
        if (bytes.size() < 2) return 0;
        if (bytes[1] != '[') {
            ++unknown_;
            return 2;
        }
        size_t end = 2;
        while (end < bytes.size() &&
               (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';')) {
            ++end;
        }
        if (end >= bytes.size()) return 0;
        const std::string number(bytes.substr(2, end - 2));
        const char command = bytes[end];
        if (command == 'A') {
            row_ = std::max(0, row_ - (number.empty() ? 1 : std::stoi(number)));
        } else if (command == 'K' && number == "2") {
            cells_[row_] = Blank();
            continued_[row_] = false;
        } else if (command == 'J' && (number.empty() || number == "0")) {
            ClearBelow();
        } else {
            ++unknown_;
        }
        return end + 1;
    }

    void Put(const std::string& glyph) {
        const int width = std::max(cli::DisplayColumns(glyph), 1);
        if (column_ + width > columns_) {
            if (!continued_[row_]) wrapped_.push_back(Text(cells_[row_]));
            LineFeed(true);
        }
        cells_[row_][column_] = glyph;
        for (int extra = 1; extra < width; ++extra) cells_[row_][column_ + extra] = "";
        column_ += width;
    }

    int columns_;
    int rows_;
    std::vector<Line> cells_;
    std::vector<bool> continued_;  // a row that a line wrapped onto
    std::vector<std::string> history_;
    std::vector<std::string> wrapped_;
    std::string pending_;
    int row_ = 0;
    int column_ = 0;
    int unknown_ = 0;
};

}  // namespace snap::test
