#include "picture/bmpcodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <new>
#include <vector>

#include "common/bytes.h"
#include "picture/picturerows.h"

namespace snap {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;  // OS/2 1.x
constexpr uint32_t kInfoHeaderSize = 40;  // Windows 3
constexpr uint32_t kLargestHeader = 124;  // Windows 5

enum Compression : uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,  // on OS/2 2.x: Huffman 1D, not read
    kAlphaBitFields = 6,
};

// One colour channel of a pixel of 16 or 32 bits: where it lies and how wide it is.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t maximum = 0;  // the mask shifted down; 0 when the channel is absent

    explicit Channel(uint32_t m = 0) : mask(m) {
        if (mask == 0) return;
        shift = std::countr_zero(mask);
        maximum = mask >> shift;
    }
    // The channel's value of pixel scaled to 0..255; absentValue when the mask is empty.
    [[nodiscard]] uint8_t Get(uint32_t pixel, uint8_t absentValue) const {
        if (maximum == 0) return absentValue;
        const uint64_t value = (pixel & mask) >> shift;
        return static_cast<uint8_t>((value * 255 + maximum / 2) / maximum);
    }
};

struct Colour {
    uint8_t b = 0, g = 0, r = 0, a = 255;
};

// Everything the headers say, checked against the file's length.
struct BmpLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = kRgb;
    std::array<Channel, 4> channels;  // red, green, blue, alpha
    std::vector<Colour> palette;
    size_t pixelOffset = 0;
};

// A header field; fields that lie beyond a short OS/2 2.x header read as zero.
template <typename T>
T Field(std::span<const uint8_t> bytes, uint32_t headerSize, size_t at) {
    if (at + sizeof(T) > kFileHeaderSize + headerSize) return T{0};
    return LoadLE<T>(bytes, at);
}

// Reads the palette of a picture of at most 8 bits. Entries that the file announces but does
// not hold are left out; indices that reach them read as black.
void ReadPalette(std::span<const uint8_t> bytes, size_t start, size_t end, size_t entrySize,
                 uint32_t announced, BmpLayout& layout) {
    const uint32_t full = 1u << layout.bitCount;
    uint32_t count = announced == 0 || announced > full ? full : announced;
    const size_t room = end > start ? (end - start) / entrySize : 0;
    if (room < count) count = static_cast<uint32_t>(room);
    layout.palette.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = start + i * entrySize;
        layout.palette[i] = Colour{bytes[at], bytes[at + 1], bytes[at + 2], 255};
    }
}

