/*
 * Turns raw bytes into valid UTF-8, then UTF-8 into text a terminal prints literally. DisplayText
 * copies each well-formed UTF-8 sequence and re-encodes any other byte as the two-byte UTF-8 form
 * of the Latin-1 character of the same value. WithVisibleControls replaces C0 bytes, DEL and C1
 * pairs with printable escapes.
 */
#include "common/displaytext.h"

#include <cstdint>
#include <cstdio>

namespace snap {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when there is none.
size_t ValidSequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    if (lead < 0x80) return 1;
    size_t length;
    uint32_t minimum;
    uint32_t code;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, so each of its bytes becomes a Latin-1
    // character.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past U+10FFFF. C0 80 decodes to 0, below the
    // minimum of 0x80. ED A0 80 decodes to the surrogate 0xD800. F4 90 80 80 decodes to 0x110000.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string DisplayText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        if (const size_t length = ValidSequenceLength(bytes, i)) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            const auto latin1 = static_cast<uint8_t>(bytes[i++]);
            out.push_back(static_cast<char>(0xC0 | (latin1 >> 6)));
            out.push_back(static_cast<char>(0x80 | (latin1 & 0x3F)));
        }
    }
    return out;
}

std::string WithVisibleControls(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    char escape[8];
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<uint8_t>(utf8[i]);
        const auto next = i + 1 < utf8.size() ? static_cast<uint8_t>(utf8[i + 1]) : 0;
        if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080 to U+009F
            std::snprintf(escape, sizeof escape, "\\u%04X", next);
            out += escape;
            ++i;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

}  // namespace snap
