#pragma once

#include <cstdint>
#include <string>

namespace snap {

// Appends the UTF-8 bytes of a code point; zero, a surrogate or a value past U+10FFFF becomes
// U+FFFD, as decoders of character references and escapes do.
void AppendUtf8(uint32_t code, std::string& out);

}  // namespace snap