DecodeStatus ReadLayout(std::span<const uint8_t> bytes, const DecodeOptions& options,
                        BmpLayout& layout, DecodeResult& result) {
    if (bytes.size() < kFileHeaderSize + 4) return DecodeStatus::Damaged;
    const uint32_t offBits = LoadLE<uint32_t>(bytes, 10);
    const uint32_t headerSize = LoadLE<uint32_t>(bytes, 14);
    const bool core = headerSize == kCoreHeaderSize;
    const bool windows = headerSize == 40 || headerSize == 52 || headerSize == 56 ||
                         headerSize == 108 || headerSize == kLargestHeader;
    const bool os2v2 = !windows && headerSize >= 16 && headerSize <= 64;
    if (!core && !windows && !os2v2) return DecodeStatus::Unsupported;
    if (bytes.size() < kFileHeaderSize + headerSize) return DecodeStatus::Damaged;

    int64_t width = 0, height = 0;
    uint32_t clrUsed = 0;
    if (core) {
        width = LoadLE<uint16_t>(bytes, 18);
        height = LoadLE<uint16_t>(bytes, 20);
        layout.bitCount = LoadLE<uint16_t>(bytes, 24);
    } else {
        width = LoadLE<int32_t>(bytes, 18);
        height = LoadLE<int32_t>(bytes, 22);
        layout.bitCount = Field<uint16_t>(bytes, headerSize, 28);
        layout.compression = Field<uint32_t>(bytes, headerSize, 30);
        clrUsed = Field<uint32_t>(bytes, headerSize, 46);
    }
    layout.topDown = height < 0;
    height = height < 0 ? -height : height;
    result.sourceWidth = static_cast<int>(std::clamp<int64_t>(width, 0, INT32_MAX));
    result.sourceHeight = static_cast<int>(std::min<int64_t>(height, INT32_MAX));
    if (width <= 0 || height <= 0) return DecodeStatus::Damaged;
    if (!SizeAllowed(width, height, options)) return DecodeStatus::TooLarge;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);

    const int bits = layout.bitCount;
    const uint32_t c = layout.compression;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return DecodeStatus::Unsupported;
    if (core && bits == 16) return DecodeStatus::Unsupported;
    const bool fieldsOk =
        (c == kBitFields || c == kAlphaBitFields) && !os2v2 && (bits == 16 || bits == 32);
    if (!(c == kRgb || (c == kRle8 && bits == 8) || (c == kRle4 && bits == 4) || fieldsOk))
        return DecodeStatus::Unsupported;

    // Bit-field masks: inside the larger Windows headers, or right after a 40-byte one.
    size_t paletteStart = kFileHeaderSize + headerSize;
    std::array<uint32_t, 4> masks = {0, 0, 0, 0};
    if (c == kBitFields || c == kAlphaBitFields) {
        if (headerSize >= 52) {
            for (size_t i = 0; i < 3; ++i) masks[i] = LoadLE<uint32_t>(bytes, 54 + 4 * i);
            if (headerSize >= 56) masks[3] = LoadLE<uint32_t>(bytes, 66);
        } else {
            const size_t count = c == kAlphaBitFields ? 4 : 3;
            if (bytes.size() < paletteStart + 4 * count) return DecodeStatus::Damaged;
            for (size_t i = 0; i < count; ++i)
                masks[i] = LoadLE<uint32_t>(bytes, paletteStart + 4 * i);
            paletteStart += 4 * count;
        }
    } else if (bits == 16) {
        masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (bits == 32) {
        masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    }
    for (size_t i = 0; i < 4; ++i) layout.channels[i] = Channel(masks[i]);

    // The pixels start where the file header says, unless that points into the headers
    // (some writers leave it 0); then they follow the palette.
    const size_t entrySize = core ? 3 : 4;
    const bool offsetSound = offBits >= paletteStart;
    if (bits <= 8) {
        const size_t paletteEnd =
            offsetSound ? std::min<size_t>(offBits, bytes.size()) : bytes.size();
        ReadPalette(bytes, paletteStart, paletteEnd, entrySize, core ? 0 : clrUsed, layout);
    }
    layout.pixelOffset = offsetSound ? offBits : paletteStart + layout.palette.size() * entrySize;
    if (layout.pixelOffset >= bytes.size()) return DecodeStatus::Damaged;
    return DecodeStatus::Ok;
}

Colour PaletteColour(const BmpLayout& layout, uint32_t index) {
    return index < layout.palette.size() ? layout.palette[index] : Colour{0, 0, 0, 255};
}

void Put(uint8_t* target, Colour colour) {
    target[0] = colour.b;
    target[1] = colour.g;
    target[2] = colour.r;
    target[3] = colour.a;
}

// One stored row of an uncompressed picture into one bitmap row.
void ExpandRow(const BmpLayout& layout, const uint8_t* source, uint8_t* target) {
    const int w = layout.width;
    switch (layout.bitCount) {
        case 1:
        case 4:
        case 8: {
            const int bits = layout.bitCount;
            const uint32_t mask = (1u << bits) - 1;
            for (int x = 0; x < w; ++x, target += 4) {
                const size_t bit = static_cast<size_t>(x) * bits;
                const uint32_t index = (source[bit / 8] >> (8 - bits - bit % 8)) & mask;
                Put(target, PaletteColour(layout, index));
            }
            break;
        }
        case 24:
            for (int x = 0; x < w; ++x, source += 3, target += 4) {
                Put(target, Colour{source[0], source[1], source[2], 255});
            }
            break;
        default: {  // 16 or 32 bits through the channel masks
            const auto& ch = layout.channels;
            const bool wide = layout.bitCount == 32;
            for (int x = 0; x < w; ++x, target += 4) {
                uint32_t pixel = source[0] | uint32_t{source[1]} << 8;
                if (wide) pixel |= uint32_t{source[2]} << 16 | uint32_t{source[3]} << 24;
                source += wide ? 4 : 2;
                Put(target, Colour{ch[2].Get(pixel, 0), ch[1].Get(pixel, 0), ch[0].Get(pixel, 0),
                                   ch[3].Get(pixel, 255)});
            }
            break;
        }
    }
}

