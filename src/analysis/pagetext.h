#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace snap {

// The text of a page while it is scanned. The scanner cuts pieces out of it (script bodies,
// forms, select lists) at or just behind the point it has reached, so the text keeps a gap at
// the last cut: cutting moves only the characters between two cuts, and a whole pass stays
// linear in the page size however many pieces it cuts. Owned by one scanner.
class CPageText {
public:
    explicit CPageText(std::string_view text) : buf_(text) {}

    [[nodiscard]] size_t size() const { return buf_.size() - gapLength_; }
    [[nodiscard]] char operator[](size_t i) const {
        return i < gapStart_ ? buf_[i] : buf_[i + gapLength_];
    }
    // The characters from `from` that lie together in memory (up to the gap or the end).
    [[nodiscard]] std::string_view RunFrom(size_t from) const {
        if (from < gapStart_) return std::string_view(buf_).substr(from, gapStart_ - from);
        return std::string_view(buf_).substr(std::min(from + gapLength_, buf_.size()));
    }
    // The characters from `from` up to `to`, at most `limit` of them.
    [[nodiscard]] std::string Piece(size_t from, size_t to, size_t limit = std::string::npos) const;
    // Removes the characters from `from` up to `to`; later characters move back.
    void Cut(size_t from, size_t to);

private:
    void MoveGapTo(size_t position);

    std::string buf_;
    size_t gapStart_ = 0;
    size_t gapLength_ = 0;
};

}  // namespace snap
