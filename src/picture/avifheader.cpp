// The AVIF header reader: the file-type box names the brand; the size and the colour depth
// are properties of the primary item, found in the metadata box (its "ispe" and "pixi"
// properties, tied to the item by the property associations).

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "picture/headerreaders.h"

namespace snap {
namespace {

constexpr size_t kBoxHeader = 8;  // size and type
// Properties past this many are not looked at; a picture names a handful.
constexpr size_t kMaxProperties = 64;

uint32_t LoadBE32(std::span<const uint8_t> b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

uint16_t LoadBE16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

bool HasTag(std::span<const uint8_t> b, size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

// One box: where it starts, where its content starts and where it ends (possibly past the
// inspected bytes).
struct Box {
    size_t start = 0;
    size_t content = 0;
    uint64_t end = 0;
};

// Reads the box header at `at`, whose parent ends at limit. MoreData when the header lies
// past the bytes; Corrupt when the box is shorter than its header or overruns its parent.
HeaderAnswer ReadBox(std::span<const uint8_t> b, size_t at, uint64_t limit, Box& box) {
    if (at > b.size() || b.size() - at < kBoxHeader) return HeaderAnswer::MoreData;
    box.start = at;
    uint64_t size = LoadBE32(b, at);
    box.content = at + kBoxHeader;
    if (size == 1) {  // a 64-bit size follows the type
        if (b.size() - at < 16) return HeaderAnswer::MoreData;
        size = uint64_t{LoadBE32(b, at + 8)} << 32 | LoadBE32(b, at + 12);
        box.content = at + 16;
    } else if (size == 0) {  // up to the end of the parent
        size = limit - at;
    }
    if (size < box.content - at || size > limit - at) return HeaderAnswer::Corrupt;
    box.end = at + size;
    return HeaderAnswer::Read;
}

// What the metadata box tells about the primary item.
struct Primary {
    uint32_t itemId = 0;
    bool named = false;  // a primary item box was read
    size_t propertyCount = 0;
    Box properties[kMaxProperties] = {};   // the first properties, within the inspected bytes
    bool associated[kMaxProperties] = {};  // tied to the primary item
    bool associationsRead = false;
};

// The property associations: for each item its count of (index) entries, 7-bit indexes or
// 15-bit ones when flag bit 0 is set, the top bit marking an essential property.
HeaderAnswer ReadAssociations(std::span<const uint8_t> b, const Box& box, Primary& primary) {
    if (box.end > b.size()) return HeaderAnswer::MoreData;
    if (box.content + 8 > box.end) return HeaderAnswer::Corrupt;
    const uint8_t version = b[box.content];
    const bool wideIndex = (b[box.content + 3] & 1) != 0;
    const uint32_t entries = LoadBE32(b, box.content + 4);
    size_t at = box.content + 8;
    for (uint32_t e = 0; e < entries; ++e) {
        const size_t idBytes = version < 1 ? 2 : 4;
        if (at + idBytes + 1 > box.end) return HeaderAnswer::Corrupt;
        const uint32_t item = version < 1 ? LoadBE16(b, at) : LoadBE32(b, at);
        const uint8_t count = b[at + idBytes];
        at += idBytes + 1;
        const size_t indexBytes = wideIndex ? 2 : 1;
        if (at + size_t{count} * indexBytes > box.end) return HeaderAnswer::Corrupt;
        for (uint8_t i = 0; i < count; ++i, at += indexBytes) {
            const uint32_t index = wideIndex ? LoadBE16(b, at) & 0x7FFFu : b[at] & 0x7Fu;
            if (item == primary.itemId && index >= 1 && index <= kMaxProperties) {
                primary.associated[index - 1] = true;
            }
        }
    }
    primary.associationsRead = true;
    return HeaderAnswer::Read;
}

// Walks the children of a box between from and its end; calls visit(child) for each.
template <typename Visit>
HeaderAnswer WalkChildren(std::span<const uint8_t> b, size_t from, uint64_t end, Visit visit) {
    size_t at = from;
    while (at < end) {
        Box child;
        if (const HeaderAnswer answer = ReadBox(b, at, end, child); answer != HeaderAnswer::Read) {
            return answer;
        }
        if (const HeaderAnswer answer = visit(child); answer != HeaderAnswer::Read) return answer;
        at = static_cast<size_t>(child.end);
    }
    return HeaderAnswer::Read;
}

HeaderAnswer ReadItemProperties(std::span<const uint8_t> b, const Box& iprp, Primary& primary) {
    return WalkChildren(b, iprp.content, iprp.end, [&](const Box& child) {
        if (HasTag(b, child.start + 4, "ipco")) {
            if (child.end > b.size()) return HeaderAnswer::MoreData;
            return WalkChildren(b, child.content, child.end, [&](const Box& property) {
                if (primary.propertyCount < kMaxProperties) {
                    primary.properties[primary.propertyCount++] = property;
                }
                return HeaderAnswer::Read;
            });
        }
        if (HasTag(b, child.start + 4, "ipma")) return ReadAssociations(b, child, primary);
        return HeaderAnswer::Read;
    });
}

HeaderAnswer ReadMeta(std::span<const uint8_t> b, const Box& meta, Primary& primary) {
    return WalkChildren(b, meta.content + 4, meta.end, [&](const Box& child) {
        if (HasTag(b, child.start + 4, "pitm")) {
            if (child.end > b.size()) return HeaderAnswer::MoreData;
            if (child.content + 6 > child.end) return HeaderAnswer::Corrupt;
            const bool wide = b[child.content] != 0;
            if (wide && child.content + 8 > child.end) return HeaderAnswer::Corrupt;
            primary.itemId = wide ? LoadBE32(b, child.content + 4) : LoadBE16(b, child.content + 4);
            primary.named = true;
        } else if (HasTag(b, child.start + 4, "iprp")) {
            return ReadItemProperties(b, child, primary);
        }
        return HeaderAnswer::Read;
    });
}

// True for the property that marks an auxiliary picture as an alpha plane: its type text.
bool IsAlphaProperty(std::span<const uint8_t> b, const Box& property) {
    static constexpr std::string_view kAlphaTypes[] = {
        "urn:mpeg:mpegB:cicp:systems:auxiliary:alpha", "urn:mpeg:hevc:2015:auxid:1"};
    if (!HasTag(b, property.start + 4, "auxC")) return false;
    const size_t text = property.content + 4;  // after version and flags
    for (const std::string_view type : kAlphaTypes) {
        if (text + type.size() <= property.end &&
            std::memcmp(b.data() + text, type.data(), type.size()) == 0) {
            return true;
        }
    }
    return false;
}

// Size and depth from the primary item's properties (every property when the file does not
// say which item is primary); an alpha plane anywhere in the file adds a channel of the colour
// channels' depth. A picture without a size property is corrupt.
HeaderAnswer TakeProperties(std::span<const uint8_t> b, const Primary& primary,
                            ImageHeaderInfo& info) {
    const bool all = !primary.named || !primary.associationsRead;
    bool sized = false;
    bool alpha = false;
    uint32_t channelBits = 8;
    for (size_t i = 0; i < primary.propertyCount; ++i) {
        const Box& property = primary.properties[i];
        alpha = alpha || IsAlphaProperty(b, property);
        if (!all && !primary.associated[i]) continue;
        const size_t data = property.content + 4;  // after version and flags
        const uint64_t length = property.end > data ? property.end - data : 0;
        if (HasTag(b, property.start + 4, "ispe") && !sized && length >= 8) {
            info.width = LoadBE32(b, data);
            info.height = LoadBE32(b, data + 4);
            sized = true;
        } else if (HasTag(b, property.start + 4, "pixi") && info.bitsPerPixel == 0 && length >= 1) {
            const size_t channels = b[data];
            if (length < 1 + channels) continue;
            uint32_t bits = 0;
            for (size_t c = 0; c < channels; ++c) bits += b[data + 1 + c];
            if (channels > 0) channelBits = b[data + 1];
            info.bitsPerPixel = static_cast<uint16_t>(std::min<uint32_t>(bits, 0xFFFF));
        }
    }
    if (!sized) return HeaderAnswer::Corrupt;
    if (info.bitsPerPixel == 0) info.bitsPerPixel = 24;  // no depth property: 8 bits of colour
    if (alpha) info.bitsPerPixel = static_cast<uint16_t>(info.bitsPerPixel + channelBits);
    return HeaderAnswer::Read;
}

}  // namespace

bool IsAvifForm(std::span<const uint8_t> b) {
    if (b.size() < 16 || !HasTag(b, 4, "ftyp")) return false;
    const uint32_t size = LoadBE32(b, 0);
    if (size < 16) return false;
    const size_t end = std::min<size_t>(size, b.size());
    for (size_t at = 8; at + 4 <= end; at += at == 8 ? 8 : 4) {  // minor version skipped
        if (HasTag(b, at, "avif") || HasTag(b, at, "avis")) return true;
    }
    return false;
}

HeaderAnswer ReadAvifHeader(std::span<const uint8_t> b, ImageHeaderInfo& info) {
    if (b.size() < 16) return HeaderAnswer::MoreData;
    if (!IsAvifForm(b)) return HeaderAnswer::NotThisFormat;
    info.frames = HasTag(b, 8, "avis") ? 2 : 1;  // a sequence: two or more, as for GIF
    info.dpi = 0;
    Primary primary;
    bool metaRead = false;
    const HeaderAnswer answer =
        WalkChildren(b, 0, std::numeric_limits<uint64_t>::max(), [&](const Box& box) {
            if (!HasTag(b, box.start + 4, "meta")) return HeaderAnswer::Read;
            if (box.content + 4 > box.end) return HeaderAnswer::Corrupt;
            const HeaderAnswer meta = ReadMeta(b, box, primary);
            metaRead = meta == HeaderAnswer::Read;
            // The walk ends at the first metadata box, read or not.
            return meta == HeaderAnswer::Read ? HeaderAnswer::NotThisFormat : meta;
        });
    if (metaRead) return TakeProperties(b, primary, info);
    return answer == HeaderAnswer::Read ? HeaderAnswer::MoreData : answer;
}

}  // namespace snap
