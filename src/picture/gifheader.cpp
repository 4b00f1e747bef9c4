// The GIF header reader: the screen descriptor, then the blocks up to the second image, so
// that animated pictures are told from still ones.

#include "common/bytes.h"
#include "picture/headerreaders.h"

namespace snap {
namespace {

// Bytes of a colour table whose size field (the low three bits of flags) is given.
size_t ColourTableBytes(uint8_t flags) {
    return size_t{3} << ((flags & 7) + 1);
}

// Skips data sub-blocks (a size byte and that many bytes) up to and including the size 0.
// False when they run past the inspected bytes.
bool SkipSubBlocks(std::span<const uint8_t> b, size_t& at) {
    while (true) {
        if (at >= b.size()) return false;
        const uint8_t size = b[at++];
        if (size == 0) return true;
        at += size;
    }
}

}  // namespace

HeaderAnswer ReadGifHeader(std::span<const uint8_t> b, ImageHeaderInfo& info) {
    if (b.size() < 13) return HeaderAnswer::MoreData;
    info.width = LoadLE<uint16_t>(b, 6);
    info.height = LoadLE<uint16_t>(b, 8);
    const uint8_t flags = b[10];
    info.bitsPerPixel = static_cast<uint16_t>((flags & 7) + 1);
    info.dpi = 0;
    info.frames = 0;
    size_t at = 13;
    if (flags & 0x80) at += ColourTableBytes(flags);
    while (true) {
        if (at >= b.size()) return HeaderAnswer::MoreData;
        const uint8_t block = b[at];
        if (block == 0x21) {  // extension: label, then sub-blocks
            at += 2;
            if (!SkipSubBlocks(b, at)) return HeaderAnswer::MoreData;
        } else if (block == 0x2C) {  // image: descriptor, local colour table, code size, data
            ++info.frames;
            if (at + 10 > b.size()) return HeaderAnswer::MoreData;
            const uint8_t localFlags = b[at + 9];
            at += 10;
            if (localFlags & 0x80) at += ColourTableBytes(localFlags);
            at += 1;
            if (!SkipSubBlocks(b, at)) return HeaderAnswer::MoreData;
        } else if (block == 0x3B) {  // trailer
            return HeaderAnswer::Read;
        } else {
            return info.frames >= 1 ? HeaderAnswer::Read : HeaderAnswer::NotThisFormat;
        }
        if (info.frames >= 2) return HeaderAnswer::Read;
    }
}

}  // namespace snap
