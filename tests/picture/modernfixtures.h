#pragma once

// WebP and AVIF headers written byte by byte: the RIFF header and first chunk of a WebP, and
// the boxes of an AVIF up to its metadata, with the fields that matter as parameters.

#include <cstdint>
#include <string_view>
#include <vector>

#include "headerfixtures.h"

namespace snap::test {

// The RIFF header and a first chunk of the given type and data.
inline std::vector<uint8_t> MakeWebpChunk(std::string_view tag, const std::vector<uint8_t>& data) {
    CByteWriter w;
    w.Text("RIFF").LE32(static_cast<uint32_t>(4 + 8 + data.size())).Text("WEBP");
    w.Text(tag).LE32(static_cast<uint32_t>(data.size()));
    w.bytes.insert(w.bytes.end(), data.begin(), data.end());
    return w.bytes;
}

// A lossy picture: a key frame's tag, start code and sizes (the top two bits are the scale).
inline std::vector<uint8_t> MakeWebpLossy(uint16_t width, uint16_t height, uint8_t scale = 0) {
    CByteWriter w;
    w.U8(0x10).U8(0x02).U8(0x00).U8(0x9D).U8(0x01).U8(0x2A);
    w.LE16(width | scale << 14).LE16(height | scale << 14).Fill(6, 0);
    return MakeWebpChunk("VP8 ", w.bytes);
}

// A lossless picture: signature 2F, 14 bits each of width - 1 and height - 1, the alpha bit.
inline std::vector<uint8_t> MakeWebpLossless(uint32_t width, uint32_t height, bool alpha,
                                             uint8_t version = 0) {
    CByteWriter w;
    w.U8(0x2F).LE32((width - 1) | (height - 1) << 14 | uint32_t{alpha} << 28 |
                    uint32_t{version} << 29);
    w.Fill(3, 0);
    return MakeWebpChunk("VP8L", w.bytes);
}

// An extended picture: flags (alpha 0x10, animation 0x02) and the 24-bit canvas size - 1.
inline std::vector<uint8_t> MakeWebpExtended(uint32_t width, uint32_t height, uint8_t flags) {
    CByteWriter w;
    w.U8(flags).Fill(3, 0);
    w.U8(width - 1).U8((width - 1) >> 8).U8((width - 1) >> 16);
    w.U8(height - 1).U8((height - 1) >> 8).U8((height - 1) >> 16);
    return MakeWebpChunk("VP8X", w.bytes);
}

// A box of the given type around content; fullBox puts version 0 and flags before it.
inline std::vector<uint8_t> IsoBox(std::string_view type, const std::vector<uint8_t>& content,
                                   bool fullBox = false, uint32_t flags = 0) {
    CByteWriter w;
    w.BE32(static_cast<uint32_t>(8 + (fullBox ? 4 : 0) + content.size())).Text(type);
    if (fullBox) w.BE32(flags);
    w.bytes.insert(w.bytes.end(), content.begin(), content.end());
    return w.bytes;
}

inline std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct AvifShape {
    uint32_t width = 640;
    uint32_t height = 480;
    std::string_view majorBrand = "avif";
    std::string_view compatibleBrand = "mif1";
    std::vector<uint8_t> channelBits = {8, 8, 8};  // empty: no depth property
    // Another item's size property (an alpha plane's, 8 x 8) listed before the primary's.
    bool otherItemFirst = false;
    bool associations = true;  // the property associations box
    bool alphaPlane = false;   // an alpha plane's type property (of another item)
    size_t dataBefore = 0;     // bytes of a media data box put before the metadata box
};

// File type, metadata (handler, primary item 1, properties and their associations) and a
// small media data box.
inline std::vector<uint8_t> MakeAvif(const AvifShape& s) {
    CByteWriter ftyp;
    ftyp.Text(s.majorBrand).BE32(0).Text(s.compatibleBrand).Text("miaf");
    CByteWriter handler;
    handler.BE32(0).Text("pict").Fill(12, 0).U8(0);
    CByteWriter primary;
    primary.BE16(1);

    std::vector<std::vector<uint8_t>> properties;
    if (s.otherItemFirst)
        properties.push_back(IsoBox("ispe", CByteWriter().BE32(8).BE32(8).bytes, true));
    const uint8_t sizeIndex = static_cast<uint8_t>(properties.size() + 1);
    properties.push_back(IsoBox("ispe", CByteWriter().BE32(s.width).BE32(s.height).bytes, true));
    CByteWriter depth;
    depth.U8(static_cast<uint8_t>(s.channelBits.size()));
    for (uint8_t bits : s.channelBits) depth.U8(bits);
    if (!s.channelBits.empty()) properties.push_back(IsoBox("pixi", depth.bytes, true));
    if (s.alphaPlane) {
        const std::string_view urn("urn:mpeg:mpegB:cicp:systems:auxiliary:alpha\0", 44);
        properties.push_back(IsoBox("auxC", CByteWriter().Text(urn).bytes, true));
    }
    std::vector<uint8_t> ipco;
    for (const auto& p : properties) ipco.insert(ipco.end(), p.begin(), p.end());

    CByteWriter assoc;  // item 1: its size and depth; item 2: the other size
    assoc.BE32(s.otherItemFirst ? 2 : 1);
    assoc.BE16(1).U8(s.channelBits.empty() ? 1 : 2).U8(0x80 | sizeIndex);
    if (!s.channelBits.empty()) assoc.U8(sizeIndex + 1);
    if (s.otherItemFirst) assoc.BE16(2).U8(1).U8(1);
    std::vector<uint8_t> iprp = IsoBox("ipco", ipco);
    if (s.associations) iprp = Joined({iprp, IsoBox("ipma", assoc.bytes, true)});

    const auto meta = IsoBox("meta",
                             Joined({IsoBox("hdlr", handler.bytes, true),
                                     IsoBox("pitm", primary.bytes, true), IsoBox("iprp", iprp)}),
                             true);
    const auto data = IsoBox("mdat", std::vector<uint8_t>(16 + s.dataBefore, 0x5A));
    return s.dataBefore > 0 ? Joined({IsoBox("ftyp", ftyp.bytes), data, meta})
                            : Joined({IsoBox("ftyp", ftyp.bytes), meta, data});
}

}  // namespace snap::test
