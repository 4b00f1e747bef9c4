#include "net/siteaccount.h"

#include "net/neterrors.h"
#include "net/urlsplit.h"

namespace snap {

std::string SiteKey(const CURLParser& record) {
    std::string key = record.serviceType == SchemeKind::Https ? "https://" : "http://";
    key += record.host + ":" + std::to_string(record.port) + "/";
    return key;
}

std::string SiteKeyOf(std::string_view address) {
    const size_t first = address.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos) return {};
    address = address.substr(first, address.find_last_not_of(" \t\r\n\v\f") - first + 1);
    CURLParser record;
    int code = record.Parse(address);
    if (code != kNetOk && record.url != address) code = record.Parse(std::string(record.url));
    const SchemeKind scheme = record.serviceType;
    const bool web = scheme == SchemeKind::Http || scheme == SchemeKind::Https;
    return code == kNetOk && web ? SiteKey(record) : std::string();
}

std::string WithoutAccount(std::string_view address) {
    const size_t scheme = SchemeLength(address);
    // "mailto:a@b" has a scheme but not "://", so it comes back unchanged.
    if (scheme == 0 || address.substr(scheme, 3) != "://") return std::string(address);
    const size_t hostStart = scheme + 3;
    const size_t authorityEnd = address.find_first_of("/?#", hostStart);
    const std::string_view authority = address.substr(hostStart, authorityEnd - hostStart);
    // The search stays within the authority, so an '@' in the path or query is left alone; the
    // last '@' is taken, as the splitter does.
    const size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return std::string(address);
    std::string stripped(address.substr(0, hostStart));
    stripped += address.substr(hostStart + at + 1);
    return stripped;
}

}  // namespace snap
