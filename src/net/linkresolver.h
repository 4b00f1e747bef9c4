#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace snap {

// Turns the links found on one page into absolute addresses. The page parsers (the HTML and
// script link extractors) build on it: they set pageUrl for each page and call ResolveLink for
// every link. Owned and used by one crawl worker's thread; no locking.
class CLinkResolver {
public:
    // Results must fit a 1024-byte buffer with its terminator.
    static constexpr size_t kMaxResult = 1023;

    // The address of the page being analysed.
    std::string pageUrl;
    // The directory URL that the last resolution started from ("http://host:80/dir/"), with
    // the port written out.
    std::string baseDirectory;

    // The absolute address of link, or nothing for links that cannot be fetched: links of the
    // file, gopher, news and mailto schemes, any relative link on a page that is not http,
    // https or ftp, and results over kMaxResult characters. A link of a web scheme comes back
    // as written apart from dot segments; a relative link takes scheme, host and explicit port
    // from the page ("a.jpg" on "http://example.test/dir/p.htm" gives
    // "http://example.test:80/dir/a.jpg"); any other text with a scheme ("javascript:go()")
    // comes back as written. Nothing is percent-escaped. The view stays valid until the next
    // call.
    [[nodiscard]] std::optional<std::string_view> ResolveLink(std::string_view link);

private:
    std::string result_;
    // pageUrl as last split, and what came of it.
    std::string splitPageUrl_;
    bool pageIsWeb_ = false;
    std::string pageBase_;
    std::string pageDirectory_;
};

// ResolveLink for a single link, for callers without a page parser.
[[nodiscard]] std::optional<std::string> ResolveLink(std::string_view pageUrl,
                                                     std::string_view link);

}  // namespace snap