// The rows are handed on in picture order whichever way the file stores them: the bytes are
// in memory, so the stored row of each picture row is read where it lies.
DecodeStatus DecodeUncompressed(std::span<const uint8_t> bytes, const BmpLayout& layout,
                                const DecodeOptions& options, CBitmap32& out) {
    const uint64_t rowBits = static_cast<uint64_t>(layout.width) * layout.bitCount;
    const uint64_t stride = (rowBits + 31) / 32 * 4;
    // The last row may lack its padding.
    const uint64_t needed = stride * (layout.height - 1) + (rowBits + 7) / 8;
    if (bytes.size() - layout.pixelOffset < needed) return DecodeStatus::Damaged;
    CPictureRows rows;
    if (!rows.Start(layout.width, layout.height, options, out)) return DecodeStatus::NoMemory;
    for (int y = 0; y < layout.height; ++y) {
        const int stored = layout.topDown ? y : layout.height - 1 - y;
        ExpandRow(layout, bytes.data() + layout.pixelOffset + stride * stored, rows.NextRow());
        rows.AddRow();
    }
    return DecodeStatus::Ok;
}

// Where the RLE stream stands: the offset of the next code, and the stored row and column of
// the pixel it paints next.
struct RleState {
    size_t at = SIZE_MAX;  // SIZE_MAX: a stored row the stream never enters
    int x = 0;
    int row = 0;
};

// The RLE8 and RLE4 pixel stream. Runs and deltas that reach past the right edge are cut
// there; anything after the last row is ignored. Data that end before the last row is done,
// without the end-of-picture mark, make the picture damaged. Rows only move on (to the next
// line or down by a delta), so each stored row's codes lie together in the stream: one pass
// notes where they begin, and each row is then painted by itself, in whatever order the
// picture's rows are wanted.
class CRleReader {
public:
    CRleReader(std::span<const uint8_t> bytes, const BmpLayout& layout)
        : bytes_(bytes), layout_(layout) {}

    // Walks the whole stream without painting and notes where each stored row begins.
    DecodeStatus Index() {
        try {
            starts_.assign(static_cast<size_t>(layout_.height), RleState{});
        } catch (const std::bad_alloc&) {
            return DecodeStatus::NoMemory;
        }
        RleState state{layout_.pixelOffset, 0, 0};
        starts_[0] = state;
        while (state.row < layout_.height) {
            const int row = state.row;
            const Step step = Advance(state, nullptr);
            if (step == Step::Damaged) return DecodeStatus::Damaged;
            if (step == Step::End) break;
            if (state.row != row && state.row < layout_.height)
                starts_[static_cast<size_t>(state.row)] = state;
        }
        return DecodeStatus::Ok;
    }

    // Paints stored row `row` (after Index said Ok) into target, layout.width pixels; pixels
    // the stream does not paint are transparent black.
    void PaintRow(int row, uint8_t* target) const {
        std::fill_n(target, 4 * static_cast<size_t>(layout_.width), uint8_t{0});
        RleState state = starts_[static_cast<size_t>(row)];
        if (state.at == SIZE_MAX) return;
        while (state.row == row && Advance(state, target) == Step::Next) {
        }
    }

private:
    enum class Step : uint8_t { Next, End, Damaged };

