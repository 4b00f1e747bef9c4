#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace snap {

// The scheme kinds the splitter knows. Anything else, and text without a scheme, is
// Unrecognised.
enum class SchemeKind : uint8_t { Unrecognised, Http, Https, Ftp, File, Gopher, News, Mailto };

// "http", "https", "ftp", "file", "gopher", "news", "mailto" or "unrecognised".
[[nodiscard]] std::string_view SchemeKindName(SchemeKind kind);

// Whether splitting writes the unsafe characters of the path as percent escapes (the form sent
// to servers) or leaves every byte as written (link resolution, extension rules).
enum class UrlEscaping : uint8_t { Escape, None };

// The splitter's limits. A longer component makes the URL unsplittable (kind Unrecognised).
inline constexpr size_t kMaxSplitHost = 255;
inline constexpr size_t kMaxSplitUserName = 127;
inline constexpr size_t kMaxSplitPassword = 127;
inline constexpr size_t kMaxSplitObject = 2047;

// One URL taken apart. When kind is Unrecognised every other field is empty or zero.
struct UrlParts {
    SchemeKind kind = SchemeKind::Unrecognised;
    std::string userName;
    std::string password;
    std::string host;   // as written; an IPv6 literal keeps its brackets
    uint16_t port = 0;  // the explicit port, else the scheme's default (0 for file, news, mailto)
    bool explicitPort = false;
    // Path, query and fragment. The path (up to the first '?' or '#') is canonical: dot
    // segments removed and, with UrlEscaping::Escape, unsafe bytes escaped; the rest is as written.
    std::string object;
    // The whole text with the canonical object in place of the written one.
    std::string canonical;
};

// Splits an absolute URL ("scheme://user:password@host:port/path?query#fragment", or the
// opaque "mailto:..." and "news:..." forms). Text that cannot be split is of kind Unrecognised:
// no scheme, an unknown scheme, a web scheme without "//", a port that is not a number from 1 to
// 65535, a control character or space in the host or account, or a component over its limit.
[[nodiscard]] UrlParts SplitUrl(std::string_view text, UrlEscaping escaping);

// The length of the scheme at the start of text (the characters before a ':' when they are
// all letters, digits, '+', '-' or '.'), or 0 when the text does not start with a scheme.
[[nodiscard]] size_t SchemeLength(std::string_view text);

// Removes "." and ".." segments from a path (no query) the way relative-URL resolution does:
// "./" and a final "." go, "segment/../" and a final "segment/.." go, leftmost first. A ".."
// with nothing left to remove stays ("/../a" is unchanged).
[[nodiscard]] std::string RemoveDotSegments(std::string_view path);

// Writes the bytes of a path that may not appear literally in a URL as "%XX": space, control
// and non-ASCII bytes and < > " { } | \ ^ ~ [ ] `. A '%' is kept, so escapes are not doubled.
[[nodiscard]] std::string EscapeUnsafe(std::string_view path);

// The directory of an object: the object ("/" when empty) cut just after its last '/', with a
// '/' appended when it does not end with one. "/pics/a.jpg" gives "/pics/", "" gives "/".
[[nodiscard]] std::string DirectoryOf(std::string_view object);

}  // namespace snap
