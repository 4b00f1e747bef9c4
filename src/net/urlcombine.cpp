/*
 * Resolves a reference against a base URL in three steps. Dissect splits each into views of
 * scheme, network location, path, parameters, query and fragment. CombineUrl takes the reference's
 * pieces and fills in the missing ones from the base. The pieces are then joined, with the path
 * passed through RemoveDotSegments; MergePaths covers the plain relative-path case.
 */
#include "net/urlcombine.h"

#include "net/urlsplit.h"

namespace snap {
namespace {

// A URL or relative reference taken apart in the order RFC 1808 gives: fragment, scheme,
// network location, query, parameters, path. Views into the parsed text.
struct Pieces {
    std::string_view scheme, netLoc, path, params, query, fragment;
    bool hasScheme = false, hasNetLoc = false, hasParams = false, hasQuery = false,
         hasFragment = false;
};

Pieces Dissect(std::string_view text) {
    Pieces p;
    if (const size_t hash = text.find('#'); hash != std::string_view::npos) {
        p.fragment = text.substr(hash + 1);
        p.hasFragment = true;
        text = text.substr(0, hash);
    }
    if (const size_t length = SchemeLength(text); length > 0) {
        p.scheme = text.substr(0, length);
        p.hasScheme = true;
        // Skips the scheme and its colon; SchemeLength counts a scheme only when a ':' follows it.
        text = text.substr(length + 1);
    }
    if (text.substr(0, 2) == "//") {
        text = text.substr(2);
        // The fragment is already cut off, so '/' or '?' ends the network location; with neither,
        // all the rest is the location and the path is empty.
        const size_t end = text.find_first_of("/?");
        p.netLoc = text.substr(0, end);
        p.hasNetLoc = true;
        text = end == std::string_view::npos ? std::string_view() : text.substr(end);
    }
    if (const size_t question = text.find('?'); question != std::string_view::npos) {
        p.query = text.substr(question + 1);
        p.hasQuery = true;
        text = text.substr(0, question);
    }
    // The query is split off first, so "a;p?q;r" gives path "a", params "p" and query "q;r".
    if (const size_t semicolon = text.find(';'); semicolon != std::string_view::npos) {
        p.params = text.substr(semicolon + 1);
        p.hasParams = true;
        text = text.substr(0, semicolon);
    }
    p.path = text;
    return p;
}

// The reference's relative path in place of the last segment of the base path. Under a
// network location an empty base path counts as "/".
std::string MergePaths(const Pieces& base, std::string_view relative) {
    if (base.hasNetLoc && base.path.empty()) {
        std::string rooted(1, '/');  // built by appending: GCC 12 misjudges "/" + string
        rooted += relative;
        return rooted;
    }
    // The base path is kept up to its last slash: "/d/e/f.html" with "g" gives "/d/e/g"; a base
    // path "f" with no slash gives just "g".
    const size_t slash = base.path.rfind('/');
    std::string merged(slash == std::string_view::npos ? std::string_view()
                                                       : base.path.substr(0, slash + 1));
    merged += relative;
    return merged;
}

}  // namespace

std::string CombineUrl(std::string_view base, std::string_view reference) {
    // An empty base returns the reference unresolved.
    if (base.empty()) return std::string(reference);
    if (reference.empty()) return std::string(base);
    const Pieces ref = Dissect(reference);
    // A reference with a scheme wins whole, even when it is the base's scheme.
    if (ref.hasScheme) return std::string(reference);
    const Pieces from = Dissect(base);

    // Starting from the reference keeps its params, query and fragment; the fragment is never
    // taken from the base.
    Pieces out = ref;
    out.scheme = from.scheme;
    out.hasScheme = from.hasScheme;
    std::string path;
    if (ref.hasNetLoc) {
        path = ref.path;
    } else {
        out.netLoc = from.netLoc;
        out.hasNetLoc = from.hasNetLoc;
        if (!ref.path.empty() && ref.path.front() == '/') {
            path = ref.path;
        } else if (ref.path.empty()) {
            path = from.path;
            // The base's params and query survive only while the reference names none: base
            // "/a;p?q" with "#f" gives "/a;p?q#f", and with "?y" gives "/a;p?y".
            if (ref.params.empty()) {
                out.params = from.params;
                out.hasParams = from.hasParams;
                if (ref.query.empty()) {
                    out.query = from.query;
                    out.hasQuery = from.hasQuery;
                }
            }
        } else {
            path = MergePaths(from, ref.path);
        }
    }

    std::string result;
    result.reserve(base.size() + reference.size());
    if (out.hasScheme) {
        result += out.scheme;
        result += ':';
    }
    if (out.hasNetLoc) {
        result += "//";
        result += out.netLoc;
    }
    // "../g" against base path "/b/c/d" merges to "/b/c/../g", which becomes "/b/g".
    result += RemoveDotSegments(path);
    if (out.hasParams) {
        result += ';';
        result += out.params;
    }
    if (out.hasQuery) {
        result += '?';
        result += out.query;
    }
    if (out.hasFragment) {
        result += '#';
        result += out.fragment;
    }
    return result;
}

}  // namespace snap
