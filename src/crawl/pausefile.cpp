/*
 * Converts a queued link to and from its fixed 844-byte pause-file record: three little-endian
 * integers, then four zero-padded texts at the offsets the header declares.
 */
#include "crawl/pausefile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/bytes.h"

namespace snap::pause_file {
namespace {

void PutText(std::span<uint8_t> record, size_t offset, size_t width, const std::string& text) {
    // A text longer than its field is cut to width - 1 bytes. Example: a 300-character url in its
    // 256-byte field keeps 255 characters, and byte 255 stays zero.
    const size_t count = std::min(text.size(), width - 1);
    std::memset(&record[offset], 0, width);
    std::memcpy(&record[offset], text.data(), count);
}

std::string GetText(std::span<const uint8_t> record, size_t offset, size_t width) {
    const auto* begin = reinterpret_cast<const char*>(&record[offset]);
    // strnlen stops at the field's width, so a field with no zero byte is still read only within
    // its own bytes.
    return std::string(begin, strnlen(begin, width));
}

}  // namespace

void EncodeLink(const LinkItem& link, std::span<uint8_t, kRecordSize> record) {
    StoreLE<int32_t>(record, kTaskId, link.taskId);
    StoreLE<int32_t>(record, kKind, link.kind);
    StoreLE<int32_t>(record, kLevel, link.level);
    PutText(record, kDescription, 64, link.description);
    PutText(record, kUrl, 256, link.url);
    PutText(record, kPostData, 256, link.postData);
    PutText(record, kReferrer, 256, link.referrer);
}

LinkItem DecodeLink(std::span<const uint8_t, kRecordSize> record) {
    LinkItem link;
    link.taskId = LoadLE<int32_t>(record, kTaskId);
    link.kind = LoadLE<int32_t>(record, kKind);
    link.level = LoadLE<int32_t>(record, kLevel);
    link.description = GetText(record, kDescription, 64);
    link.url = GetText(record, kUrl, 256);
    link.postData = GetText(record, kPostData, 256);
    link.referrer = GetText(record, kReferrer, 256);
    return link;
}

}  // namespace snap::pause_file
