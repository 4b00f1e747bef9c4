/*
 * Splits URLs of the schemes in a fixed table into kind, account, host, port and a canonical
 * object. SplitUrl finds the scheme with SchemeLength and FindScheme. For hierarchical schemes
 * SplitAuthority takes apart the text after "//" and CanonicalObject removes dot segments and may
 * escape the path; other schemes keep the rest as written. Any refusal returns a default UrlParts.
 * RemoveDotSegments, EscapeUnsafe and DirectoryOf are also used by the URL record and the
 * combiner.
 */
#include "net/urlsplit.h"

#include <array>
#include <vector>

namespace snap {
namespace {

struct SchemeInfo {
    std::string_view name;
    SchemeKind kind;
    uint16_t defaultPort;
    bool hierarchical;  // "//authority" follows the colon
};

// Searched in order by FindScheme and SchemeKindName; a port of 0 means the scheme has none.
constexpr std::array<SchemeInfo, 7> kSchemes = {{
    {"http", SchemeKind::Http, 80, true},
    {"https", SchemeKind::Https, 443, true},
    {"ftp", SchemeKind::Ftp, 21, true},
    {"file", SchemeKind::File, 0, true},
    {"gopher", SchemeKind::Gopher, 70, true},
    {"news", SchemeKind::News, 0, false},
    {"mailto", SchemeKind::Mailto, 0, false},
}};

// ASCII only; no locale is consulted.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// Case is ignored, so "HTTP" and "Http" both find http; an unknown scheme gives null.
const SchemeInfo* FindScheme(std::string_view scheme) {
    for (const SchemeInfo& info : kSchemes) {
        if (SameLetters(scheme, info.name)) return &info;
    }
    return nullptr;
}

bool IsSchemeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

// Bytes that may not stand in a host or an account: they would end up in request lines and
// headers as they are.
bool HasControlOrSpace(std::string_view text) {
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Space and everything below it, plus DEL.
        if (b <= 0x20 || b == 0x7F) return true;
    }
    return false;
}

// Every byte from 0x7F up counts as unsafe, so a UTF-8 'é' is escaped byte by byte as "%C3%A9".
bool IsUnsafe(unsigned char b) {
    if (b <= 0x20 || b >= 0x7F) return true;
    switch (b) {
        case '<':
        case '>':
        case '"':
        case '{':
        case '}':
        case '|':
        case '\\':
        case '^':
        case '~':
        case '[':
        case ']':
        case '`':
            return true;
        default:
            return false;
    }
}

// "80" and the like: 1 to 65535 written in decimal digits (leading zeros allowed).
bool ParsePort(std::string_view text, uint16_t& port) {
    if (text.empty()) return false;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
        // Checking after each digit stops before the value can overflow: "65536" fails at its last
        // digit, while "00080" gives 80.
        if (value > 65535) return false;
    }
    if (value == 0) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// Splits "user:password@host:port" into parts. False when it cannot be split.
bool SplitAuthority(std::string_view authority, uint16_t defaultPort, UrlParts& parts) {
    std::string_view hostPort = authority;
    // The last '@' ends the account, so "a:b@c@host" has account "a:b@c"; the first ':' below then
    // gives user "a" and password "b@c".
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view account = authority.substr(0, at);
        hostPort = authority.substr(at + 1);
        const size_t colon = account.find(':');
        const std::string_view user = account.substr(0, colon);
        const std::string_view password =
            colon == std::string_view::npos ? std::string_view() : account.substr(colon + 1);
        if (user.size() > kMaxSplitUserName || password.size() > kMaxSplitPassword) return false;
        if (HasControlOrSpace(account)) return false;
        parts.userName = user;
        parts.password = password;
    }
    std::string_view host = hostPort;
    std::string_view portText;
    bool hasPort = false;
    // A bracketed IPv6 literal keeps its brackets, and a port may follow only as "]:port".
    if (!hostPort.empty() && hostPort.front() == '[') {
        const size_t close = hostPort.find(']');
        if (close == std::string_view::npos) return false;
        host = hostPort.substr(0, close + 1);
        const std::string_view rest = hostPort.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            hasPort = true;
            portText = rest.substr(1);
        }
    } else {
        // The first colon splits, so "host:80:90" leaves port text "80:90", which ParsePort
        // refuses.
        const size_t colon = hostPort.find(':');
        if (colon != std::string_view::npos) {
            host = hostPort.substr(0, colon);
            hasPort = true;
            portText = hostPort.substr(colon + 1);
        }
    }
    if (host.size() > kMaxSplitHost || HasControlOrSpace(host)) return false;
    parts.host = host;
    // The default is set first, so "host:" and "host" both keep it with explicitPort false.
    parts.port = defaultPort;
    // "host:" names no port: the default applies.
    if (hasPort && !portText.empty()) {
        if (!ParsePort(portText, parts.port)) return false;
        parts.explicitPort = true;
    }
    return true;
}

