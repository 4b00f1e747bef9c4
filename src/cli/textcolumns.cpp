#include "cli/textcolumns.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace snap::cli {
namespace {

constexpr std::string_view kEllipsis = "...";
constexpr int kEllipsisColumns = 3;

// One character of a text: the byte just past it and the columns it takes.
struct Glyph {
    size_t end;
    int columns;
};

// The C library's own UTF-8 character table, whatever locale the program runs in; null when
// the system has none.
locale_t Utf8Locale() {
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

// Bytes of the UTF-8 sequence a lead byte starts, for the count without a character table.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::vector<Glyph> Glyphs(std::string_view utf8) {
    std::vector<Glyph> glyphs;
    const locale_t table = Utf8Locale();
    const locale_t previous = table ? ::uselocale(table) : locale_t{};
    std::mbstate_t state{};
    for (size_t at = 0; at < utf8.size();) {
        size_t length = SequenceLength(static_cast<unsigned char>(utf8[at]));
        int columns = 1;
        if (table) {
            wchar_t wide = 0;
            length = std::mbrtowc(&wide, utf8.data() + at, utf8.size() - at, &state);
            if (length == 0 || length > utf8.size() - at) {  // a NUL or a broken sequence
                length = 1;
                state = {};
            } else {
                columns = std::max(::wcwidth(wide), 0);
            }
        }
        at = std::min(at + length, utf8.size());
        glyphs.push_back({at, columns});
    }
    if (table) ::uselocale(previous);
    return glyphs;
}

// Bytes of the longest start of the text that takes at most columns.
size_t HeadBytes(std::string_view utf8, int columns) {
    size_t bytes = 0;
    int used = 0;
    for (const Glyph& glyph : Glyphs(utf8)) {
        if (used + glyph.columns > columns) break;
        used += glyph.columns;
        bytes = glyph.end;
    }
    return bytes;
}

// Bytes of the longest end of the text that takes at most columns.
size_t TailBytes(std::string_view utf8, int columns) {
    const std::vector<Glyph> glyphs = Glyphs(utf8);
    size_t start = utf8.size();
    int used = 0;
    for (size_t i = glyphs.size(); i-- > 0;) {
        if (used + glyphs[i].columns > columns) break;
        used += glyphs[i].columns;
        start = i == 0 ? 0 : glyphs[i - 1].end;
    }
    return utf8.size() - start;
}

}  // namespace

int DisplayColumns(std::string_view utf8) {
    int columns = 0;
    for (const Glyph& glyph : Glyphs(utf8)) columns += glyph.columns;
    return columns;
}

std::string CutToColumns(std::string_view utf8, int columns) {
    if (DisplayColumns(utf8) <= columns) return std::string(utf8);
    if (columns <= kEllipsisColumns) return std::string(kEllipsis.substr(0, std::max(columns, 0)));
    std::string cut(utf8.substr(0, HeadBytes(utf8, columns - kEllipsisColumns)));
    return cut.append(kEllipsis);
}

std::string CutAddress(std::string_view address, int columns) {
    if (DisplayColumns(address) <= columns) return std::string(address);
    const int room = columns - kEllipsisColumns;
    if (room < 2) return CutToColumns(address, columns);
    const size_t scheme = address.find("://");
    const size_t hostEnd = std::min(
        address.find('/', scheme == std::string_view::npos ? 0 : scheme + 3), address.size());
    const size_t lastSlash = address.rfind('/');
    const size_t fileStart =
        lastSlash == std::string_view::npos || lastSlash < hostEnd ? address.size() : lastSlash + 1;
    const int headWanted = DisplayColumns(address.substr(0, hostEnd));
    const int tailWanted = DisplayColumns(address.substr(fileStart));
    // The file name gets what the host leaves, and at least half when both do not fit.
    const int tailColumns = std::min(tailWanted, std::max(room / 2, room - headWanted));
    std::string cut(address.substr(0, HeadBytes(address, room - tailColumns)));
    cut.append(kEllipsis);
    cut.append(address.substr(address.size() - TailBytes(address, tailColumns)));
    return cut;
}

std::string FitLine(std::string_view utf8, int columns) {
    if (DisplayColumns(utf8) <= columns) return std::string(utf8);
    const size_t scheme = utf8.find("://");
    if (scheme == std::string_view::npos) return CutToColumns(utf8, columns);
    const size_t before = utf8.find_last_of(" <", scheme);
    const size_t start = before == std::string_view::npos ? 0 : before + 1;
    const size_t end = std::min(utf8.find_first_of(" >", scheme), utf8.size());
    const std::string_view head = utf8.substr(0, start);
    const std::string_view tail = utf8.substr(end);
    const int room = columns - DisplayColumns(head) - DisplayColumns(tail);
    // An address cut shorter than this tells too little: the whole line is cut instead.
    constexpr int kShortestAddress = 12;
    if (room < kShortestAddress) return CutToColumns(utf8, columns);
    return std::string(head) + CutAddress(utf8.substr(start, end - start), room) +
           std::string(tail);
}

}  // namespace snap::cli
