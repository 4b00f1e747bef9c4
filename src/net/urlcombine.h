#pragma once

#include <string>
#include <string_view>

namespace snap {

// Resolves a relative reference against an absolute base URL by the rules of RFC 1808,
// without escaping anything: a reference with a scheme comes back as written; "//host/..."
// takes the base's scheme; "/path" the base's scheme and site; "?query" and ";params" the
// base's path; any other path replaces the last segment of the base's path. Dot segments are
// removed from the resulting path. An empty reference gives the base.
[[nodiscard]] std::string CombineUrl(std::string_view base, std::string_view reference);

}  // namespace snap
