#include "analysis/htmlscan.h"

#include <algorithm>
#include <cctype>

namespace snap::html {
namespace {

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// Whether the text at pos spells word, ignoring letter case.
bool SpellsAt(const CPageText& text, size_t pos, std::string_view word) {
    // word must be lower case, because only the page bytes are folded. A word reaching past the
    // end of the text never matches.
    if (pos + word.size() > text.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[pos + i])) != word[i]) return false;
    }
    return true;
}

// The first position at or after from where the two bytes a, b follow each other.
size_t FindPair(const CPageText& text, size_t from, size_t end, char a, char b) {
    // Stops one short of end so text[i + 1] stays inside the range; when end is within one byte of
    // from the result is kNotFound.
    for (size_t i = from; i + 1 < end; ++i) {
        if (text[i] == a && text[i + 1] == b) return i;
    }
    return kNotFound;
}

// At a '<' (at lt) of a nested body: the end of a closing tag "/name" with optional spaces and
// '>', or kNotFound.
size_t ClosingTagEnd(const CPageText& text, size_t lt, std::string_view closing) {
    // Only plain spaces, not tabs or line breaks, may follow '<' or come before '>': "< /script >"
    // ends at the byte after '>', while "</script\n>" gives kNotFound.
    size_t i = lt + 1;
    while (i < text.size() && text[i] == ' ') ++i;
    if (!SpellsAt(text, i, closing)) return kNotFound;
    i += closing.size();
    while (i < text.size() && text[i] == ' ') ++i;
    return i < text.size() && text[i] == '>' ? i + 1 : kNotFound;
}

// After a '<' and its spaces: whether an opening tag of the name starts at i.
bool OpensAt(const CPageText& text, size_t lt, std::string_view name) {
    // Matches any tag whose name starts with name, so "<scripts" also counts as an opening.
    size_t i = lt + 1;
    while (i < text.size() && text[i] == ' ') ++i;
    return SpellsAt(text, i, name);
}

size_t NextGreater(const CPageText& text, size_t from) {
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '>') return i;
    }
    return kNotFound;
}

}  // namespace

size_t FindAny(const CharSet& wanted, const CPageText& text, size_t pos, size_t end) {
    // end is clamped to the text, so callers may pass kNotFound to search to the end.
    end = std::min(end, text.size());
    // When the set holds a quote, quotes are returned like any other wanted byte instead of being
    // stepped over.
    const bool quotesWanted = wanted('"') || wanted('\'');
    for (size_t i = pos; i < end; ++i) {
        // Most bytes are neither wanted nor able to start a comment or a quote: pass over them
        // in the contiguous run of text without looking any closer.
        const std::string_view run = text.RunFrom(i);
        const size_t limit = std::min(run.size(), end - i);
        size_t skip = 0;
        while (skip < limit) {
            const char c = run[skip];
            // Each byte that could start a comment or a quote stops the fast run, even when it
            // later proves to be ordinary.
            if (wanted(c) || c == '/' || c == '<' || c == '"' || c == '\'') break;
            ++skip;
        }
        i += skip;
        if (i >= end) break;
        const char c = text[i];
        if (c == '/' && end - i >= 2 && text[i + 1] == '*') {
            const size_t close = FindPair(text, i + 2, end, '*', '/');
            i = close == kNotFound ? std::max(i, end - 2) : close;
        } else if (c == '<' && end - i >= 3 && text[i + 1] == '!' && text[i + 2] == '-') {
            const size_t close = FindPair(text, i + 3, end, '-', '>');
            i = close == kNotFound ? std::max(i, end - 3) : close;
        } else if (!quotesWanted && (c == '"' || c == '\'')) {
            if (++i >= end) break;
        }
        if (wanted(text[i])) return i;
    }
    return kNotFound;
}

std::string ReadUntil(const CharSet& delimiters, const CPageText& text, size_t& pos, size_t end) {
    const size_t begin = pos;
    size_t start = pos;
    while (start < end && start < text.size() && text[start] == ' ') ++start;
    const size_t found = FindAny(delimiters, text, start, end);
    if (found == kNotFound) return {};
    pos = found + 1;
    return text.Piece(begin, found, kMaxPiece);
}

