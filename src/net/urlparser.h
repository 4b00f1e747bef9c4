#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/neterrors.h"
#include "net/urlsplit.h"

namespace snap {

// The URL record: the components of the most recently parsed URL. A refused URL leaves the
// components of the previous successful parse in place (see Parse), so a caller that ignores
// the code sees the previous URL. Owned by one object (the link rules, a transfer object) and
// used by one thread; no locking.
class CURLParser {
public:
    // Components live in 256-byte buffers: at most 255 characters. A longer one is refused.
    static constexpr size_t kMaxComponent = 255;

    // Splits url into the fields below. Returns kNetOk, kErrUrlTooLong or
    // kErrUrlUnsplittable. The path is canonicalised first: unsafe bytes before the first '?'
    // or '#' become percent escapes and dot segments go. Only http, https, ftp and file URLs
    // are accepted. Text without a scheme and without "//" is refused, and `url` becomes the
    // text with "http://" in front, which parses when given again.
    [[nodiscard]] NetError Parse(std::string_view text);

    std::string url;  // the text last given to Parse, possibly completed with "http://"
    SchemeKind serviceType = SchemeKind::Unrecognised;  // of the last successful parse
    std::string host;
    uint16_t port = 0;     // explicit, or the scheme's default (80, 443, 21; 0 for file)
    std::string object;    // path, query and fragment; empty when the URL has no path
    std::string userName;  // the URL's own account; the transfer layer may replace both
    std::string password;
    std::string directory;  // the object up to its last '/', always ending with '/'
    std::string referrer;   // not set by Parse; the transfer layer keeps the referring page here
};

}  // namespace snap
