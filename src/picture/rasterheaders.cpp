// The header readers of the simple fixed-header formats: BMP, PNG and PCX.

#include <cstring>

#include "common/bytes.h"
#include "picture/headerreaders.h"

namespace snap {
namespace {

// A little-endian value of a BMP header; bytes past the inspected ones read as zero.
template <typename T>
T LoadLEOrZero(std::span<const uint8_t> b, size_t at) {
    uint8_t field[sizeof(T)] = {};
    for (size_t i = 0; i < sizeof(T); ++i) field[i] = at + i < b.size() ? b[at + i] : 0;
    return LoadLE<T>(field, 0);
}

uint32_t LoadBE32(std::span<const uint8_t> b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// An extent from the first and last coordinate; 0 when the last lies before the first (DCX
// content, whose page offsets are read with the same layout, often does).
uint32_t Extent(uint16_t first, uint16_t last) {
    return last >= first ? uint32_t{last} - first + 1 : 0;
}

}  // namespace

HeaderAnswer ReadBmpHeader(std::span<const uint8_t> b, ImageHeaderInfo& info) {
    if (b.size() < 22) return HeaderAnswer::MoreData;
    if (b[0] != 'B' || b[1] != 'M') return HeaderAnswer::NotThisFormat;
    if (LoadLEOrZero<uint32_t>(b, 14) == 12) {  // OS/2 header
        info.width = LoadLEOrZero<uint16_t>(b, 18);
        info.height = LoadLEOrZero<uint16_t>(b, 20);
        const uint32_t planes = LoadLEOrZero<uint16_t>(b, 22);
        info.bitsPerPixel = static_cast<uint16_t>(planes * LoadLEOrZero<uint16_t>(b, 24));
        info.dpi = 0;
    } else {
        info.width = LoadLEOrZero<uint32_t>(b, 18);
        // A negative height marks rows stored top-down; the size is its magnitude.
        const int32_t height = LoadLEOrZero<int32_t>(b, 22);
        info.height =
            height < 0 ? 0u - static_cast<uint32_t>(height) : static_cast<uint32_t>(height);
        info.bitsPerPixel = LoadLEOrZero<uint16_t>(b, 28);
        // A negative resolution is no measurement: it stays "not determined".
        const int32_t pixelsPerMetre = LoadLEOrZero<int32_t>(b, 38);
        info.dpi = pixelsPerMetre > 0 ? static_cast<uint32_t>(pixelsPerMetre * kMetresPerInch) : 0;
    }
    info.frames = 1;
    return HeaderAnswer::Read;
}

HeaderAnswer ReadPngHeader(std::span<const uint8_t> b, ImageHeaderInfo& info) {
    static constexpr uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() < 29) return HeaderAnswer::MoreData;
    // The MNG signature leads here too; only PNG is read.
    if (std::memcmp(b.data(), kSignature, 8) != 0) return HeaderAnswer::NotThisFormat;
    if (LoadBE32(b, 8) < 5 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
        return HeaderAnswer::NotThisFormat;
    }
    const uint32_t depth = b[24];
    uint32_t bits = 0;
    switch (b[25]) {  // colour type
        case 0:
            bits = depth;
            break;  // grey
        case 2:
            bits = 3 * depth;
            break;  // RGB
        case 3:
            bits = 8;
            break;  // palette
        case 4:
            bits = 2 * depth;
            break;  // grey and alpha
        case 6:
            bits = 4 * depth;
            break;  // RGBA
        default:
            return HeaderAnswer::NotThisFormat;
    }
    info.width = LoadBE32(b, 16);
    info.height = LoadBE32(b, 20);
    info.bitsPerPixel = static_cast<uint16_t>(bits);
    info.dpi = 0;  // the physical-size chunk is not read
    info.frames = 1;
    return HeaderAnswer::Read;
}

HeaderAnswer ReadPcxHeader(std::span<const uint8_t> b, ImageHeaderInfo& info) {
    if (b.size() < 74) return HeaderAnswer::MoreData;
    info.width = Extent(LoadLE<uint16_t>(b, 4), LoadLE<uint16_t>(b, 8));
    info.height = Extent(LoadLE<uint16_t>(b, 6), LoadLE<uint16_t>(b, 10));
    const uint32_t planes = b[65] == 0 ? 1 : b[65];
    info.bitsPerPixel = static_cast<uint16_t>(b[3] * planes);
    info.dpi = LoadLE<uint16_t>(b, 12);
    info.frames = 1;
    return HeaderAnswer::Read;
}

}  // namespace snap
