#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace snap {

// Little-endian integer access at a byte offset of a buffer. Callers check the buffer is
// large enough; these helpers never cast an unaligned pointer.
template <typename T>
requires std::is_integral_v<T>
[[nodiscard]] T LoadLE(std::span<const uint8_t> bytes, size_t offset) {
    using U = std::make_unsigned_t<T>;
    U value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<U>(U(bytes[offset + i]) << (8 * i));
    return static_cast<T>(value);
}

template <typename T>
requires std::is_integral_v<T>
void StoreLE(std::span<uint8_t> bytes, size_t offset, T value) {
    using U = std::make_unsigned_t<T>;
    const U bits = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Fixed-layout records are kept in memory exactly as they lie in their files. That is only
// true on a little-endian machine, which every supported target is.
static_assert(std::endian::native == std::endian::little,
              "record structs mirror little-endian file layouts");

// Copies a record's bytes out of / into a file image.
template <typename Record>
requires std::is_trivially_copyable_v<Record>
void RecordFromBytes(Record& record, std::span<const uint8_t> bytes) {
    std::memcpy(&record, bytes.data(), sizeof(Record));
}

template <typename Record>
requires std::is_trivially_copyable_v<Record>
void RecordToBytes(const Record& record, std::span<uint8_t> bytes) {
    std::memcpy(bytes.data(), &record, sizeof(Record));
}

}  // namespace snap
