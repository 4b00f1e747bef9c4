#include "picture/pcxdecoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/bytes.h"
#include "picture/picturerows.h"

namespace snap {
namespace {

constexpr size_t kHeaderSize = 128;
constexpr uint32_t kDcxMagic = 0x3ADE68B1;
constexpr size_t kVgaPaletteSize = 769;  // the mark 0x0C and 256 RGB entries
constexpr uint8_t kVgaPaletteMark = 0x0C;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

struct PcxLayout {
    int width = 0;
    int height = 0;
    int bits = 0;  // per pixel in each plane
    int planes = 0;
    size_t bytesPerLine = 0;  // per plane
    bool encoded = true;
    std::array<Rgb, 256> palette;
    size_t dataEnd = 0;  // the pixel data lie in [kHeaderSize, dataEnd)
};

bool SupportedDepth(int bits, int planes) {
    if (planes == 1) return bits == 1 || bits == 2 || bits == 4 || bits == 8;
    if (bits == 1) return planes <= 4;
    return bits == 8 && (planes == 3 || planes == 4);
}

// Fills the palette an indexed picture uses: black and white for one bit in one plane, the
// 256-colour block at the end for eight bits (grey levels without one), else the header's.
void ReadPalette(std::span<const uint8_t> bytes, PcxLayout& layout) {
    layout.dataEnd = bytes.size();
    if (layout.planes == 1 && layout.bits == 8) {
        const bool present = bytes.size() >= kHeaderSize + kVgaPaletteSize &&
                             bytes[bytes.size() - kVgaPaletteSize] == kVgaPaletteMark;
        for (size_t i = 0; i < 256; ++i) {
            const uint8_t grey = static_cast<uint8_t>(i);
            layout.palette[i] = Rgb{grey, grey, grey};
        }
        if (!present) return;
        layout.dataEnd = bytes.size() - kVgaPaletteSize;
        for (size_t i = 0; i < 256; ++i) {
            const size_t at = layout.dataEnd + 1 + 3 * i;
            layout.palette[i] = Rgb{bytes[at], bytes[at + 1], bytes[at + 2]};
        }
    } else if (layout.planes == 1 && layout.bits == 1) {
        layout.palette[0] = Rgb{0, 0, 0};
        layout.palette[1] = Rgb{255, 255, 255};
    } else {
        for (size_t i = 0; i < 16; ++i) {
            layout.palette[i] = Rgb{bytes[16 + 3 * i], bytes[17 + 3 * i], bytes[18 + 3 * i]};
        }
    }
}

DecodeStatus ReadLayout(std::span<const uint8_t> bytes, const DecodeOptions& options,
                        PcxLayout& layout, DecodeResult& result) {
    if (bytes.size() < kHeaderSize) return DecodeStatus::Damaged;
    const int xMin = LoadLE<uint16_t>(bytes, 4);
    const int yMin = LoadLE<uint16_t>(bytes, 6);
    const int xMax = LoadLE<uint16_t>(bytes, 8);
    const int yMax = LoadLE<uint16_t>(bytes, 10);
    if (xMax < xMin || yMax < yMin) return DecodeStatus::Damaged;
    layout.width = xMax - xMin + 1;
    layout.height = yMax - yMin + 1;
    result.sourceWidth = layout.width;
    result.sourceHeight = layout.height;
    if (!SizeAllowed(layout.width, layout.height, options)) return DecodeStatus::TooLarge;

    layout.encoded = bytes[2] == 1;
    layout.bits = bytes[3];
    layout.planes = bytes[65];
    layout.bytesPerLine = LoadLE<uint16_t>(bytes, 66);
    if (!SupportedDepth(layout.bits, layout.planes)) return DecodeStatus::Unsupported;
    // Each plane's line must hold its pixels; any extra bytes are padding.
    const size_t needed = (static_cast<size_t>(layout.width) * layout.bits + 7) / 8;
    if (layout.bytesPerLine < needed) return DecodeStatus::Damaged;
    ReadPalette(bytes, layout);
    return DecodeStatus::Ok;
}

// The run-length coded stream: a byte with its top two bits set repeats the next byte as
// often as its low six bits say; any other byte stands for itself. A run may reach into the
// next line, so what is left of it is kept between lines.
class CPcxStream {
public:
    CPcxStream(std::span<const uint8_t> data, bool encoded) : data_(data), encoded_(encoded) {}

