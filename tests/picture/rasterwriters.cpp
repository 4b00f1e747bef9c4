// The picture model of the decoder tests and the BMP and PCX writers, byte by byte.

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "picture/headerfixtures.h"
#include "picture/testpictures.h"

namespace snap::test {

// Looks up each index in the palette in stored order, so the result has one colour per index, laid
// out as the indices are.
TestPicture IndexedPicture::Colours() const {
    TestPicture out{width, height, {}};
    for (uint8_t index : indices) out.pixels.push_back(palette[index]);
    return out;
}

// Each channel is derived from the coordinates with 8-bit wrap-around; at x = 2, y = 1 the colour
// is r 79, g 30, b (2 ^ 1) × 11 = 33, and alpha is 35 when withAlpha is set, else 255.
TestPicture ColourPattern(int width, int height, bool withAlpha) {
    TestPicture p{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            p.pixels.push_back(Rgba{uint8_t(x * 37 + y * 5), uint8_t(y * 23 + 7),
                                    uint8_t((x ^ y) * 11),
                                    uint8_t(withAlpha ? (x * 16 + y * 3) & 0xFF : 255)});
        }
    }
    return p;
}

// The palette entries wrap at 8 bits, and indices run in diagonal stripes, (x + 3y) % colours;
// with 16 colours, (5, 2) gets index 11, and with one colour every index is 0.
IndexedPicture IndexPattern(int width, int height, int colours) {
    IndexedPicture p{width, height, {}, {}};
    for (int i = 0; i < colours; ++i) {
        p.palette.push_back(Rgba{uint8_t(i * 53 + 1), uint8_t(255 - i * 7), uint8_t(i * 131), 255});
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.indices.push_back(uint8_t((x + 3 * y) % colours));
    return p;
}

Rgba PixelOf(const CBitmap32& bitmap, int x, int y) {
    // The bitmap stores each pixel as four bytes in the order b, g, r, a, starting at the row's
    // pointer.
    const uint8_t* p = bitmap.row(y) + 4 * size_t(x);
    return Rgba{p[2], p[1], p[0], p[3]};
}

int MaxDifference(const CBitmap32& bitmap, const TestPicture& picture, bool compareAlpha) {
    // 256 exceeds any channel difference, which is at most 255, so a size mismatch can never pass
    // as a small error.
    if (bitmap.width() != picture.width || bitmap.height() != picture.height) return 256;
    int worst = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba a = PixelOf(bitmap, x, y), b = picture.at(x, y);
            worst =
                std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            // Alpha counts only when asked, because some formats do not keep the picture's alpha.
            if (compareAlpha) worst = std::max(worst, std::abs(a.a - b.a));
        }
    }
    return worst;
}

