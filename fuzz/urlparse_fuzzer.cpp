// Feeds arbitrary text to the URL record and checks its promises: accepted URLs fit their
// 255-character fields and have a directory ending with '/', refused ones leave the previous
// components alone.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/neterrors.h"
#include "net/urlparser.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    snap::CURLParser url;
    // A known good address is parsed first so that a refused input can be compared with components
    // that are all filled in; the copy on the next line is taken only after this succeeds.
    Check(url.Parse("https://anna:pw@old.test:444/old/x.jpg") == snap::kNetOk);
    const snap::CURLParser before = url;
    const int code = url.Parse(text);
    // Any other return code aborts, so the parser may answer only success, too long or
    // unsplittable.
    Check(code == snap::kNetOk || code == snap::kErrUrlTooLong ||
          code == snap::kErrUrlUnsplittable);
    if (code == snap::kNetOk) {
        Check(url.host.size() <= 255 && url.object.size() <= 255 && url.directory.size() <= 255);
        Check(url.userName.size() <= 127 && url.password.size() <= 127);
        Check(!url.directory.empty() && url.directory.back() == '/');
        Check(url.serviceType == snap::SchemeKind::Http ||
              url.serviceType == snap::SchemeKind::Https ||
              url.serviceType == snap::SchemeKind::Ftp ||
              url.serviceType == snap::SchemeKind::File);
        // Nothing that could break a request line survives in the path.
        const std::string_view path =
            std::string_view(url.object).substr(0, url.object.find_first_of("?#"));
        // The path is the object up to its first '?' or '#'; each of its characters must be
        // printable ASCII, so spaces, control characters and DEL all abort.
        for (const char c : path)
            Check(static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F);
        // Unlike the path, the host may hold bytes of 0x80 and above; only spaces, control
        // characters and DEL are refused.
        for (const char c : url.host) Check(static_cast<unsigned char>(c) > 0x20 && c != 0x7F);
        // The canonical form is stable.
        snap::CURLParser again;
        const std::string canonical = std::string(snap::SchemeKindName(url.serviceType)) + "://" +
                                      url.host + ":" + std::to_string(url.port) + url.object;
        // The rebuilt text carries no user name or password, so addresses with a user are not
        // re-parsed; file addresses are left out as well.
        if (url.userName.empty() && url.serviceType != snap::SchemeKind::File) {
            Check(again.Parse(canonical) == snap::kNetOk);
            Check(again.object == url.object);
        }
    } else if (code == snap::kErrUrlUnsplittable) {
        // An unsplittable input must leave every compared component exactly as the earlier parse
        // set it.
        Check(url.host == before.host && url.object == before.object &&
              url.directory == before.directory && url.port == before.port &&
              url.serviceType == before.serviceType && url.userName == before.userName &&
              url.password == before.password);
    } else {
        // For a too-long input only the directory, port and scheme are compared; host, object and
        // user fields are not checked.
        Check(url.directory == before.directory && url.port == before.port &&
              url.serviceType == before.serviceType);
    }
    (void)snap::SplitUrl(text, snap::UrlEscaping::None);
    return 0;
}
