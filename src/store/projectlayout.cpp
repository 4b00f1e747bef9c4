/*
 * Converts between the bytes of a project file and its header fields and task records.
 * ParseProjectImage checks the magic, the two size fields and the header length in that order and
 * returns the first failing code. It then copies each little-endian field and every whole record.
 * SerializeProjectHeader builds only the header and leaves the records for the caller to append;
 * it writes the same size constants the parser demands, so its header passes those checks.
 */
#include "store/projectlayout.h"

#include <cstring>
#include <new>

#include "common/bytes.h"

namespace snap {

using namespace project_layout;

int ParseProjectImage(std::span<const uint8_t> bytes, ProjectHeader& header,
                      std::vector<TaskRecord>& records) {
    // Cleared first so that every failing return leaves no records behind.
    records.clear();
    if (bytes.size() < 7 || std::memcmp(bytes.data(), kMagic, 7) != 0) return 11002;
    // Each field's bytes are checked to be present before it is read: the value at byte 11 must be
    // 3500, and the one at byte 15 must be 2254, the offset where records start.
    if (bytes.size() < kRecordSizeField + 4 ||
        LoadLE<int32_t>(bytes, kRecordSizeField) != static_cast<int32_t>(kRecordSize) ||
        bytes.size() < kHeaderSizeField + 4 ||
        LoadLE<int32_t>(bytes, kHeaderSizeField) != static_cast<int32_t>(kRecords)) {
        return 11003;
    }
    // The options block ends exactly at kRecords, so this one check covers every header field read
    // below.
    if (bytes.size() < kRecords) return 11004;

    header.idCounter = LoadLE<int32_t>(bytes, kIdCounter);
    header.passwordFlag = static_cast<char>(bytes[kPasswordFlag]);
    std::memcpy(header.passwordArea, &bytes[kPasswordArea], sizeof header.passwordArea);
    std::memcpy(header.reservedText, &bytes[kReservedText], sizeof header.reservedText);
    header.created = LoadLE<int32_t>(bytes, kCreated);
    header.reserved1 = LoadLE<uint32_t>(bytes, kReserved1);
    header.reserved2 = LoadLE<uint32_t>(bytes, kReserved2);
    RecordFromBytes(header.options, bytes.subspan(kOptions));

    // Only whole records count: a 9354-byte file (2254 + 2 × 3500 + 100) gives 2, and the trailing
    // 100 bytes are dropped.
    const size_t count = (bytes.size() - kRecords) / kRecordSize;
    try {
        records.resize(count);
    } catch (const std::bad_alloc&) {
        records.clear();
        return 11005;
    }
    for (size_t i = 0; i < count; ++i) {
        RecordFromBytes(records[i], bytes.subspan(kRecords + i * kRecordSize));
    }
    return 0;
}

std::vector<uint8_t> SerializeProjectHeader(const ProjectHeader& header) {
    // Zero-filled, so gaps between fields are written as zeros.
    std::vector<uint8_t> bytes(kRecords, 0);
    std::memcpy(bytes.data(), kMagic, 7);
    StoreLE<int32_t>(bytes, kIdCounter, header.idCounter);
    StoreLE<int32_t>(bytes, kRecordSizeField, static_cast<int32_t>(kRecordSize));
    StoreLE<int32_t>(bytes, kHeaderSizeField, static_cast<int32_t>(kRecords));
    bytes[kPasswordFlag] = static_cast<uint8_t>(header.passwordFlag);
    std::memcpy(&bytes[kPasswordArea], header.passwordArea, sizeof header.passwordArea);
    std::memcpy(&bytes[kReservedText], header.reservedText, sizeof header.reservedText);
    StoreLE<int32_t>(bytes, kCreated, header.created);
    StoreLE<uint32_t>(bytes, kReserved1, header.reserved1);
    StoreLE<uint32_t>(bytes, kReserved2, header.reserved2);
    RecordToBytes(header.options, std::span(bytes).subspan(kOptions));
    return bytes;
}

}  // namespace snap
