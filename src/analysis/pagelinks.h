#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace snap {

// One address the page pass found: absolute, with the text that goes with it (an alternative
// text, a caption or a title; empty when there is none).
struct PageLink {
    std::string url;
    std::string text;
};

// The markup of today's pages that the markup pass does not read, in document order:
// srcset and <picture><source srcset> (the largest candidate by its width or density
// descriptor; every candidate when none carries one), data-* attributes whose value resolves to
// an address with a picture extension, style="background-image: url(...)", <iframe src>,
// <meta property="og:image">, <link rel="image_src">, and the <a> and <img> inside <noscript>.
// Addresses are resolved against the page (or its <base href>). Appends to found.
void ReadPageMarkup(std::string_view page, const std::string& pageUrl,
                    std::vector<PageLink>& found);

// Every quoted string or JSON string of text that is a relative or absolute address ending in
// a picture extension (optionally followed by a query), resolved against baseUrl: the page for
// its own text and inline scripts, a script's or a JSON answer's own address for theirs.
// Appends to found.
void ReadPictureStrings(std::string_view text, const std::string& baseUrl,
                        std::vector<PageLink>& found);

// Every quoted or JSON string of text that is an address of a JSON file (".json", optionally
// followed by a query), resolved against baseUrl. Appends to found.
void ReadJsonAddresses(std::string_view text, const std::string& baseUrl,
                       std::vector<PageLink>& found);

// Whether two absolute addresses are of the same site: scheme, host and port.
[[nodiscard]] bool IsSameSite(const std::string& url, const std::string& otherUrl);

// One text for one file of a site however its address is written (port given or not, host in
// any case): the page pass queues a file once per page in whichever form it met first.
[[nodiscard]] std::string SiteFileKey(const std::string& url);

// The addresses of the page's external scripts (<script src>), resolved, in document order.
[[nodiscard]] std::vector<std::string> ExternalScriptAddresses(std::string_view page,
                                                               const std::string& pageUrl);

}  // namespace snap