namespace {

uint32_t HeaderSize(BmpHeader header) {
    switch (header) {
        case BmpHeader::Core12:
            return 12;
        case BmpHeader::Os2v2_64:
            return 64;
        case BmpHeader::Info40:
            return 40;
        case BmpHeader::V4_108:
            return 108;
        case BmpHeader::V5_124:
            return 124;
    }
    // Reached only for a value outside the listed enumerators; it falls back to the 40-byte header
    // size.
    return 40;
}

// File header, info header, masks after a 40-byte header, palette; then the pixel bytes.
std::vector<uint8_t> BmpFile(int width, int height, int bits, uint32_t compression,
                             const std::vector<Rgba>& palette, const std::vector<uint8_t>& pixels,
                             const BmpOptions& o) {
    // The core header has 16-bit width and height and no compression or size fields; every other
    // header starts with the 40-byte layout and is padded to its own size.
    const uint32_t headerSize = HeaderSize(o.header);
    const bool core = o.header == BmpHeader::Core12;
    CByteWriter info;
    if (core) {
        info.LE32(12).LE16(uint32_t(width)).LE16(uint32_t(height)).LE16(1).LE16(uint32_t(bits));
    } else {
        // A top-down file stores a negative height; the cast keeps its two's-complement bits.
        info.LE32(headerSize).LE32(uint32_t(width)).LE32(uint32_t(o.topDown ? -height : height));
        info.LE16(1).LE16(uint32_t(bits)).LE32(compression).LE32(uint32_t(pixels.size()));
        // Both resolutions are 2835 pixels per metre, about 72 dpi; clrUsed is passed through so
        // tests can set it, and the important-colours count is 0.
        info.LE32(2835).LE32(2835).LE32(o.clrUsed).LE32(0);
        // Headers of 52 bytes or more hold the red, green, blue and alpha masks right after the
        // first 40 bytes; masks the caller leaves out are written as 0.
        if (headerSize >= 52 && !o.masks.empty()) {
            for (size_t i = 0; i < 4; ++i) info.LE32(i < o.masks.size() ? o.masks[i] : 0);
        }
        // Pads with zeros up to the declared size; for a 108-byte header with masks, 56 bytes are
        // written and 52 are added, and the min stops the count from wrapping.
        info.Fill(headerSize - std::min<size_t>(headerSize, info.bytes.size()), 0);
    }
    CByteWriter extra;
    // With a 40-byte header, masks follow it as separate fields: three for compression 3, four for
    // compression 6.
    if (headerSize == 40 && !o.masks.empty()) {
        for (size_t i = 0; i < std::min<size_t>(o.masks.size(), compression == 6 ? 4 : 3); ++i)
            extra.LE32(o.masks[i]);
    }
    // Palette entries are stored as b, g, r, plus a zero byte except in core files, which use
    // 3-byte entries.
    for (const Rgba& c : palette) {
        extra.U8(c.b).U8(c.g).U8(c.r);
        if (!core) extra.U8(0);
    }
    // Pixels start after the 14-byte file header, the info header, the masks and the palette; a
    // 40-byte header with 16 colours gives 14 + 40 + 64 = 118.
    const uint32_t offset = uint32_t(14 + info.bytes.size() + extra.bytes.size());
    CByteWriter file;
    // The size field counts the whole file; zeroOffBits writes 0 in place of the pixel offset.
    file.Text("BM").LE32(uint32_t(offset + pixels.size())).LE32(0).LE32(o.zeroOffBits ? 0 : offset);
    file.bytes.insert(file.bytes.end(), info.bytes.begin(), info.bytes.end());
    file.bytes.insert(file.bytes.end(), extra.bytes.begin(), extra.bytes.end());
    file.bytes.insert(file.bytes.end(), pixels.begin(), pixels.end());
    return file.bytes;
}

// Stored row r (bottom-up unless top-down) is picture row y.
int PictureRow(int r, int height, bool topDown) {
    // With a height of 6, stored row 0 is picture row 5 when bottom-up.
    return topDown ? r : height - 1 - r;
}

}  // namespace

