#include "net/urlparser.h"

#include "net/neterrors.h"

namespace snap {

NetError CURLParser::Parse(std::string_view text) {
    url = text;
    UrlParts parts = SplitUrl(text, UrlEscaping::Escape);
    if (parts.kind == SchemeKind::Unrecognised) {
        // Completing a bare "host/path" helps the caller, who may parse `url` again; this
        // parse still fails and the components stay as they were.
        if (text.find("//") == std::string_view::npos) url = "http://" + std::string(text);
        return kErrUrlUnsplittable;
    }
    if (parts.kind != SchemeKind::Http && parts.kind != SchemeKind::Https &&
        parts.kind != SchemeKind::Ftp && parts.kind != SchemeKind::File) {
        return kErrUrlUnsplittable;
    }
    if (parts.host.size() > kMaxComponent || parts.object.size() > kMaxComponent ||
        parts.userName.size() > kMaxComponent || parts.password.size() > kMaxComponent) {
        return kErrUrlTooLong;
    }
    host = std::move(parts.host);
    object = std::move(parts.object);
    userName = std::move(parts.userName);
    password = std::move(parts.password);
    // Host, object and account are kept even when the directory is refused below.
    std::string derived = DirectoryOf(object);
    if (derived.size() > kMaxComponent) return kErrUrlTooLong;
    directory = std::move(derived);
    serviceType = parts.kind;
    port = parts.port;
    return kNetOk;
}

}  // namespace snap
