#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

namespace snap {

// Text fields of records are byte arrays: the text, a zero byte, and zeros to the end.
// SetText clears the whole field and keeps at most maxChars bytes (field width - 1 unless a
// record says otherwise), so no stale bytes survive after the terminator.
template <size_t N>
void SetText(char (&field)[N], std::string_view text, size_t maxChars = N - 1) {
    std::memset(field, 0, N);
    const size_t count = std::min({text.size(), maxChars, N - 1});
    std::memcpy(field, text.data(), count);
}

// The text of a field up to its first zero byte (the whole field when it has none).
template <size_t N>
[[nodiscard]] std::string_view GetText(const char (&field)[N]) {
    const void* zero = std::memchr(field, 0, N);
    return {field, zero ? static_cast<size_t>(static_cast<const char*>(zero) - field) : N};
}

// Two fields are equal when their texts are, whatever follows the terminators.
template <size_t N>
[[nodiscard]] bool SameText(const char (&a)[N], const char (&b)[N]) {
    return GetText(a) == GetText(b);
}

}  // namespace snap
