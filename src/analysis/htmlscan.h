#pragma once

// The primitives of the page scanner. They work on raw bytes and know nothing of HTML beyond
// comments and quotes: quotes never hide anything from a search, they only keep the quote
// character itself from starting a comment.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "analysis/pagetext.h"

namespace snap::html {

// Largest piece of page text taken at once.
inline constexpr size_t kMaxPiece = 131071;
inline constexpr size_t kNotFound = std::string::npos;

// A set of wanted bytes.
class CharSet {
public:
    CharSet(std::initializer_list<char> chars) {
        for (const char c : chars) wanted_[static_cast<unsigned char>(c)] = true;
    }
    [[nodiscard]] bool operator()(char c) const { return wanted_[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> wanted_{};
};

// The first wanted byte at or after pos and before end. "/*" comments and "<!-" comments are
// stepped over up to their closing "*" or "-"; a quote is stepped over, so the byte after it
// is only tested against the set. kNotFound when there is none.
[[nodiscard]] size_t FindAny(const CharSet& wanted, const CPageText& text, size_t pos, size_t end);

// Skips spaces, then reads up to the first delimiter (FindAny). The word starts where the
// spaces started and pos moves past the delimiter; an empty word when there is no delimiter.
[[nodiscard]] std::string ReadUntil(const CharSet& delimiters, const CPageText& text, size_t& pos,
                                    size_t end);

// Quotation marks become spaces, white space goes at both ends, optionally lower case.
[[nodiscard]] std::string Clean(std::string_view value, bool lower);

[[nodiscard]] std::string Trim(std::string_view text);
[[nodiscard]] std::string TrimStart(std::string_view text);
// Removes one pair of matching quotes (' or ") around a value.
[[nodiscard]] std::string Unquoted(std::string_view value);

// Cuts the body of a script element that starts at pos out of the text, counting nested
// script tags, and returns it (at most kMaxPiece bytes). The text from pos to the end of the
// closing tag is removed; pos stays.
[[nodiscard]] std::string CutScriptBody(CPageText& text, size_t pos);

// The same for the content of a form or select element: `name` is "form" or "select".
[[nodiscard]] std::string CutElementBody(CPageText& text, size_t pos, std::string_view name);

}  // namespace snap::html
