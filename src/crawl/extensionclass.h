#pragma once

#include <string>
#include <string_view>

namespace snap {

// The extension of an address's path, with its dot and as written: the address is cut at its
// first '#', split without escaping, its path-and-query cut at the first '?', and the last '.'
// of the path counts when it lies in the last segment with at most 55 characters after it.
// Empty when the path has no extension.
[[nodiscard]] std::string AddressExtension(std::string_view address);

// Classifies an address by its extension: 1 no extension, 2 to 21 page extensions, 22 to 38
// picture extensions (37 ".webp", 38 ".avif"), 0 any other extension (never followed). Uses no
// shared state.
[[nodiscard]] int ExtensionClass(std::string_view address);

// Classes above this one are pictures.
inline constexpr int kLastPageClass = 21;

}  // namespace snap
