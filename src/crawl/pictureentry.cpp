/*
 * Builds the record a worker hands over for a saved picture, and supplies the helpers for guessing
 * numbered picture series. PictureRecordFor zeroes the record, copies texts from the link, the
 * inspection and the response, and derives the date and type codes through ModifiedTime and
 * PictureTypeCode. SequenceStem underlies SequenceNeighbours, which makes the guesses, and the
 * stem keys kept per page. The "[S]" helpers mark guessed links, and recognise them, by their
 * description.
 */
#include "crawl/pictureentry.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

#include "common/asciitext.h"
#include "common/fixedtext.h"
#include "net/siteaccount.h"

namespace snap {
namespace {

constexpr std::string_view kSequenceMark = "[S]";

}  // namespace

int32_t ModifiedTime(const CalendarTime& time) {
    if (time.empty()) return -1;
    std::tm parts{};
    parts.tm_year = time.year - 1900;
    parts.tm_mon = time.month - 1;
    parts.tm_mday = time.day;
    parts.tm_hour = time.hour;
    parts.tm_min = time.minute;
    parts.tm_sec = time.second;
    // -1 lets mktime work out daylight saving itself for the local date.
    parts.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&parts);
    // Seconds outside the int32 range, INT32_MIN included, give -1; mktime's own failure value of
    // -1 also comes out as -1.
    if (seconds < std::numeric_limits<int32_t>::min() + 1 ||
        seconds > std::numeric_limits<int32_t>::max()) {
        return -1;
    }
    return static_cast<int32_t>(seconds);
}

uint8_t PictureTypeCode(std::string_view storageName) {
    // Names under 25 characters give 0, whatever their extension.
    if (storageName.size() < 25) return 0;
    const size_t dot = storageName.rfind('.');
    if (dot == std::string_view::npos) return 0;
    const std::string extension = AsciiLower(storageName.substr(dot + 1));
    static constexpr std::array<std::string_view, 12> kTypes = {
        "asf", "avi", "bmp", "gif", "jpg", "mov", "mpg", "pcx", "png", "rm", "webp", "avif"};
    const auto* at = std::find(kTypes.begin(), kTypes.end(), extension);
    // The index is shifted by one so that 0 stays free for unknown types. Example: a long name
    // ending ".JPG" lowers to "jpg", index 4, code 5.
    return at == kTypes.end() ? 0 : static_cast<uint8_t>(at - kTypes.begin() + 1);
}

PictureFileRecord PictureRecordFor(const LinkItem& link, const std::string& savedPath,
                                   const ImageHeaderInfo& info, const CXURLInfo& response,
                                   int64_t received) {
    PictureFileRecord record;
    // Zeroing first leaves every unset field, and the tail of each fixed text array, at zero.
    std::memset(&record, 0, sizeof record);
    record.taskId = link.taskId;
    SetText(record.notes, link.description);
    SetText(record.savedName, savedPath);
    SetText(record.fileName, info.sourceName);
    record.created = ModifiedTime(response.lastModified);
    // The referrer may fill the whole field, without a terminator.
    const std::string referrer = WithoutAccount(link.referrer);
    // A referrer longer than the field is cut to the field's size.
    std::memcpy(record.url, referrer.data(), std::min(referrer.size(), sizeof record.url));
    std::memcpy(record.nameKey, info.storageName.data(),
                std::min(info.storageName.size(), sizeof record.nameKey));
    // Example: 300 frames are stored as 255.
    record.frames = static_cast<uint8_t>(std::min<uint32_t>(info.frames, 255));
    record.width = static_cast<int32_t>(info.width);
    record.height = static_cast<int32_t>(info.height);
    record.dpi = static_cast<int32_t>(info.dpi);
    // Only the low 8 bits of the bit depth are kept.
    record.colorDepth = static_cast<uint8_t>(info.bitsPerPixel & 0xFF);
    // A declared length of 0 or less falls back to the byte count received.
    const int64_t size = response.contentLength > 0 ? response.contentLength : received;
    // The size is stored as its low 32 bits.
    record.size = static_cast<int32_t>(static_cast<uint32_t>(size));
    record.type = PictureTypeCode(info.storageName);
    return record;
}

std::string_view SequenceStem(std::string_view address) {
    const size_t dot = address.rfind('.');
    // A '?' anywhere in the address, a missing dot or a leading dot gives no stem.
    if (dot == std::string_view::npos || dot == 0 || address.find('?') != std::string_view::npos) {
        return {};
    }
    const std::string_view stem = address.substr(0, dot);
    // dot > 0 guarantees the stem is non-empty here.
    const bool numbered = stem.back() >= '0' && stem.back() <= '9';
    return numbered ? stem : std::string_view();
}

std::vector<std::string> SequenceNeighbours(std::string_view address) {
    const std::string_view stem = SequenceStem(address);
    if (stem.empty()) return {};
    const std::string_view extension = address.substr(stem.size());
    size_t digitsStart = stem.size();
    // Walks back over the trailing digits of the stem, so digitsStart marks where the number
    // begins.
    while (digitsStart > 0 && stem[digitsStart - 1] >= '0' && stem[digitsStart - 1] <= '9') {
        --digitsStart;
    }
    const size_t width = stem.size() - digitsStart;
    // A number too long for 64 bits cannot be stepped; such addresses are not series.
    if (width > 18) return {};
    int64_t number = 0;
    for (char digit : stem.substr(digitsStart)) number = number * 10 + (digit - '0');
    const std::string prefix(stem.substr(0, digitsStart));

    auto format = [&](int64_t value) {
        char digits[32];
        // The width is a minimum: "pic09" gives "08" and "10", while "pic99" gives "98" and "100".
        std::snprintf(digits, sizeof digits, "%0*" PRId64, static_cast<int>(width), value);
        return prefix + digits + std::string(extension);
    };
    std::vector<std::string> neighbours;
    // Only numbers of 2 or more get a lower neighbour, so "pic1.jpg" and "pic0.jpg" each give only
    // the next number.
    if (number - 1 > 0) neighbours.push_back(format(number - 1));
    neighbours.push_back(format(number + 1));
    return neighbours;
}

bool IsSequenceGuess(std::string_view description) {
    return description.size() >= kSequenceMark.size() &&
           description.substr(description.size() - kSequenceMark.size()) == kSequenceMark;
}

std::string SequenceDescription(const std::string& description) {
    // The mark is appended at most once, so marking an already marked description returns it
    // unchanged.
    return IsSequenceGuess(description) ? description : description + std::string(kSequenceMark);
}

}  // namespace snap
