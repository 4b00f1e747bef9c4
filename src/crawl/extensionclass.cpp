#include "crawl/extensionclass.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "common/asciitext.h"
#include "net/urlsplit.h"

namespace snap {
namespace {

// Position in this table (from 1) is the class.
constexpr std::array<std::string_view, 38> kExtensions = {
    "",      ".msnw", ".htm",  ".html", ".shtm",  ".htms", ".shtml", ".phtml", ".asp",  ".jsp",
    ".cgi",  ".ssi",  ".pl",   ".cfm",  ".lasso", ".nclk", ".xml",   ".php",   ".php1", ".php2",
    ".php3", ".jpg",  ".jpeg", ".jpe",  ".jif",   ".jfif", ".gif",   ".bmp",   ".dib",  ".rle",
    ".png",  ".tif",  ".tiff", ".xif",  ".pcx",   ".dcx",  ".webp",  ".avif",
};

// An extension's dot must have at most this many characters after it.
constexpr size_t kMaxAfterDot = 55;

}  // namespace

std::string AddressExtension(std::string_view address) {
    address = address.substr(0, address.find('#'));
    const UrlParts parts = SplitUrl(address, UrlEscaping::None);
    std::string_view path = parts.object;
    path = path.substr(0, path.find('?'));
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.size() - dot - 1 > kMaxAfterDot) return {};
    if (path.find('/', dot) != std::string_view::npos) return {};  // a dot in a folder name
    return std::string(path.substr(dot));
}

int ExtensionClass(std::string_view address) {
    const std::string extension = AsciiLower(AddressExtension(address));
    const auto it = std::find(kExtensions.begin(), kExtensions.end(), extension);
    return it == kExtensions.end() ? 0 : static_cast<int>(it - kExtensions.begin()) + 1;
}

}  // namespace snap
