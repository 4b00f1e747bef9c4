#include "cli/webaddress.h"

#include "common/displaytext.h"
#include "net/urlsplit.h"

namespace snap::cli {

std::optional<std::string> StartAddressRefusal(std::string_view address) {
    const UrlParts parts = SplitUrl(address, UrlEscaping::None);
    const bool web = parts.kind == SchemeKind::Http || parts.kind == SchemeKind::Https;
    if (web && !parts.host.empty()) return std::nullopt;
    // The address is outside input: shown without the terminal commands it may hold.
    return "not a web address: " + WithVisibleControls(DisplayText(address)) +
           " (give an http:// or https:// address with a host)";
}

}  // namespace snap::cli