// Writes BMP run-length data: a count byte and a value byte for a run, a 0 and a count before
// absolute pixels, 0 0 at each line end and 0 1 at the end of the bitmap. Rows always go out
// bottom-up. At 4 bits, a run's value repeats the index in both nibbles, so every pixel of the run
// gets that index.
std::vector<uint8_t> RleStream(const IndexedPicture& p, int bits, bool endMark) {
    CByteWriter w;
    const auto value = [&](uint8_t index) {
        return bits == 8 ? index : uint8_t(index << 4 | index);
    };
    for (int r = 0; r < p.height; ++r) {
        const int y = PictureRow(r, p.height, false);
        const auto runAt = [&](int x) {
            int run = 1;
            while (x + run < p.width && run < 255 && p.at(x + run, y) == p.at(x, y)) ++run;
            return run;
        };
        int x = 0;
        while (x < p.width) {
            const int run = runAt(x);
            // Repeats of three or more become one count-and-value pair.
            if (run >= 3) {  // a repeated pixel
                w.U8(uint32_t(run)).U8(value(p.at(x, y)));
                x += run;
                continue;
            }
            // Literal pixels stop just before the next run of three or more, at the line end, or
            // at 20.
            int count = 1;  // literal pixels up to the next repeat, at most 20
            while (x + count < p.width && count < 20 && runAt(x + count) < 3) ++count;
            // Absolute mode needs a count of at least 3, because 0 1 and 0 2 are the end-of-bitmap
            // and position-move escapes.
            if (count < 3) {  // too short for an absolute run: runs of one
                for (int i = 0; i < count; ++i) w.U8(1).U8(value(p.at(x + i, y)));
            } else {
                w.U8(0).U8(uint32_t(count));
                std::vector<uint8_t> literal;
                for (int i = 0; i < count; ++i) {
                    const uint8_t index = p.at(x + i, y);
                    if (bits == 8) {
                        literal.push_back(index);
                    } else if (i % 2 == 0) {
                        literal.push_back(uint8_t(index << 4));
                    } else {
                        literal.back() |= index;
                    }
                }
                // Absolute data is padded to an even length; five 4-bit pixels take 3 bytes and
                // get one pad byte.
                if (literal.size() % 2) literal.push_back(0);
                w.bytes.insert(w.bytes.end(), literal.begin(), literal.end());
            }
            x += count;
        }
        w.U8(0).U8(0);
    }
    // The end-of-bitmap mark can be left out so that tests can feed a stream that lacks it.
    if (endMark) w.U8(0).U8(1);
    return w.bytes;
}

std::vector<uint8_t> BmpAroundRle(int width, int height, int bits, const std::vector<Rgba>& palette,
                                  const std::vector<uint8_t>& stream) {
    // Compression 1 is 8-bit run-length data and 2 is 4-bit; the default options are used and the
    // caller supplies the stream.
    return BmpFile(width, height, bits, bits == 8 ? 1 : 2, palette, stream, {});
}

std::vector<uint8_t> WriteIndexedBmp(const IndexedPicture& p, int bits, const BmpOptions& o) {
    if (o.rle)
        return BmpFile(p.width, p.height, bits, bits == 8 ? 1 : 2, p.palette, RleStream(p, bits),
                       o);
    // Rows are padded to 32 bits; 19 pixels at 4 bits are 76 bits, giving (76 + 31) / 32 × 4 = 12
    // bytes.
    const size_t stride = (size_t(p.width) * size_t(bits) + 31) / 32 * 4;
    std::vector<uint8_t> pixels(stride * size_t(p.height), 0);
    for (int r = 0; r < p.height; ++r) {
        const int y = PictureRow(r, p.height, o.topDown);
        for (int x = 0; x < p.width; ++x) {
            const size_t bit = size_t(x) * size_t(bits);
            // Pixels are packed from the high bit down; at 4 bits, x = 1 starts at bit 4 and is
            // shifted by 8 − 4 − 4 = 0 into the low nibble.
            pixels[stride * size_t(r) + bit / 8] |= uint8_t(p.at(x, y) << (8 - bits - bit % 8));
        }
    }
    return BmpFile(p.width, p.height, bits, 0, p.palette, pixels, o);
}