// The canonical form of an object: its path (up to the first '?' or '#') without dot segments
// and, when asked, with unsafe bytes escaped; query and fragment untouched.
std::string CanonicalObject(std::string_view object, UrlEscaping escaping) {
    // Only the path is canonicalised: "/a/./b c?x y" becomes "/a/b%20c?x y".
    const size_t end = object.find_first_of("?#");
    const std::string_view path = object.substr(0, end);
    std::string canonical = RemoveDotSegments(path);
    if (escaping == UrlEscaping::Escape) canonical = EscapeUnsafe(canonical);
    if (end != std::string_view::npos) canonical += object.substr(end);
    return canonical;
}

}  // namespace

// Reverse lookup in the table; a kind not in it gives "unrecognised".
std::string_view SchemeKindName(SchemeKind kind) {
    for (const SchemeInfo& info : kSchemes) {
        if (info.kind == kind) return info.name;
    }
    return "unrecognised";
}

size_t SchemeLength(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsSchemeChar(text[i])) ++i;
    return i > 0 && i < text.size() && text[i] == ':' ? i : 0;
}

UrlParts SplitUrl(std::string_view text, UrlEscaping escaping) {
    const size_t schemeLength = SchemeLength(text);
    if (schemeLength == 0) return {};
    const SchemeInfo* scheme = FindScheme(text.substr(0, schemeLength));
    if (!scheme) return {};

    UrlParts parts;
    size_t objectStart = schemeLength + 1;
    std::string_view rest = text.substr(objectStart);
    if (scheme->hierarchical) {
        // Without "//", "file:/path" keeps objectStart just after the colon.
        const bool hasAuthority = rest.substr(0, 2) == "//";
        // A web URL always names its site; "file:/path" may leave the authority out.
        if (!hasAuthority && scheme->kind != SchemeKind::File) return {};
        if (hasAuthority) {
            const std::string_view afterSlashes = rest.substr(2);
            const size_t end = afterSlashes.find_first_of("/?#");
            const std::string_view authority = afterSlashes.substr(0, end);
            if (!SplitAuthority(authority, scheme->defaultPort, parts)) return {};
            objectStart += 2 + authority.size();
        }
        parts.object = CanonicalObject(text.substr(objectStart), escaping);
    } else {
        // Non-hierarchical URLs such as "mailto:a@b" keep the rest as the object, unescaped and
        // with no host.
        parts.object = rest;
    }
    // The limit applies to the object after escaping, which can triple it.
    if (parts.object.size() > kMaxSplitObject) return {};
    parts.kind = scheme->kind;
    parts.canonical.reserve(objectStart + parts.object.size());
    parts.canonical.assign(text.substr(0, objectStart));
    parts.canonical += parts.object;
    return parts;
}

// "/a/./b/../c" gives "/a/c"; a leading '/' is kept and restored at the end.
std::string RemoveDotSegments(std::string_view path) {
    const bool rooted = !path.empty() && path.front() == '/';
    std::string_view rest = rooted ? path.substr(1) : path;
    // A dot segment ("." or "..") starts the path or follows a '/': without either there is
    // nothing to remove, whatever dots the names hold.
    if ((rest.empty() || rest.front() != '.') && rest.find("/.") == std::string_view::npos) {
        return std::string(path);
    }

    std::vector<std::string_view> kept;
    while (true) {
        const size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        const bool last = slash == std::string_view::npos;
        if (segment == ".") {
            if (last) kept.emplace_back();  // "a/." leaves "a/"
        } else if (segment == ".." && !kept.empty() && kept.back() != "..") {
            kept.pop_back();
            if (last) kept.emplace_back();  // "a/b/.." leaves "a/"
        } else {
            kept.push_back(segment);
        }
        if (last) break;
        rest = rest.substr(slash + 1);
    }
    // "." alone leaves one empty segment and gives "", and "/." gives "/".
    std::string out = rooted ? "/" : "";
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) out += '/';
        out += kept[i];
    }
    return out;
}

std::string EscapeUnsafe(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if (IsUnsafe(b)) {
            out += '%';
            // High then low nibble in uppercase: a space (0x20) becomes "%20".
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string DirectoryOf(std::string_view object) {
    // "/a/b.html" gives "/a/", and "index" with no slash gives "index/".
    if (object.empty()) return "/";
    const size_t slash = object.rfind('/');
    std::string directory(slash == std::string_view::npos ? object : object.substr(0, slash + 1));
    if (directory.back() != '/') directory += '/';
    return directory;
}

}  // namespace snap
