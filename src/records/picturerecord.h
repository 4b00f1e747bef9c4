#pragma once

// One picture of a project: the 436-byte record of "SnapInfo.dat" and the in-memory row the
// picture views copy around. Records are laid out exactly as their bytes lie in the file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace snap {

#pragma pack(push, 1)

// The record as stored and as a crawl worker hands it over.
struct PictureFileRecord {
    int32_t taskId;
    int32_t pictureId;  // given out by AddPicture
    char notes[64];
    char savedName[27];  // path relative to the project folder, backslashes kept
    char fileName[64];   // the name in the picture's address
    uint8_t padding163;
    int32_t created;     // the file's date as the server gave it
    int32_t downloaded;  // when the picture was added
    char url[214];       // the page the picture was found on; a crawl may fill all 214 bytes
    char nameKey[20];    // the first 20 characters of the content-derived name, no terminator
    uint8_t frames;
    uint8_t padding407;
    int32_t thumbOffset;  // offset in "Thumbnail.dat", 0 when there is none
    int32_t width;
    int32_t height;
    int32_t dpi;
    uint8_t colorDepth;
    uint8_t padding425[3];
    int32_t size;
    uint8_t type;
    uint8_t reserved;
    uint8_t state;  // kPictureNormal, kPictureChecked or kPictureDeleted
    uint8_t padding435;
};

#pragma pack(pop)

static_assert(sizeof(PictureFileRecord) == 436);
static_assert(offsetof(PictureFileRecord, taskId) == 0);
static_assert(offsetof(PictureFileRecord, pictureId) == 4);
static_assert(offsetof(PictureFileRecord, notes) == 8);
static_assert(offsetof(PictureFileRecord, savedName) == 72);
static_assert(offsetof(PictureFileRecord, fileName) == 99);
static_assert(offsetof(PictureFileRecord, padding163) == 163);
static_assert(offsetof(PictureFileRecord, created) == 164);
static_assert(offsetof(PictureFileRecord, downloaded) == 168);
static_assert(offsetof(PictureFileRecord, url) == 172);
static_assert(offsetof(PictureFileRecord, nameKey) == 386);
static_assert(offsetof(PictureFileRecord, frames) == 406);
static_assert(offsetof(PictureFileRecord, padding407) == 407);
static_assert(offsetof(PictureFileRecord, thumbOffset) == 408);
static_assert(offsetof(PictureFileRecord, width) == 412);
static_assert(offsetof(PictureFileRecord, height) == 416);
static_assert(offsetof(PictureFileRecord, dpi) == 420);
static_assert(offsetof(PictureFileRecord, colorDepth) == 424);
static_assert(offsetof(PictureFileRecord, padding425) == 425);
static_assert(offsetof(PictureFileRecord, size) == 428);
static_assert(offsetof(PictureFileRecord, type) == 432);
static_assert(offsetof(PictureFileRecord, reserved) == 433);
static_assert(offsetof(PictureFileRecord, state) == 434);
static_assert(offsetof(PictureFileRecord, padding435) == 435);

enum PictureState : uint8_t {
    kPictureNormal = 0,
    kPictureChecked = 1,
    kPictureDeleted = 2,
};

// Longest texts kept: in the file, and (where narrower) in a row.
inline constexpr size_t kNotesChars = 63;
inline constexpr size_t kSavedNameChars = 26;
inline constexpr size_t kFileNameFileChars = 63;
inline constexpr size_t kFileNameRowChars = 31;
inline constexpr size_t kUrlChars = 213;

// One picture in memory. Rows are values: the views copy them between their lists. Every
// text array holds its text, a zero byte and zeros to the end (nameKey excepted: 20 raw bytes).
struct PictureRecord {
    int32_t filePos = 0;  // offset of the record in "SnapInfo.dat"
    int32_t thumbOffset = 0;
    int32_t pictureId = 0;
    int32_t taskId = 0;
    char savedName[27] = {};
    char fileName[32] = {};
    char notes[64] = {};
    char nameKey[20] = {};
    std::string url;
    int32_t created = 0;
    int32_t downloaded = 0;
    int32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t dpi = 0;
    uint8_t colorDepth = 0;
    uint8_t frames = 0;
    uint8_t state = kPictureNormal;
    uint8_t reserved = 0;
    uint8_t type = 0;
};

// A zero-filled record.
[[nodiscard]] PictureFileRecord EmptyPictureFileRecord();

// The row of a record read at filePos: texts cut to the row's limits, the rest as stored.
[[nodiscard]] PictureRecord RowFromFileRecord(const PictureFileRecord& record, int32_t filePos);

// The record written back for a row: texts cut to their limits (the file name to the row's 31
// characters) and zero-filled, padding and reserved bytes zero.
[[nodiscard]] PictureFileRecord FileRecordFromRow(const PictureRecord& row);

// The name shown for a type code: "ASF" (1) ... "RM" (10), "WEBP" (11), "AVIF" (12), empty for
// any other code (other builds show codes 11 and 12 so too).
[[nodiscard]] std::string_view PictureTypeName(uint8_t type);

}  // namespace snap
