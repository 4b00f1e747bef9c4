#pragma once

#include <string_view>

namespace snap {

// Whether the file name of address (its last path segment, query and fragment aside) carries
// the extension of a picture or video type, as the header inspector names types by extension.
[[nodiscard]] bool HasPictureExtension(std::string_view address);

// Whether text begins with a scheme other than http, https and ftp ("data:", "javascript:",
// "mailto:", a drive letter "C:").
[[nodiscard]] bool HasForeignScheme(std::string_view text);

// Whether an absolute address is of a scheme the crawl fetches (http, https, ftp).
[[nodiscard]] bool IsWebAddress(std::string_view address);

}  // namespace snap