    // Fills line with the next bytes; false when the data end first.
    bool ReadLine(std::vector<uint8_t>& line) {
        size_t filled = 0;
        while (filled < line.size()) {
            if (runLeft_ > 0) {
                const size_t take = std::min<size_t>(runLeft_, line.size() - filled);
                std::fill_n(line.begin() + static_cast<ptrdiff_t>(filled), take, runValue_);
                filled += take;
                runLeft_ -= take;
                continue;
            }
            if (at_ >= data_.size()) return false;
            const uint8_t byte = data_[at_++];
            if (encoded_ && (byte & 0xC0) == 0xC0) {
                if (at_ >= data_.size()) return false;
                runLeft_ = byte & 0x3F;
                runValue_ = data_[at_++];
            } else {
                line[filled++] = byte;
            }
        }
        return true;
    }

private:
    std::span<const uint8_t> data_;
    bool encoded_;
    size_t at_ = 0;
    size_t runLeft_ = 0;
    uint8_t runValue_ = 0;
};

void PutRgb(uint8_t* target, Rgb colour, uint8_t alpha = 255) {
    target[0] = colour.b;
    target[1] = colour.g;
    target[2] = colour.r;
    target[3] = alpha;
}

// One decoded line (every plane one after another) into one bitmap row.
void ExpandLine(const PcxLayout& layout, const std::vector<uint8_t>& line, uint8_t* target) {
    const size_t stride = layout.bytesPerLine;
    const uint8_t* plane0 = line.data();
    for (int x = 0; x < layout.width; ++x, target += 4) {
        if (layout.bits == 8 && layout.planes >= 3) {
            const Rgb colour{plane0[x], plane0[stride + x], plane0[2 * stride + x]};
            PutRgb(target, colour, layout.planes == 4 ? plane0[3 * stride + x] : 255);
        } else if (layout.planes == 1) {
            const size_t bit = static_cast<size_t>(x) * layout.bits;
            const int shift = 8 - layout.bits - static_cast<int>(bit % 8);
            const uint32_t index = (plane0[bit / 8] >> shift) & ((1u << layout.bits) - 1);
            PutRgb(target, layout.palette[index]);
        } else {  // one bit in each of two to four planes
            uint32_t index = 0;
            for (int p = 0; p < layout.planes; ++p) {
                const uint8_t byte = plane0[p * stride + static_cast<size_t>(x) / 8];
                index |= ((byte >> (7 - x % 8)) & 1u) << p;
            }
            PutRgb(target, layout.palette[index]);
        }
    }
}

// The bytes of the first page of a DCX file, or the input itself when it is plain PCX.
std::span<const uint8_t> FirstPage(std::span<const uint8_t> bytes) {
    if (bytes.size() < 8 || LoadLE<uint32_t>(bytes, 0) != kDcxMagic) return bytes;
    const uint32_t start = LoadLE<uint32_t>(bytes, 4);
    if (start < 8 || start >= bytes.size()) return {};
    uint32_t end = bytes.size() >= 12 ? LoadLE<uint32_t>(bytes, 8) : 0;
    if (end <= start || end > bytes.size()) end = static_cast<uint32_t>(bytes.size());
    return bytes.subspan(start, end - start);
}

}  // namespace

bool LooksLikePcx(std::span<const uint8_t> b) {
    if (b.size() >= 4 && LoadLE<uint32_t>(b, 0) == kDcxMagic) return true;
    if (b.size() < 4 || b[0] != 0x0A || b[2] > 1) return false;
    const bool version = b[1] == 0 || (b[1] >= 2 && b[1] <= 5);
    return version && (b[3] == 1 || b[3] == 2 || b[3] == 4 || b[3] == 8);
}

DecodeResult DecodePcx(std::span<const uint8_t> bytes, CBitmap32& out,
                       const DecodeOptions& options) {
    out.Clear();
    DecodeResult result;
    result.format = PictureFormat::Pcx;
    if (!LooksLikePcx(bytes)) {
        result.status = DecodeStatus::NotRecognised;
        return result;
    }
    const std::span<const uint8_t> page = FirstPage(bytes);
    PcxLayout layout;
    result.status = ReadLayout(page, options, layout, result);
    if (result.status != DecodeStatus::Ok) return result;
    CPictureRows rows;
    if (!rows.Start(layout.width, layout.height, options, out)) {
        result.status = DecodeStatus::NoMemory;
        return result;
    }
    std::vector<uint8_t> line(layout.bytesPerLine * static_cast<size_t>(layout.planes));
    CPcxStream stream(page.subspan(kHeaderSize, layout.dataEnd - kHeaderSize), layout.encoded);
    for (int y = 0; y < layout.height; ++y) {
        if (!stream.ReadLine(line)) {
            out.Clear();
            result.status = DecodeStatus::Damaged;
            return result;
        }
        ExpandLine(layout, line, rows.NextRow());
        rows.AddRow();
    }
    return result;
}

}  // namespace snap
