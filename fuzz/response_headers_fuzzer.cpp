// Feeds arbitrary bytes to what the transfer reads from a server's headers and from a link's
// name: header lines into the response record, HTTP dates, lengths, proxy settings and the
// stored picture name. Checks the limits each promises.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/picturefile.h"
#include "net/siteconnector.h"
#include "net/xurlinfo.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    snap::CXURLInfo info;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        const std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start + 1);
        info.ReadHeaderLine(line);
        Check(info.location.size() <= snap::CXURLInfo::kMaxLocation);
        Check(info.contentLength >= 0);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const snap::CalendarTime date = snap::ParseHttpDate(text);
    Check(date.empty() || (date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31 &&
                           date.hour < 24 && date.minute < 60));
    Check(snap::ParseContentLength(text) >= 0);

    if (const auto proxy = snap::ParseProxyEndpoint(text)) {
        Check(!proxy->host.empty() && proxy->port != 0);
    }

    // The first half names the link, the second is taken for a storage name.
    const std::string_view link = snap::LinkFileName(text.substr(0, size / 2));
    Check(link.find('/') == std::string_view::npos && link.find('?') == std::string_view::npos);
    const std::string storage(text.substr(size / 2));
    const std::string stored = snap::StoredPictureName(storage, link);
    if (!stored.empty()) {
        Check(stored.size() == storage.size());
        Check(stored.substr(0, 2) == storage.substr(0, 2));
    }
    return 0;
}
