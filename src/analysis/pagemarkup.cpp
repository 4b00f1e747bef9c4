// The markup rules of the page pass and the page's external scripts.
//
// The page is read by a tag scanner of our own (tagscanner.h) rather than by gumbo's tree
// builder: gumbo took about 3.8 ms for a 50 KB gallery page on our build machine, more than the
// whole page pass may cost on a page without scripts, and these rules need only the tags, a
// few open elements (noscript, template, figure, picture) and no tree.

#include <cstddef>

#include "analysis/markupreader.h"
#include "analysis/pagelinks.h"
#include "analysis/picturename.h"
#include "net/linkresolver.h"

namespace snap {
namespace {

// A resolver for the page: the page's address, or its <base href> resolved against it.
void AimResolver(CLinkResolver& resolver, const std::string& pageUrl, const std::string& base) {
    resolver.pageUrl = pageUrl;
    if (base.empty()) return;
    const auto resolved = resolver.ResolveLink(base);
    if (resolved && IsWebAddress(*resolved)) resolver.pageUrl = std::string(*resolved);
}

}  // namespace

void ReadPageMarkup(std::string_view page, const std::string& pageUrl,
                    std::vector<PageLink>& found) {
    CMarkupReader reader;
    reader.Read(page, true, false);
    CLinkResolver resolver;
    AimResolver(resolver, pageUrl, reader.base);
    for (MarkupFind& find : reader.finds) {
        if (find.kind == MarkupFind::Kind::Strings) {
            const size_t first = found.size();
            ReadPictureStrings(find.address, resolver.pageUrl, found);
            for (size_t i = first; i < found.size(); ++i) found[i].text = find.text;
            continue;
        }
        const auto resolved = resolver.ResolveLink(find.address);
        if (resolved && IsWebAddress(*resolved))
            found.push_back({std::string(*resolved), std::move(find.text)});
    }
}

std::vector<std::string> ExternalScriptAddresses(std::string_view page,
                                                 const std::string& pageUrl) {
    CMarkupReader reader;
    reader.Read(page, false, true);
    CLinkResolver resolver;
    AimResolver(resolver, pageUrl, reader.base);
    std::vector<std::string> addresses;
    for (const std::string& script : reader.scripts) {
        const auto resolved = resolver.ResolveLink(script);
        if (resolved && IsWebAddress(*resolved)) addresses.emplace_back(*resolved);
    }
    return addresses;
}

}  // namespace snap
