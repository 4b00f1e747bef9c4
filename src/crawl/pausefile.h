#pragma once

// The ".m02" pause file: an unsigned count, then 844-byte link records in queue order.
// Integers are little-endian; texts are zero-padded and cut to leave at least one zero byte.

#include <cstddef>
#include <cstdint>
#include <span>

#include "records/linkitem.h"

namespace snap::pause_file {

inline constexpr size_t kRecordSize = 844;
inline constexpr size_t kTaskId = 0;
inline constexpr size_t kKind = 4;
inline constexpr size_t kLevel = 8;
inline constexpr size_t kDescription = 12;  // 64 bytes
inline constexpr size_t kUrl = 76;          // 256 bytes
inline constexpr size_t kPostData = 332;    // 256 bytes
inline constexpr size_t kReferrer = 588;    // 256 bytes
static_assert(kReferrer + 256 == kRecordSize);

// Writes one link record into 844 bytes.
void EncodeLink(const LinkItem& link, std::span<uint8_t, kRecordSize> record);
// Reads one link record from 844 bytes.
[[nodiscard]] LinkItem DecodeLink(std::span<const uint8_t, kRecordSize> record);

}  // namespace snap::pause_file
