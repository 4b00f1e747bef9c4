/*
 * Keeps the page text as a gap buffer: buf_ holds the text with a hole of gapLength_ bytes at
 * gapStart_. Cut moves the hole to the cut and widens it. Piece and operator[] read around the
 * hole.
 */
#include "analysis/pagetext.h"

#include <algorithm>
#include <cstring>

namespace snap {

std::string CPageText::Piece(size_t from, size_t to, size_t limit) const {
    to = std::min(to, size());
    if (from >= to) return {};
    to = from + std::min(to - from, limit);
    std::string piece;
    piece.reserve(to - from);
    // Example: buf_ "abcXXdef" with the gap at 3 and length 2. Piece(2,5) takes "c" here, then
    // "de" from buf_[5]; the result is "cde".
    if (from < gapStart_) piece.append(buf_, from, std::min(to, gapStart_) - from);
    if (to > gapStart_) {
        const size_t start = std::max(from, gapStart_);
        piece.append(buf_, start + gapLength_, to - start);
    }
    return piece;
}

// Only the bytes between the old and new gap position move, to the other side of the gap.
void CPageText::MoveGapTo(size_t position) {
    if (position > gapStart_) {
        const size_t count = position - gapStart_;
        std::memmove(&buf_[gapStart_], &buf_[gapStart_ + gapLength_], count);
    } else if (position < gapStart_) {
        const size_t count = gapStart_ - position;
        std::memmove(&buf_[position + gapLength_], &buf_[position], count);
    }
    gapStart_ = position;
}

void CPageText::Cut(size_t from, size_t to) {
    to = std::min(to, size());
    if (from >= to) return;
    MoveGapTo(from);
    // The cut characters join the gap, so nothing after it is copied.
    gapLength_ += to - from;
}

}  // namespace snap
