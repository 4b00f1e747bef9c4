#pragma once

// Small pictures written byte by byte: just enough of each format for the header inspector,
// with the fields that matter as parameters.

#include <cstdint>
#include <string_view>
#include <vector>

namespace snap::test {

class CByteWriter {
public:
    CByteWriter& U8(uint32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    CByteWriter& LE16(uint32_t v) { return U8(v).U8(v >> 8); }
    CByteWriter& LE32(uint32_t v) { return LE16(v).LE16(v >> 16); }
    CByteWriter& BE16(uint32_t v) { return U8(v >> 8).U8(v); }
    CByteWriter& BE32(uint32_t v) { return BE16(v >> 16).BE16(v); }
    CByteWriter& Text(std::string_view text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    CByteWriter& Fill(size_t count, uint8_t value) {
        bytes.insert(bytes.end(), count, value);
        return *this;
    }
    // A 16-bit value written in the given order.
    CByteWriter& U16(uint32_t v, bool little) { return little ? LE16(v) : BE16(v); }
    CByteWriter& U32(uint32_t v, bool little) { return little ? LE32(v) : BE32(v); }

    std::vector<uint8_t> bytes;
};

struct JpegShape {
    uint16_t width = 640;
    uint16_t height = 480;
    uint8_t components = 3;
    uint8_t frameMarker = 0xC0;  // baseline
    bool jfif = true;
    uint8_t densityUnit = 1;
    uint16_t density = 72;
    size_t paddingBeforeFrame = 0;  // bytes of an APP1 segment put before the frame header
};

inline std::vector<uint8_t> MakeJpeg(const JpegShape& shape) {
    CByteWriter w;
    w.U8(0xFF).U8(0xD8);
    if (shape.jfif) {
        w.U8(0xFF).U8(0xE0).BE16(16).Text(std::string_view("JFIF\0", 5)).U8(1).U8(2);
        w.U8(shape.densityUnit).BE16(shape.density).BE16(shape.density).U8(0).U8(0);
    }
    size_t padding = shape.paddingBeforeFrame;
    while (padding > 0) {  // segments hold at most 65533 data bytes
        const size_t chunk = padding < 65533 ? padding : 65533;
        w.U8(0xFF).U8(0xE1).BE16(static_cast<uint32_t>(chunk + 2)).Fill(chunk, 0x45);
        padding -= chunk;
    }
    // A quantisation table of constant steps, then the frame header.
    w.U8(0xFF).U8(0xDB).BE16(67).U8(0).Fill(64, 1);
    w.U8(0xFF).U8(shape.frameMarker).BE16(8 + 3 * shape.components).U8(8);
    w.BE16(shape.height).BE16(shape.width).U8(shape.components);
    for (uint8_t c = 1; c <= shape.components; ++c) w.U8(c).U8(0x11).U8(0);
    w.U8(0xFF).U8(0xD9);
    return w.bytes;
}

struct GifShape {
    uint16_t width = 32;
    uint16_t height = 16;
    uint8_t colourBits = 4;  // 1 to 8: size of the global colour table
    int frames = 1;
    bool trailer = true;
};

// One image: an optional control extension, the descriptor with no local table, a tiny LZW
// stream in two sub-blocks.
inline void AddGifImage(CByteWriter& w, const GifShape& shape, bool control) {
    if (control) w.U8(0x21).U8(0xF9).U8(4).U8(0).LE16(10).U8(0).U8(0);
    w.U8(0x2C).LE16(0).LE16(0).LE16(shape.width).LE16(shape.height).U8(0);
    w.U8(2).U8(2).U8(0x4C).U8(0x01).U8(1).U8(0x00).U8(0);
}

inline std::vector<uint8_t> MakeGif(const GifShape& shape) {
    CByteWriter w;
    w.Text("GIF89a").LE16(shape.width).LE16(shape.height);
    w.U8(0x80 | (shape.colourBits - 1)).U8(0).U8(0);
    for (int i = 0; i < (1 << shape.colourBits); ++i) w.U8(i).U8(i).U8(i);
    if (shape.frames > 1) {  // application extension that makes it loop
        w.U8(0x21).U8(0xFF).U8(11).Text("NETSCAPE2.0").U8(3).U8(1).LE16(0).U8(0);
    }
    for (int i = 0; i < shape.frames; ++i) AddGifImage(w, shape, shape.frames > 1);
    if (shape.trailer) w.U8(0x3B);
    return w.bytes;
}

// A bitmap with the 40-byte header and no pixels.
inline std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint16_t bitCount,
                                    int32_t pixelsPerMetre) {
    CByteWriter w;
    w.Text("BM").LE32(54).LE32(0).LE32(54);
    w.LE32(40).LE32(static_cast<uint32_t>(width)).LE32(static_cast<uint32_t>(height));
    w.LE16(1).LE16(bitCount).LE32(0).LE32(0);
    w.LE32(static_cast<uint32_t>(pixelsPerMetre)).LE32(static_cast<uint32_t>(pixelsPerMetre));
    w.LE32(0).LE32(0);
    return w.bytes;
}

// A bitmap with the 12-byte OS/2 header.
inline std::vector<uint8_t> MakeOs2Bmp(uint16_t width, uint16_t height, uint16_t planes,
                                       uint16_t bitCount) {
    CByteWriter w;
    w.Text("BM").LE32(26).LE32(0).LE32(26);
    w.LE32(12).LE16(width).LE16(height).LE16(planes).LE16(bitCount);
    return w.bytes;
}

inline uint32_t Crc32(const std::vector<uint8_t>& bytes, size_t from) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Signature and header chunk; mng gives the MNG signature instead of the PNG one.
inline std::vector<uint8_t> MakePng(uint32_t width, uint32_t height, uint8_t depth,
                                    uint8_t colourType, bool mng = false) {
    CByteWriter w;
    w.U8(mng ? 0x8A : 0x89).Text(mng ? "MNG" : "PNG").U8(0x0D).U8(0x0A).U8(0x1A).U8(0x0A);
    w.BE32(13);
    const size_t chunk = w.bytes.size();
    w.Text("IHDR").BE32(width).BE32(height).U8(depth).U8(colourType).U8(0).U8(0).U8(0);
    w.BE32(Crc32(w.bytes, chunk));
    w.BE32(0).Text("IEND").BE32(0xAE426082);
    return w.bytes;
}

// The 128-byte PCX header.
inline std::vector<uint8_t> MakePcx(uint16_t xMin, uint16_t yMin, uint16_t xMax, uint16_t yMax,
                                    uint8_t bitsPerPlane, uint8_t planes, uint16_t dpi) {
    CByteWriter w;
    w.U8(0x0A).U8(5).U8(1).U8(bitsPerPlane);
    w.LE16(xMin).LE16(yMin).LE16(xMax).LE16(yMax).LE16(dpi).LE16(dpi);
    w.Fill(48, 0).U8(0).U8(planes).LE16(xMax - xMin + 1).LE16(1);
    w.Fill(128 - w.bytes.size(), 0);
    return w.bytes;
}

struct TiffShape {
    bool little = true;
    uint32_t width = 100;
    uint32_t height = 50;
    uint16_t samples = 3;
    uint16_t bits = 8;
    bool bitsPerSampleForEachSample = true;  // else one value only
    bool resolution = true;
    uint32_t xNumerator = 300;
    uint32_t xDenominator = 1;
    uint16_t unit = 2;
};

// Header, then the data that does not fit entries, then the first directory.
inline std::vector<uint8_t> MakeTiff(const TiffShape& s) {
    const bool le = s.little;
    CByteWriter w;
    w.Text(le ? "II" : "MM").U16(42, le).U32(0, le);  // directory offset patched below
    const uint32_t bitsValues = s.bitsPerSampleForEachSample ? s.samples : 1;
    const uint32_t bitsAt = static_cast<uint32_t>(w.bytes.size());
    for (uint32_t i = 0; i < bitsValues; ++i) w.U16(s.bits, le);
    const uint32_t resolutionAt = static_cast<uint32_t>(w.bytes.size());
    w.U32(s.xNumerator, le).U32(s.xDenominator, le).U32(s.xNumerator, le).U32(s.xDenominator, le);
    const uint32_t directory = static_cast<uint32_t>(w.bytes.size());
    for (int i = 0; i < 4; ++i)
        w.bytes[4 + i] =
            static_cast<uint8_t>(le ? directory >> (8 * i) : directory >> (24 - 8 * i));

    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    std::vector<Entry> entries = {
        {256, 4, 1, s.width},
        {257, static_cast<uint16_t>(s.height > 65535 ? 4 : 3), 1, s.height},
        {258, 3, bitsValues, bitsValues * 2 > 4 ? bitsAt : s.bits},
        {259, 3, 1, 1},
        {262, 3, 1, 2},
        {277, 3, 1, s.samples},
    };
    if (s.resolution) {
        entries.push_back({282, 5, 1, resolutionAt});
        entries.push_back({283, 5, 1, resolutionAt + 8});
        entries.push_back({296, 3, 1, s.unit});
    }
    w.U16(static_cast<uint32_t>(entries.size()), le);
    for (const Entry& e : entries) {
        w.U16(e.tag, le).U16(e.type, le).U32(e.count, le);
        if (e.type == 3 && e.count * 2 <= 4) {
            w.U16(e.value, le).U16(0, le);  // a short sits in the first half of the field
        } else {
            w.U32(e.value, le);
        }
    }
    w.U32(0, le);  // no next directory
    return w.bytes;
}

}  // namespace snap::test
