#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace snap {

// An MD5 digest (RFC 1321). Used for the project password, link fingerprints and
// content-derived picture names; never for anything that needs collision resistance.
using Md5Digest = std::array<uint8_t, 16>;

[[nodiscard]] Md5Digest Md5(std::span<const uint8_t> bytes);
[[nodiscard]] Md5Digest Md5(std::string_view text);

}  // namespace snap
