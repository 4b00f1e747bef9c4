// The TIFF header reader: the entries of the first image directory that give size, colour
// depth and resolution. The byte order belongs to one inspection.

#include <algorithm>
#include <cstring>
#include <limits>

#include "picture/headerreaders.h"

namespace snap {
namespace {

// The directory tags this reader acts on. Entries with any other tag are skipped and do not count
// toward kTagsWanted.
enum Tag : uint16_t {
    kImageWidth = 256,
    kImageLength = 257,
    kBitsPerSample = 258,
    kSamplesPerPixel = 277,
    kXResolution = 282,
    kYResolution = 283,
    kResolutionUnit = 296,
};
// The entry loop stops once this many wanted entries have been handled. A repeated tag also
// counts, so duplicates can end the loop before every wanted tag is seen.
constexpr int kTagsWanted = 7;

// Data of an entry, at most this many bytes, copied into a zero-filled buffer.
constexpr size_t kMaxData = 63;

// Reads 16- and 32-bit values in the header's byte order. The At forms index the whole inspected
// span and check no bounds, so callers must check offsets first.
class CTiffBytes {
public:
    CTiffBytes(std::span<const uint8_t> bytes, bool little) : b_(bytes), little_(little) {}

    [[nodiscard]] uint16_t U16(const uint8_t* p) const {
        // Bytes 01 02 give 0x0201 when little-endian and 0x0102 when big-endian.
        return static_cast<uint16_t>(little_ ? p[0] | p[1] << 8 : p[0] << 8 | p[1]);
    }
    [[nodiscard]] uint32_t U32(const uint8_t* p) const {
        return little_ ? uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                             uint32_t{p[3]} << 24
                       : uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }
    [[nodiscard]] uint16_t U16At(size_t at) const { return U16(b_.data() + at); }
    [[nodiscard]] uint32_t U32At(size_t at) const { return U32(b_.data() + at); }
    [[nodiscard]] size_t size() const { return b_.size(); }
    [[nodiscard]] const uint8_t* data() const { return b_.data(); }

private:
    std::span<const uint8_t> b_;
    bool little_;
};

// Sizes of the field types 1 to 5 (byte, ASCII, short, long, rational); 0 for the others,
// whose entries are not read.
size_t FieldTypeSize(uint16_t type) {
    switch (type) {
        case 1:
        case 2:
            return 1;
        case 3:
            return 2;
        case 4:
            return 4;
        case 5:
            return 8;
        default:
            return 0;
    }
}

// The starting values stand for absent entries. With no BitsPerSample, bitsSum 1 with one sample
// yields 1 bit per pixel. With no XResolution, max / max under unit 2 yields 1 dpi.
struct TiffState {
    uint32_t bitsSum = 1;
    uint32_t samplesPerPixel = 1;
    uint32_t valueCount = 0;
    uint32_t lastValue = 1;
    uint32_t resolutionUnit = 2;
    uint32_t xNumerator = std::numeric_limits<uint32_t>::max();
    uint32_t xDenominator = std::numeric_limits<uint32_t>::max();
    uint32_t yNumerator = std::numeric_limits<uint32_t>::max();
    uint32_t yDenominator = std::numeric_limits<uint32_t>::max();
};

// Copies the data of an entry at entry into data (at most kMaxData bytes, inside the entry
// when they fit in 4, else at the offset the entry gives). False when they lie beyond the
// inspected bytes.
bool EntryData(const CTiffBytes& t, size_t entry, uint16_t type, uint32_t count,
               uint8_t (&data)[64]) {
    const uint64_t typeSize = FieldTypeSize(type);
    uint64_t size = typeSize * count;
    // A count of 0 still reads one value of the type.
    if (size == 0) size = typeSize;
    // ASCII data is always taken at its full 63 bytes, so it is always read from an offset.
    if (size > kMaxData || type == 2) size = kMaxData;
    std::memset(data, 0, sizeof data);
    // Four bytes or fewer sit in the entry's own value field at entry + 8. For example, two shorts
    // fit there, but three shorts (6 bytes) or one rational (8) are read at the offset instead.
    if (size <= 4) {
        std::memcpy(data, t.data() + entry + 8, size);
        return true;
    }
    const uint64_t offset = t.U32At(entry + 8);
    // The sum is done in 64 bits, so a large offset cannot wrap past the check.
    if (offset + size > t.size()) return false;
    std::memcpy(data, t.data() + offset, size);
    return true;
}

void ReadBitsPerSample(const CTiffBytes& t, uint16_t type, uint32_t count,
                       const uint8_t (&data)[64], TiffState& s) {
    // SHORT values are 2 bytes wide and every other type is read as 4. At most 32 or 16 values are
    // summed; bytes past those copied are zero.
    const size_t width = type == 3 ? 2 : 4;
    const size_t values = std::min<uint64_t>(count, sizeof data / width);
    s.bitsSum = 0;
    for (size_t i = 0; i < values; ++i) {
        // For 8,8,8 as shorts, bitsSum becomes 24 and lastValue 8. valueCount keeps the stored
        // count, not the number summed.
        s.lastValue = width == 2 ? t.U16(data + i * width) : t.U32(data + i * width);
        s.bitsSum += s.lastValue;
    }
    s.valueCount = count;
}

// Only the X resolution is used. Unit 2 is already per inch; unit 3 is per centimetre and is
// converted; any other unit gives 0. For example, 300/1 with unit 2 gives 300.
uint32_t ResolutionDpi(const TiffState& s) {
    if (s.xDenominator == 0) return 0;
    if (s.resolutionUnit == 2) return s.xNumerator / s.xDenominator;
    if (s.resolutionUnit == 3) {
        const double dpi = static_cast<double>(s.xNumerator) / s.xDenominator * kCentimetresPerInch;
        // Clamped before the cast, because a double at or beyond 2^32 has no uint32 value.
        return dpi >= 4294967295.0 ? std::numeric_limits<uint32_t>::max()
                                   : static_cast<uint32_t>(dpi);
    }
    return 0;
}

}  // namespace

HeaderAnswer ReadTiffHeader(std::span<const uint8_t> b, ImageHeaderInfo& info) {
    if (b.size() < 2) return HeaderAnswer::MoreData;
    bool little;
    if (b[0] == 'I' && b[1] == 'I') {
        little = true;
    } else if (b[0] == 'M' && b[1] == 'M') {
        little = false;
    } else {
        return HeaderAnswer::NotThisFormat;
    }
    if (b.size() < 8) return HeaderAnswer::MoreData;
    const CTiffBytes t(b, little);
    const uint64_t directory = t.U32At(4);
    // An offset inside the 8-byte header, or one whose entry count lies past the bytes given, asks
    // for more data.
    if (directory < 8 || directory + 2 > b.size()) return HeaderAnswer::MoreData;

    TiffState s;
    const uint16_t entries = t.U16At(directory);
    int handled = 0;
    for (uint32_t i = 0; i < entries && handled < kTagsWanted; ++i) {
        // Each entry is 12 bytes: tag, type, count, then a 4-byte value or offset.
        const uint64_t entry = directory + 2 + uint64_t{12} * i;
        if (entry + 12 > b.size()) return HeaderAnswer::MoreData;
        const uint16_t tag = t.U16At(entry);
        const uint16_t type = t.U16At(entry + 2);
        const uint32_t count = t.U32At(entry + 4);
        // A SHORT value occupies the first two bytes of the value field in either byte order.
        const uint32_t value = type == 3 ? t.U16At(entry + 8) : t.U32At(entry + 8);
        switch (tag) {
            case kImageWidth:
                info.width = value;
                break;
            case kImageLength:
                info.height = value;
                break;
            case kSamplesPerPixel:
                s.samplesPerPixel = value;
                break;
            case kResolutionUnit:
                s.resolutionUnit = value;
                break;
            case kBitsPerSample:
            case kXResolution:
            case kYResolution: {
                // An unreadable type skips the entry without counting it as handled.
                if (FieldTypeSize(type) == 0) continue;
                uint8_t data[64];
                if (!EntryData(t, entry, type, count, data)) return HeaderAnswer::MoreData;
                if (tag == kBitsPerSample) {
                    ReadBitsPerSample(t, type, count, data, s);
                } else if (tag == kXResolution) {
                    s.xNumerator = t.U32(data);
                    s.xDenominator = t.U32(data + 4);
                } else {
                    s.yNumerator = t.U32(data);
                    s.yDenominator = t.U32(data + 4);
                }
                break;
            }
            default:
                continue;
        }
        ++handled;
    }

    // A BitsPerSample entry that summed to 0, such as one with count 0, is taken as 8 bits.
    if (s.bitsSum == 0) s.bitsSum = s.lastValue = 8;
    // A single value stands for every sample. For example, 3 samples with one value of 8 give 24.
    if (s.samplesPerPixel > s.valueCount && s.valueCount <= 1) s.bitsSum *= s.samplesPerPixel;
    // An even sample count carries an alpha sample, which does not count as colour.
    const uint32_t bits = s.samplesPerPixel % 2 == 1 ? s.bitsSum : s.bitsSum - s.lastValue;
    // For example, RGBA 8,8,8,8 gives 32 - 8 = 24, and grey with alpha 8,8 gives 8.
    info.bitsPerPixel = static_cast<uint16_t>(bits);
    info.dpi = ResolutionDpi(s);
    return HeaderAnswer::Read;
}

}  // namespace snap