    // Carries out the code at state.at; its pixels go into target (the pixels of state.row)
    // unless target is null.
    Step Advance(RleState& state, uint8_t* target) const {
        const bool four = layout_.compression == kRle4;
        if (state.at + 2 > bytes_.size()) return Step::Damaged;
        const uint8_t count = bytes_[state.at];
        const uint8_t value = bytes_[state.at + 1];
        state.at += 2;
        if (count > 0) {
            for (int i = 0; i < count && state.x < layout_.width; ++i)
                Paint(state, target, four ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
        } else if (value == 0) {  // end of line
            state.x = 0;
            ++state.row;
        } else if (value == 1) {  // end of picture
            return Step::End;
        } else if (value == 2) {  // move right and up
            if (state.at + 2 > bytes_.size()) return Step::Damaged;
            state.x = std::min(state.x + bytes_[state.at], layout_.width);
            state.row += bytes_[state.at + 1];
            state.at += 2;
        } else if (!Absolute(state, target, value, four)) {
            return Step::Damaged;
        }
        return Step::Next;
    }

    // A run of count literal pixels, padded to a whole number of 16-bit words.
    bool Absolute(RleState& state, uint8_t* target, int count, bool four) const {
        const size_t length = four ? (static_cast<size_t>(count) + 1) / 2 : count;
        if (state.at + length > bytes_.size()) return false;
        for (int i = 0; i < count && state.x < layout_.width; ++i) {
            const uint8_t byte = bytes_[state.at + (four ? i / 2 : i)];
            Paint(state, target, four ? (i % 2 == 0 ? byte >> 4 : byte & 15) : byte);
        }
        state.at += length + length % 2;
        return true;
    }

    void Paint(RleState& state, uint8_t* target, uint32_t index) const {
        if (target) Put(target + 4 * static_cast<size_t>(state.x), PaletteColour(layout_, index));
        ++state.x;
    }

    std::span<const uint8_t> bytes_;
    const BmpLayout& layout_;
    std::vector<RleState> starts_;  // one a stored row
};

DecodeStatus DecodeRle(std::span<const uint8_t> bytes, const BmpLayout& layout,
                       const DecodeOptions& options, CBitmap32& out) {
    CRleReader reader(bytes, layout);
    const DecodeStatus status = reader.Index();
    if (status != DecodeStatus::Ok) return status;
    CPictureRows rows;
    if (!rows.Start(layout.width, layout.height, options, out)) return DecodeStatus::NoMemory;
    for (int y = 0; y < layout.height; ++y) {
        reader.PaintRow(layout.topDown ? y : layout.height - 1 - y, rows.NextRow());
        rows.AddRow();
    }
    return DecodeStatus::Ok;
}

}  // namespace

DecodeResult DecodeBmp(std::span<const uint8_t> bytes, CBitmap32& out,
                       const DecodeOptions& options) {
    out.Clear();
    DecodeResult result;
    result.format = PictureFormat::Bmp;
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
        result.status = DecodeStatus::NotRecognised;
        return result;
    }
    BmpLayout layout;
    result.status = ReadLayout(bytes, options, layout, result);
    if (result.status != DecodeStatus::Ok) return result;
    const bool rle = layout.compression == kRle8 || layout.compression == kRle4;
    result.status = rle ? DecodeRle(bytes, layout, options, out)
                        : DecodeUncompressed(bytes, layout, options, out);
    if (result.status != DecodeStatus::Ok) out.Clear();
    return result;
}

std::optional<std::vector<uint8_t>> EncodeBmp(const CBitmap32& bitmap) {
    if (bitmap.empty()) return std::nullopt;
    const size_t stride = (static_cast<size_t>(bitmap.width()) * 3 + 3) / 4 * 4;
    const size_t pixelBytes = stride * static_cast<size_t>(bitmap.height());
    const size_t headers = kFileHeaderSize + kInfoHeaderSize;
    if (headers + pixelBytes > UINT32_MAX) return std::nullopt;
    std::vector<uint8_t> file(headers + pixelBytes, 0);
    const std::span<uint8_t> f(file);
    f[0] = 'B';
    f[1] = 'M';
    StoreLE<uint32_t>(f, 2, static_cast<uint32_t>(file.size()));
    StoreLE<uint32_t>(f, 10, static_cast<uint32_t>(headers));
    StoreLE<uint32_t>(f, 14, kInfoHeaderSize);
    StoreLE<int32_t>(f, 18, bitmap.width());
    StoreLE<int32_t>(f, 22, bitmap.height());
    StoreLE<uint16_t>(f, 26, 1);
    StoreLE<uint16_t>(f, 28, 24);
    StoreLE<uint32_t>(f, 34, static_cast<uint32_t>(pixelBytes));
    StoreLE<int32_t>(f, 38, 2835);  // 72 dots per inch
    StoreLE<int32_t>(f, 42, 2835);
    for (int y = 0; y < bitmap.height(); ++y) {
        const uint8_t* source = bitmap.row(bitmap.height() - 1 - y);
        uint8_t* target = file.data() + headers + stride * static_cast<size_t>(y);
        for (int x = 0; x < bitmap.width(); ++x, source += 4, target += 3) {
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
        }
    }
    return file;
}

}  // namespace snap
