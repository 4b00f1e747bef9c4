// The WebP header reader: the RIFF header and the first chunk, which is a lossy (VP8), a
// lossless (VP8L) or an extended (VP8X) one and carries the picture's size.

#include <cstring>

#include "common/bytes.h"
#include "picture/headerreaders.h"

namespace snap {
namespace {

constexpr size_t kFirstChunk = 12;     // after "RIFF", the RIFF size and "WEBP"
constexpr size_t kChunkData = 20;      // the first chunk's data, after its type and size
constexpr size_t kLossyBytes = 10;     // frame tag, start code, width and height
constexpr size_t kLosslessBytes = 5;   // signature byte and the packed sizes
constexpr size_t kExtendedBytes = 10;  // flags, reserved bytes, canvas width and height

constexpr uint8_t kExtendedAlpha = 0x10;
constexpr uint8_t kExtendedAnimation = 0x02;

bool HasTag(std::span<const uint8_t> b, size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

uint32_t LoadLE24(std::span<const uint8_t> b, size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16;
}

void SetDepth(ImageHeaderInfo& info, bool alpha) {
    info.bitsPerPixel = alpha ? 32 : 24;
}

// A key frame: its tag says so (bit 0 clear), then the start code 9D 01 2A and two 14-bit
// sizes whose top two bits are an upscaling hint.
HeaderAnswer ReadLossy(std::span<const uint8_t> data, ImageHeaderInfo& info) {
    if ((data[0] & 1) != 0) return HeaderAnswer::Corrupt;  // a picture starts with a key frame
    if (data[3] != 0x9D || data[4] != 0x01 || data[5] != 0x2A) return HeaderAnswer::Corrupt;
    info.width = LoadLE<uint16_t>(data, 6) & 0x3FFF;
    info.height = LoadLE<uint16_t>(data, 8) & 0x3FFF;
    SetDepth(info, false);
    return HeaderAnswer::Read;
}

// The signature byte 2F, then 14 bits of width - 1, 14 bits of height - 1, the alpha bit and
// a 3-bit version that is always 0.
HeaderAnswer ReadLossless(std::span<const uint8_t> data, ImageHeaderInfo& info) {
    if (data[0] != 0x2F) return HeaderAnswer::Corrupt;
    const uint32_t packed = LoadLE<uint32_t>(data, 1);
    if ((packed >> 29) != 0) return HeaderAnswer::Corrupt;
    info.width = (packed & 0x3FFF) + 1;
    info.height = ((packed >> 14) & 0x3FFF) + 1;
    SetDepth(info, (packed >> 28 & 1) != 0);
    return HeaderAnswer::Read;
}

// The flags byte, three reserved bytes, then 24 bits each of canvas width - 1 and height - 1.
HeaderAnswer ReadExtended(std::span<const uint8_t> data, ImageHeaderInfo& info) {
    const uint8_t flags = data[0];
    info.width = LoadLE24(data, 4) + 1;
    info.height = LoadLE24(data, 7) + 1;
    SetDepth(info, (flags & kExtendedAlpha) != 0);
    if ((flags & kExtendedAnimation) != 0) info.frames = 2;  // two or more, as for GIF
    return HeaderAnswer::Read;
}

}  // namespace

bool IsWebpForm(std::span<const uint8_t> b) {
    return b.size() >= kFirstChunk && HasTag(b, 0, "RIFF") && HasTag(b, 8, "WEBP");
}

HeaderAnswer ReadWebpHeader(std::span<const uint8_t> b, ImageHeaderInfo& info) {
    if (b.size() < kFirstChunk) return HeaderAnswer::MoreData;
    if (!IsWebpForm(b)) return HeaderAnswer::NotThisFormat;
    info.frames = 1;
    info.dpi = 0;
    if (b.size() < kChunkData) return HeaderAnswer::MoreData;
    const uint32_t chunkSize = LoadLE<uint32_t>(b, kFirstChunk + 4);
    const std::span<const uint8_t> data = b.subspan(kChunkData);

    struct Kind {
        const char* tag;
        size_t needed;
        HeaderAnswer (*read)(std::span<const uint8_t>, ImageHeaderInfo&);
    };
    static constexpr Kind kKinds[] = {{"VP8 ", kLossyBytes, ReadLossy},
                                      {"VP8L", kLosslessBytes, ReadLossless},
                                      {"VP8X", kExtendedBytes, ReadExtended}};
    for (const Kind& kind : kKinds) {
        if (!HasTag(b, kFirstChunk, kind.tag)) continue;
        if (chunkSize < kind.needed) return HeaderAnswer::Corrupt;
        if (data.size() < kind.needed) return HeaderAnswer::MoreData;
        return kind.read(data, info);
    }
    return HeaderAnswer::Corrupt;  // a WebP must begin with one of the three
}

}  // namespace snap
