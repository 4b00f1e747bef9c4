// The text rule of the page pass: quoted strings that are picture addresses.

#include <array>
#include <cstdint>
#include <string>

#include "analysis/pagelinks.h"
#include "analysis/picturename.h"
#include "common/utf8.h"
#include "net/linkresolver.h"

namespace snap {
namespace {

// Longer strings are never taken for addresses.
constexpr size_t kMaxAddress = 2048;
// "a.jpg" is the shortest address worth a look.
constexpr size_t kMinAddress = 5;

enum CharClass : uint8_t { kPlain, kQuote, kNever };

// Bytes that end a string ('"', '\'', '`') or never stand in an address as written: spaces and
// control characters, angle brackets, braces (templates: "${n}.jpg", "{{src}}.jpg"), '|', '^'
// and '*' (patterns: "*.jpg").
constexpr std::array<CharClass, 256> MakeClasses() {
    std::array<CharClass, 256> classes{};
    for (int c = 0; c <= 0x20; ++c) classes[c] = kNever;
    classes[0x7F] = kNever;
    for (const char c : {'<', '>', '{', '}', '|', '^', '*'})
        classes[static_cast<unsigned char>(c)] = kNever;
    for (const char c : {'"', '\'', '`'}) classes[static_cast<unsigned char>(c)] = kQuote;
    return classes;
}
constexpr std::array<CharClass, 256> kClasses = MakeClasses();

CharClass ClassOf(char c) {
    return kClasses[static_cast<unsigned char>(c)];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of count hexadecimal digits at text[pos], or -1.
long HexNumber(std::string_view text, size_t pos, size_t count) {
    if (pos + count > text.size()) return -1;
    long value = 0;
    for (size_t i = 0; i < count; ++i) {
        const int digit = HexValue(text[pos + i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The string's text with its script and JSON escapes undone ("\/", "\\", "\uXXXX" with
// surrogate pairs, "\xHH", '\' before any other character). A lone '\' at the end is dropped:
// it escaped the closing quote of a string inside the string ("<img src=\"a.jpg\">").
// False for a malformed or unpaired \u escape.
bool Unescape(std::string_view raw, std::string& out) {
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        if (++i >= raw.size()) break;
        const char c = raw[i];
        if (c == 'x') {
            const long value = HexNumber(raw, i + 1, 2);
            if (value <= 0) return false;  // a zero byte is no address either
            AppendUtf8(static_cast<uint32_t>(value), out);
            i += 2;
        } else if (c == 'u') {
            long code = HexNumber(raw, i + 1, 4);
            i += 4;
            if (code >= 0xD800 && code < 0xDC00 && raw.substr(i + 1, 2) == "\\u") {
                const long low = HexNumber(raw, i + 3, 4);
                if (low < 0xDC00 || low > 0xDFFF) return false;
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 6;
            } else if (code <= 0 || (code >= 0xD800 && code <= 0xDFFF)) {
                return false;
            }
            AppendUtf8(static_cast<uint32_t>(code), out);
        } else if (c == 'n' || c == 'r' || c == 't' || c == 'b' || c == 'f' || c == 'v') {
            return false;  // a control character: no address
        } else {
            out += c;
        }
    }
    return true;
}

// Strings of a page's markup (attribute values) and markup written by scripts ("<a href=
// 'b.jpg?w=1&amp;h=2'>") write '&' as "&amp;"; no address means the five characters.
void DecodeAmpersands(std::string& text) {
    size_t to = 0;
    for (size_t from = 0; from < text.size(); ++from) {
        text[to++] = text[from];
        if (text.compare(from, 5, "&amp;") == 0) from += 4;
    }
    text.resize(to);
}

// Whether the unescaped text of a string can be an address as written.
bool IsPlainAddress(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (ClassOf(text[i]) != kPlain || text[i] == '\\') return false;
        // A '%' that starts no escape is a format ("%s.jpg"), not an address.
        if (text[i] == '%' && HexNumber(text, i + 1, 2) < 0) return false;
    }
    return !HasForeignScheme(text);
}

// Whether the unescaped text of a string is an address with a picture extension.
bool IsPictureAddress(std::string_view text) {
    return IsPlainAddress(text) && HasPictureExtension(text);
}

// Whether the unescaped text of a string is the address of a JSON file.
bool IsJsonAddress(std::string_view text) {
    if (!IsPlainAddress(text)) return false;
    std::string_view path = text.substr(0, text.find_first_of("?#"));
    constexpr std::string_view kJson = ".json";
    if (path.size() <= kJson.size()) return false;
    path.remove_prefix(path.size() - kJson.size());
    return std::equal(path.begin(), path.end(), kJson.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
    });
}

// Whether the string that opens at the quote at open is the tail of a concatenation
// ("photos/" + n + "_big.jpg"): such a tail without any '/' is a piece of a name, not an
// address. A tail with a path ("/big/a.jpg") still names a file on the page's site.
bool IsNameTail(std::string_view text, size_t open, std::string_view raw) {
    size_t i = open;
    while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t')) --i;
    return i > 0 && text[i - 1] == '+' && raw.find('/') == std::string_view::npos;
}

class CStringReader {
public:
    CStringReader(const std::string& baseUrl, bool (*wanted)(std::string_view),
                  std::vector<PageLink>& found)
        : wanted_(wanted), found_(found) {
        resolver_.pageUrl = baseUrl;
    }

    // The string between the quotes at open and close, which hold no byte of class kNever.
    void Take(std::string_view text, size_t open, size_t close) {
        const std::string_view raw = text.substr(open + 1, close - open - 1);
        if (raw.size() < kMinAddress || raw.size() > kMaxAddress) return;
        if (raw.find('.') == std::string_view::npos || IsNameTail(text, open, raw)) return;
        std::string_view address = raw;
        if (raw.find('\\') != std::string_view::npos || raw.find('&') != std::string_view::npos) {
            if (!Unescape(raw, unescaped_)) return;
            DecodeAmpersands(unescaped_);
            address = unescaped_;
        }
        if (!wanted_(address)) return;
        const auto resolved = resolver_.ResolveLink(address);
        if (resolved && IsWebAddress(*resolved)) found_.push_back({std::string(*resolved), {}});
    }

private:
    CLinkResolver resolver_;
    std::string unescaped_;
    bool (*wanted_)(std::string_view);
    std::vector<PageLink>& found_;
};

// Every quote character may close the string the previous quote opened and opens the next, so
// a stray apostrophe in prose ("it's") pairs with at most one neighbour and spoils no address
// after it: a string is taken only when it is bounded by the same quote on both sides and holds
// no space or other byte an address never holds as written. One pass, linear in the text.
void ReadQuotedAddresses(std::string_view text, CStringReader& reader) {
    size_t open = std::string_view::npos;
    bool clean = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const CharClass kind = ClassOf(text[i]);
        if (kind == kPlain) continue;
        if (kind == kNever) {
            clean = false;
            continue;
        }
        if (clean && text[open] == text[i]) reader.Take(text, open, i);
        open = i;
        clean = true;
    }
}

}  // namespace

void ReadPictureStrings(std::string_view text, const std::string& baseUrl,
                        std::vector<PageLink>& found) {
    CStringReader reader(baseUrl, IsPictureAddress, found);
    ReadQuotedAddresses(text, reader);
}

void ReadJsonAddresses(std::string_view text, const std::string& baseUrl,
                       std::vector<PageLink>& found) {
    CStringReader reader(baseUrl, IsJsonAddress, found);
    ReadQuotedAddresses(text, reader);
}

}  // namespace snap