std::vector<uint8_t> WriteColourBmp(const TestPicture& p, int bits, const BmpOptions& o) {
    const size_t bytesPerPixel = size_t(bits) / 8;
    // Rows are padded to 4 bytes; 13 pixels at 24 bits are 39 bytes, stored as 40.
    const size_t stride = (size_t(p.width) * bytesPerPixel + 3) / 4 * 4;
    std::vector<uint32_t> masks = o.masks;
    if (masks.empty()) {
        // Without caller masks, 16-bit pixels use 5 bits each for red, green and blue, and 32-bit
        // pixels use 8 bits each, with no alpha.
        masks = bits == 16 ? std::vector<uint32_t>{0x7C00, 0x3E0, 0x1F, 0}
                           : std::vector<uint32_t>{0xFF0000, 0xFF00, 0xFF, 0};
    }
    std::vector<uint8_t> pixels(stride * size_t(p.height), 0);
    for (int r = 0; r < p.height; ++r) {
        const int y = PictureRow(r, p.height, o.topDown);
        uint8_t* out = pixels.data() + stride * size_t(r);
        for (int x = 0; x < p.width; ++x, out += bytesPerPixel) {
            const Rgba c = p.at(x, y);
            // 24-bit pixels are written directly as b, g, r, and no masks are used.
            if (bits == 24) {
                out[0] = c.b;
                out[1] = c.g;
                out[2] = c.r;
                continue;
            }
            uint32_t value = 0;
            const uint8_t channel[4] = {c.r, c.g, c.b, c.a};
            for (size_t i = 0; i < 4; ++i) {
                const uint32_t m = i < masks.size() ? masks[i] : 0;
                if (m == 0) continue;
                const int shift = std::countr_zero(m);
                const uint32_t top = m >> shift;
                // Each channel is scaled to its mask's width and shifted into place; mask 0x7C00
                // has shift 10 and top 31, so red 200 becomes 200 × 31 / 255 = 24, stored as 24 <<
                // 10.
                value |= (uint32_t(channel[i]) * top / 255) << shift;
            }
            // The packed value is stored little-endian in 2 or 4 bytes.
            for (size_t i = 0; i < bytesPerPixel; ++i) out[i] = uint8_t(value >> (8 * i));
        }
    }
    // Caller masks select compression 3, or 6 when there are four masks and a 40-byte header; with
    // no caller masks, compression 0 relies on the standard layouts that the default masks above
    // match.
    const uint32_t compression =
        o.masks.empty() ? 0 : (o.masks.size() == 4 && o.header == BmpHeader::Info40 ? 6 : 3);
    return BmpFile(p.width, p.height, bits, compression, {}, pixels, o);
}

// ---- PCX ----

namespace {

// PCX run-length data: a byte of 0xC0 or above is a count in its low six bits (at most 63),
// followed by the value to repeat. A single byte below 0xC0 is written as it is, but one at 0xC0
// or above needs a count of 1 so it is not read as a count. For example, 05 05 05 C8 becomes C3 05
// C1 C8.
void PcxEncode(const std::vector<uint8_t>& raw, bool encoded, CByteWriter& w) {
    if (!encoded) {
        w.bytes.insert(w.bytes.end(), raw.begin(), raw.end());
        return;
    }
    for (size_t i = 0; i < raw.size();) {
        size_t run = 1;
        while (i + run < raw.size() && run < 63 && raw[i + run] == raw[i]) ++run;
        if (run > 1 || raw[i] >= 0xC0) w.U8(0xC0 | uint32_t(run));
        w.U8(raw[i]);
        i += run;
    }
}

std::vector<uint8_t> PcxFile(int width, int height, int bits, int planes,
                             const std::vector<Rgba>& header16,
                             const std::vector<std::vector<uint8_t>>& lines,
                             const std::vector<Rgba>* vga, size_t bytesPerLine,
                             const PcxOptions& o) {
    CByteWriter w;
    // The header starts with the 0x0A marker, version 5, the encoding flag and the bits per pixel,
    // followed by the window 0, 0, width − 1, height − 1 and 72 dpi both ways.
    w.U8(0x0A).U8(5).U8(o.encoded ? 1 : 0).U8(uint32_t(bits));
    w.LE16(0).LE16(0).LE16(uint32_t(width - 1)).LE16(uint32_t(height - 1)).LE16(72).LE16(72);
    // The header's 16-colour palette takes the picture's first 16 colours as r, g, b; missing
    // entries are zero.
    for (size_t i = 0; i < 16; ++i) {
        const Rgba c = i < header16.size() ? header16[i] : Rgba{};
        w.U8(c.r).U8(c.g).U8(c.b);
    }
    // Then come a reserved zero, the plane count, the bytes per line of one plane, a palette-type
    // value of 1, and two zero words, padded with zeros to 128 bytes.
    w.U8(0).U8(uint32_t(planes)).LE16(uint32_t(bytesPerLine)).LE16(1).LE16(0).LE16(0);
    w.Fill(128 - w.bytes.size(), 0);
    // Joining every line before encoding lets a run carry on from one line into the next;
    // otherwise each line is encoded on its own, so runs end at line breaks.
    if (o.runsAcrossLines) {
        std::vector<uint8_t> all;
        for (const auto& line : lines) all.insert(all.end(), line.begin(), line.end());
        PcxEncode(all, o.encoded, w);
    } else {
        for (const auto& line : lines) PcxEncode(line, o.encoded, w);
    }
    // The 256-colour palette follows the pixel data after a 0x0C marker byte; entries missing from
    // the palette are written as black.
    if (vga) {
        w.U8(0x0C);
        for (size_t i = 0; i < 256; ++i) {
            const Rgba c = i < vga->size() ? (*vga)[i] : Rgba{};
            w.U8(c.r).U8(c.g).U8(c.b);
        }
    }
    return w.bytes;
}

}  // namespace

