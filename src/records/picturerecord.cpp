/*
 * Converts a picture between its packed 436-byte file record and the in-memory row, and names a
 * picture's type code. RowFromFileRecord turns a record read at a file offset into a row, cutting
 * the file name from up to 63 stored characters to the row's 31. FileRecordFromRow starts from a
 * zeroed record, so any byte it does not set, padding included, goes to the file as zero.
 */
#include "records/picturerecord.h"

#include <array>
#include <cstring>

#include "common/fixedtext.h"

namespace snap {

PictureFileRecord EmptyPictureFileRecord() {
    PictureFileRecord record;
    // Zeroing the whole object also clears the padding bytes, which a record written with one copy
    // carries into the file.
    std::memset(&record, 0, sizeof record);
    return record;
}

PictureRecord RowFromFileRecord(const PictureFileRecord& record, int32_t filePos) {
    PictureRecord row;
    row.filePos = filePos;
    row.thumbOffset = record.thumbOffset;
    row.pictureId = record.pictureId;
    row.taskId = record.taskId;
    SetText(row.savedName, GetText(record.savedName), kSavedNameChars);
    SetText(row.fileName, GetText(record.fileName), kFileNameRowChars);
    SetText(row.notes, GetText(record.notes), kNotesChars);
    // nameKey has no terminator, so it is copied as 20 raw bytes rather than read as text.
    std::memcpy(row.nameKey, record.nameKey, sizeof row.nameKey);
    // The row keeps the url as a std::string, so the cut to 213 characters is made here instead of
    // by a fixed array.
    row.url = GetText(record.url).substr(0, kUrlChars);
    row.created = record.created;
    row.downloaded = record.downloaded;
    row.size = record.size;
    row.width = record.width;
    row.height = record.height;
    row.dpi = record.dpi;
    row.colorDepth = record.colorDepth;
    row.frames = record.frames;
    row.state = record.state;
    row.reserved = record.reserved;
    row.type = record.type;
    return row;
}

PictureFileRecord FileRecordFromRow(const PictureRecord& row) {
    PictureFileRecord record = EmptyPictureFileRecord();
    record.taskId = row.taskId;
    record.pictureId = row.pictureId;
    SetText(record.notes, GetText(row.notes), kNotesChars);
    SetText(record.savedName, GetText(row.savedName), kSavedNameChars);
    SetText(record.fileName, GetText(row.fileName), kFileNameRowChars);
    record.created = row.created;
    record.downloaded = row.downloaded;
    SetText(record.url, row.url, kUrlChars);
    std::memcpy(record.nameKey, row.nameKey, sizeof record.nameKey);
    record.frames = row.frames;
    record.thumbOffset = row.thumbOffset;
    record.width = row.width;
    record.height = row.height;
    record.dpi = row.dpi;
    record.colorDepth = row.colorDepth;
    record.size = row.size;
    record.type = row.type;
    record.state = row.state;
    return record;
}

std::string_view PictureTypeName(uint8_t type) {
    static constexpr std::array<std::string_view, 13> kNames = {
        "", "ASF", "AVI", "BMP", "GIF", "JPG", "MOV", "MPG", "PCX", "PNG", "RM", "WEBP", "AVIF"};
    // Code 0 and any code from 13 up get the same empty name.
    return type < kNames.size() ? kNames[type] : std::string_view();
}

}  // namespace snap