std::string Trim(std::string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsSpace(text[first])) ++first;
    while (last > first && IsSpace(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

std::string TrimStart(std::string_view text) {
    size_t first = 0;
    while (first < text.size() && IsSpace(text[first])) ++first;
    return std::string(text.substr(first));
}

// Example: Clean(" \"Big\"Page ", true) drops the leading space and quote and the trailing space,
// turns the inner quote into a space and lowers case, giving "big page". Single quotes are left as
// they are.
std::string Clean(std::string_view value, bool lower) {
    // Quotation marks count as spaces, so they go with the white space at both ends.
    const auto blank = [](char c) { return c == '"' || IsSpace(c); };
    size_t first = 0;
    size_t last = value.size();
    while (first < last && blank(value[first])) ++first;
    while (last > first && blank(value[last - 1])) --last;
    std::string cleaned(value.substr(first, last - first));
    for (char& c : cleaned) {
        if (c == '"')
            c = ' ';
        else if (lower && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return cleaned;
}

std::string Unquoted(std::string_view value) {
    // Example: 'x' and "x" both give x, while "x' or a lone quote come back unchanged.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return std::string(value.substr(1, value.size() - 2));
    }
    return std::string(value);
}

std::string CutScriptBody(CPageText& text, size_t pos) {
    // depth counts the open script elements, starting with the one whose body begins at pos.
    int depth = 1;
    // Without a closing tag the body runs to the end of the text and the whole rest is cut.
    size_t bodyEnd = text.size();
    size_t cutEnd = text.size();
    size_t i = pos;
    while (i < text.size()) {
        const char c = text[i];
        const bool hasNext = i + 1 < text.size();
        if (c == '/' && hasNext && text[i + 1] == '*') {
            const size_t close = FindPair(text, i + 2, text.size(), '*', '/');
            i = close == kNotFound ? text.size() : close;  // the "*", then "/" as plain text
        } else if (c == '/' && hasNext && text[i + 1] == '/' && (i == 0 || text[i - 1] != ':')) {
            i += 2;
            while (i < text.size() && !IsLineBreak(text[i]) && text[i] != '>') ++i;
        } else if (c == '\'') {
            ++i;
            while (i < text.size() && text[i] != '\'' && !IsLineBreak(text[i])) ++i;
            if (i < text.size() && text[i] == '\'') ++i;
        } else if (c == '"') {
            ++i;
            while (i < text.size() && !IsLineBreak(text[i]) &&
                   !(text[i] == '"' && text[i - 1] != '\\'))
                ++i;
            if (i < text.size() && text[i] == '"') ++i;
        } else if (c == '<') {
            // Example: with "a</script>b" and pos 0, the '<' at 1 ends the body, giving bodyEnd 1
            // and cutEnd 10. "a" is returned and the text reads "b" from pos on.
            if (const size_t end = ClosingTagEnd(text, i, "/script"); end != kNotFound) {
                if (--depth == 0) {
                    bodyEnd = i;
                    cutEnd = end;
                    break;
                }
                i = end;
            } else if (OpensAt(text, i, "script")) {
                const size_t gt = NextGreater(text, i);
                i = gt == kNotFound ? text.size() : gt + 1;
                ++depth;
            } else {
                ++i;
            }
        } else {
            ++i;
        }
    }
    std::string body = text.Piece(pos, bodyEnd, kMaxPiece);
    // Removing up to cutEnd takes out the body and its closing tag, so the caller's next scan from
    // pos sees what followed the element.
    text.Cut(pos, cutEnd);
    return body;
}

std::string CutElementBody(CPageText& text, size_t pos, std::string_view name) {
    std::string closing(1, '/');  // appended, not "/" + name: GCC 12 misjudges that form
    closing += name;
    int depth = 1;
    size_t bodyEnd = text.size();
    size_t cutEnd = text.size();
    // Unlike CutScriptBody, this scan sees only tags: comments and quotes inside a form or select
    // are not stepped over.
    for (size_t i = pos; i < text.size();) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (const size_t end = ClosingTagEnd(text, i, closing); end != kNotFound) {
            if (--depth == 0) {
                bodyEnd = i;
                cutEnd = end;
                break;
            }
            i = end;
        } else if (OpensAt(text, i, name)) {
            const size_t gt = NextGreater(text, i);
            i = gt == kNotFound ? text.size() : gt + 1;
            ++depth;
        } else {
            ++i;
        }
    }
    std::string body = text.Piece(pos, bodyEnd, kMaxPiece);
    text.Cut(pos, cutEnd);
    return body;
}

}  // namespace snap::html