std::vector<uint8_t> WriteIndexedPcx(const IndexedPicture& p, int bits, int planes,
                                     const PcxOptions& o) {
    // Each plane's line holds ceil(width × bits / 8) bytes plus any extra padding; 19 pixels at 1
    // bit take 3 bytes.
    const size_t bytesPerLine =
        (size_t(p.width) * size_t(bits) + 7) / 8 + size_t(o.extraBytesPerLine);
    std::vector<std::vector<uint8_t>> lines;
    for (int y = 0; y < p.height; ++y) {
        std::vector<uint8_t> line(bytesPerLine * size_t(planes), 0);
        for (int x = 0; x < p.width; ++x) {
            const uint8_t index = p.at(x, y);
            if (planes == 1) {
                const size_t bit = size_t(x) * size_t(bits);
                line[bit / 8] |= uint8_t(index << (8 - bits - bit % 8));
            } else {
                // With several planes, plane p holds bit p of each index, placed at p ×
                // bytesPerLine; index 5 sets its pixel's bit in planes 0 and 2.
                for (int plane = 0; plane < planes; ++plane) {
                    if ((index >> plane) & 1)
                        line[size_t(plane) * bytesPerLine + size_t(x) / 8] |=
                            uint8_t(0x80 >> (x % 8));
                }
            }
        }
        lines.push_back(line);
    }
    // Only 8-bit, single-plane files get the trailing 256-colour palette, and only when the option
    // asks for it.
    const bool vga = bits == 8 && planes == 1 && o.vgaPalette;
    return PcxFile(p.width, p.height, bits, planes, p.palette, lines, vga ? &p.palette : nullptr,
                   bytesPerLine, o);
}

std::vector<uint8_t> WriteColourPcx(const TestPicture& p, int planes, const PcxOptions& o) {
    // Each plane holds one byte per pixel for one channel, in the order r, g, b and then a; the
    // depth is always 8 and no palette is written.
    const size_t bytesPerLine = size_t(p.width) + size_t(o.extraBytesPerLine);
    std::vector<std::vector<uint8_t>> lines;
    for (int y = 0; y < p.height; ++y) {
        std::vector<uint8_t> line(bytesPerLine * size_t(planes), 0);
        for (int x = 0; x < p.width; ++x) {
            const Rgba c = p.at(x, y);
            const uint8_t channel[4] = {c.r, c.g, c.b, c.a};
            for (int plane = 0; plane < planes; ++plane)
                line[size_t(plane) * bytesPerLine + size_t(x)] = channel[plane];
        }
        lines.push_back(line);
    }
    return PcxFile(p.width, p.height, 8, planes, {}, lines, nullptr, bytesPerLine, o);
}

}  // namespace snap::test
