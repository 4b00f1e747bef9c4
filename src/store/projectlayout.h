#pragma once

// The byte layout of a ".SGP" project file: a 2254-byte header (magic, counters, password,
// creation time, a defaults block) followed by 3500-byte task records up to the end of the
// file. There is no record count; a partial record at the end is ignored.

#include <cstdint>
#include <span>
#include <vector>

#include "records/records.h"

namespace snap {

struct ProjectHeader {
    int32_t idCounter = 0;
    char passwordFlag = 0;  // '1' protected, '0' password removed, 0 never set
    uint8_t passwordArea[31] = {};
    char reservedText[63] = {};
    int32_t created = 0;
    uint32_t reserved1 = 0;
    uint32_t reserved2 = 0;
    ProjectOptions options = {};
};

namespace project_layout {
inline constexpr char kMagic[] = "CSG0110";
inline constexpr size_t kIdCounter = 7;
inline constexpr size_t kRecordSizeField = 11;
inline constexpr size_t kHeaderSizeField = 15;
inline constexpr size_t kPasswordFlag = 19;
inline constexpr size_t kPasswordArea = 20;
inline constexpr size_t kReservedText = 51;
inline constexpr size_t kCreated = 114;
inline constexpr size_t kReserved1 = 118;
inline constexpr size_t kReserved2 = 122;
inline constexpr size_t kOptions = 126;
inline constexpr size_t kRecords = 2254;
inline constexpr size_t kRecordSize = 3500;
static_assert(kOptions + sizeof(ProjectOptions) == kRecords);
}  // namespace project_layout

// Reads a whole project file image. Returns 0, or the code of what is wrong: 11002 magic,
// 11003 record or header size, 11004 a header shorter than its options block, 11005 out of
// memory. Having no record at all is the caller's to judge.
[[nodiscard]] int ParseProjectImage(std::span<const uint8_t> bytes, ProjectHeader& header,
                                    std::vector<TaskRecord>& records);

// The 2254 header bytes of a project file.
[[nodiscard]] std::vector<uint8_t> SerializeProjectHeader(const ProjectHeader& header);

}  // namespace snap
