/*
 * Implements the store's typed reads and writes on top of the virtual Get and Set, and the
 * in-memory store's map lookups. Every typed read goes through Get, so a store that reports itself
 * unreadable yields nothing or the fallback for every key. Integers are written as plain decimal
 * and read back through LeadingInt.
 */
#include "records/settingsstore.h"

#include <cctype>

namespace snap {

std::optional<int32_t> LeadingInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // A sign with no digit after it, such as "-" or "+x", still returns nothing at the next check.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    // Digits accumulate modulo 2^32 and the sign is applied by unsigned negation before the bits
    // are reinterpreted: "4294967295" reads as -1, and "-5" becomes 0u-5, which reads back as -5.
    uint32_t value = 0;  // wraps like a 32-bit register, as the stored value is one
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

std::optional<int32_t> SettingsStore::GetInt(const std::string& section,
                                             const std::string& key) const {
    const auto text = Get(section, key);
    // A stored text with no leading digit, such as "abc", also yields nothing, so the fallback
    // overload treats it like a missing key.
    return text ? LeadingInt(*text) : std::nullopt;
}

int32_t SettingsStore::GetInt(const std::string& section, const std::string& key,
                              int32_t fallback) const {
    return GetInt(section, key).value_or(fallback);
}

std::string SettingsStore::GetText(const std::string& section, const std::string& key,
                                   const std::string& fallback) const {
    return Get(section, key).value_or(fallback);
}

void SettingsStore::SetInt(const std::string& section, const std::string& key, int32_t value) {
    Set(section, key, std::to_string(value));
}

std::optional<std::string> CMemorySettingsStore::Get(const std::string& section,
                                                     const std::string& key) const {
    // While unreadable, every key reads as missing, but Set still records values.
    if (!readable_) return std::nullopt;
    const auto it = values_.find({section, key});
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void CMemorySettingsStore::Set(const std::string& section, const std::string& key,
                               const std::string& value) {
    // Overwrites any earlier value; sections and keys compare with exact case.
    values_[{section, key}] = value;
}

}  // namespace snap
