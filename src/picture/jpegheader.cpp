// The JPEG header reader: walks the marker segments up to the first frame header, taking the
// resolution from a JFIF segment on the way.

#include "picture/headerreaders.h"

namespace snap {
namespace {

uint16_t LoadBE16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

bool IsStartOfFrame(uint8_t marker) {
    switch (marker) {
        case 0xC0:
        case 0xC1:
        case 0xC2:
        case 0xC3:
        case 0xC5:
        case 0xC6:
        case 0xC7:
        case 0xC9:
        case 0xCA:
        case 0xCB:
        case 0xCD:
        case 0xCE:
        case 0xCF:
            return true;
        default:
            return false;
    }
}

// JFIF: density unit at byte 7 and horizontal density at 8 of the segment's data.
void ReadJfifDensity(std::span<const uint8_t> data, ImageHeaderInfo& info) {
    const uint8_t unit = data[7];
    const uint16_t density = LoadBE16(data, 8);
    if (unit == 1) {
        info.dpi = density;
    } else if (unit == 2) {
        info.dpi = static_cast<uint32_t>(density * kCentimetresPerInch);
    } else if (unit == 0) {
        info.dpi = 96;  // no unit: an aspect ratio only, taken as the usual screen resolution
    }
}

}  // namespace

HeaderAnswer ReadJpegHeader(std::span<const uint8_t> b, ImageHeaderInfo& info) {
    const size_t count = b.size();
    if (count < 2) return HeaderAnswer::MoreData;
    if (b[0] != 0xFF || b[1] != 0xD8) return HeaderAnswer::NotThisFormat;
    info.dpi = 0;
    info.frames = 1;
    size_t at = 2;
    while (true) {
        while (at < count && b[at] != 0xFF) ++at;
        while (at < count && b[at] == 0xFF) ++at;
        if (at + 3 > count) return HeaderAnswer::MoreData;
        const uint8_t marker = b[at];
        const size_t length = LoadBE16(b, at + 1);  // counts its own two bytes
        const size_t data = at + 3;
        if (IsStartOfFrame(marker)) {
            if (data + 6 > count) return HeaderAnswer::MoreData;
            const uint8_t precision = b[data];
            info.height = LoadBE16(b, data + 1);
            info.width = LoadBE16(b, data + 3);
            const uint8_t components = b[data + 5];
            info.bitsPerPixel = static_cast<uint16_t>(components * precision);
            return HeaderAnswer::Read;
        }
        if (marker == 0xE0) {
            if (data + 14 > count) return HeaderAnswer::MoreData;
            ReadJfifDensity(b.subspan(data, 14), info);
        } else if (length < 2) {
            return HeaderAnswer::Corrupt;
        }
        // Always moves forward: the next search starts past the marker byte.
        at += 1 + length;
    }
}

}  // namespace snap
