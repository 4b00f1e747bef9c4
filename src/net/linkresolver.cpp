#include "net/linkresolver.h"

#include "net/urlcombine.h"
#include "net/urlsplit.h"

namespace snap {
namespace {

bool IsWebKind(SchemeKind kind) {
    return kind == SchemeKind::Http || kind == SchemeKind::Https || kind == SchemeKind::Ftp;
}

// "http://host:80/object": the URL with its port written out and without its account.
std::string BaseText(const UrlParts& parts) {
    std::string text(SchemeKindName(parts.kind));
    text += "://";
    text += parts.host;
    text += ':';
    text += std::to_string(parts.port);
    text += parts.object;
    return text;
}

// The base text cut after its last '/', ending with '/'. An object without any '/' (none, or
// only a query) puts the directory at the site's root.
std::string BaseDirectoryOf(const UrlParts& parts) {
    std::string site(SchemeKindName(parts.kind));
    site += "://";
    site += parts.host;
    site += ':';
    site += std::to_string(parts.port);
    if (parts.object.find('/') == std::string::npos) return site + "/";
    return site + DirectoryOf(parts.object);
}

}  // namespace

std::optional<std::string_view> CLinkResolver::ResolveLink(std::string_view link) {
    const UrlParts linkParts = SplitUrl(link, UrlEscaping::None);
    if (IsWebKind(linkParts.kind)) {
        baseDirectory = BaseDirectoryOf(linkParts);
        result_ = linkParts.canonical;
    } else if (linkParts.kind == SchemeKind::Unrecognised) {
        // A page's links are resolved one after another against the same page: split it once.
        if (pageUrl != splitPageUrl_) {
            const UrlParts pageParts = SplitUrl(pageUrl, UrlEscaping::None);
            pageIsWeb_ = IsWebKind(pageParts.kind);
            pageBase_ = pageIsWeb_ ? BaseText(pageParts) : std::string();
            pageDirectory_ = pageIsWeb_ ? BaseDirectoryOf(pageParts) : std::string();
            splitPageUrl_ = pageUrl;
        }
        if (!pageIsWeb_) return std::nullopt;
        baseDirectory = pageDirectory_;
        // Resolving against the page itself (not only its directory) gives "?query" and empty
        // links the page's own path, as a browser does; other links come out the same.
        result_ = CombineUrl(pageBase_, link);
    } else {
        return std::nullopt;
    }
    if (result_.size() > kMaxResult) return std::nullopt;
    return std::string_view(result_);
}

std::optional<std::string> ResolveLink(std::string_view pageUrl, std::string_view link) {
    CLinkResolver resolver;
    resolver.pageUrl = pageUrl;
    const auto result = resolver.ResolveLink(link);
    if (!result) return std::nullopt;
    return std::string(*result);
}

}  // namespace snap
