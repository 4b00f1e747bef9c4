#pragma once

// Small pictures for the decoder tests, made in code: a model of the expected pixels and
// writers that store it in each format. BMP and PCX are written byte by byte here; PNG, GIF,
// TIFF and JPEG through their libraries (librarywriters.cpp).

#include <cstdint>
#include <string>
#include <vector>

#include "picture/bitmap.h"

namespace snap::test {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

// A picture with full colour pixels, rows top to bottom.
struct TestPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels = {};
    [[nodiscard]] Rgba at(int x, int y) const {
        return pixels[size_t(y) * size_t(width) + size_t(x)];
    }
};

// A picture of palette indices.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices = {};
    std::vector<Rgba> palette = {};
    [[nodiscard]] uint8_t at(int x, int y) const {
        return indices[size_t(y) * size_t(width) + size_t(x)];
    }
    [[nodiscard]] TestPicture Colours() const;  // what a decoder should make of it
};

// Distinct colours that vary along both axes (and alpha when withAlpha).
TestPicture ColourPattern(int width, int height, bool withAlpha = false);
// Indices (x + 3y) mod colours over a palette of that many distinct colours.
IndexedPicture IndexPattern(int width, int height, int colours);

// The pixel at x, y of a decoded bitmap.
Rgba PixelOf(const CBitmap32& bitmap, int x, int y);
// The largest difference of any channel between bitmap and picture; 256 when sizes differ.
int MaxDifference(const CBitmap32& bitmap, const TestPicture& picture, bool compareAlpha = true);

// ---- BMP ----

enum class BmpHeader { Core12, Os2v2_64, Info40, V4_108, V5_124 };

struct BmpOptions {
    BmpHeader header = BmpHeader::Info40;
    bool topDown = false;
    bool rle = false;          // RLE8 for 8 bits, RLE4 for 4 bits
    uint32_t clrUsed = 0;      // written as is; palette entries written: the picture's
    bool zeroOffBits = false;  // leave the file header's pixel offset 0
    // 16 and 32 bits: masks red, green, blue, alpha; empty for the plain layout.
    std::vector<uint32_t> masks = {};
};

std::vector<uint8_t> WriteIndexedBmp(const IndexedPicture& picture, int bits,
                                     const BmpOptions& options = {});
// 16, 24 or 32 bits. For 16 bits the channels are cut to the masks' widths (5-5-5 plain).
std::vector<uint8_t> WriteColourBmp(const TestPicture& picture, int bits,
                                    const BmpOptions& options = {});
// The RLE stream an indexed picture gets, without end-of-picture mark when endMark is false.
std::vector<uint8_t> RleStream(const IndexedPicture& picture, int bits, bool endMark = true);
// A bitmap file of an 8- or 4-bit RLE picture around a hand-made stream.
std::vector<uint8_t> BmpAroundRle(int width, int height, int bits, const std::vector<Rgba>& palette,
                                  const std::vector<uint8_t>& stream);

// ---- PCX ----

struct PcxOptions {
    bool encoded = true;
    bool vgaPalette = true;        // 8 bits in one plane: the 256-colour block at the end
    int extraBytesPerLine = 0;     // padding at the end of each plane's line
    bool runsAcrossLines = false;  // code all lines as one stream
};

// Indexed: bits 1, 2, 4 or 8 in one plane, or 1 bit in 2 to 4 planes. Colour: 3 or 4 planes.
std::vector<uint8_t> WriteIndexedPcx(const IndexedPicture& picture, int bits, int planes,
                                     const PcxOptions& options = {});
std::vector<uint8_t> WriteColourPcx(const TestPicture& picture, int planes,
                                    const PcxOptions& options = {});

// ---- through the libraries ----

struct PngOptions {
    int colourType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    bool transparentIndexZero = false;  // palette: a tRNS chunk making index 0 transparent
};
// Grey types take the red channel; palette types take IndexedPicture via the second writer.
std::vector<uint8_t> WritePng(const TestPicture& picture, const PngOptions& options);
std::vector<uint8_t> WritePalettePng(const IndexedPicture& picture, const PngOptions& options);

struct GifFrame {
    int left = 0, top = 0;
    IndexedPicture picture = {};
    bool interlaced = false;
    int transparent = -1;
    bool localPalette = false;
};
std::vector<uint8_t> WriteGif(int screenWidth, int screenHeight, const std::vector<Rgba>& palette,
                              const std::vector<GifFrame>& frames, int background = 0);

struct TiffOptions {
    bool bigEndian = false;
    bool tiled = false;  // 16 x 16 tiles, else strips of rowsPerStrip
    int rowsPerStrip = 3;
    int photometric = 2;     // 1 grey (red channel), 2 RGB, 5 CMYK (from RGB)
    bool withAlpha = false;  // RGB with an unassociated alpha sample
    bool deflate = false;
    int orientation = 1;  // the orientation tag, written as is
    bool jpeg = false;    // RGB stored as JPEG-compressed YCbCr, subsampled 2 x 2, in strips of 16
};
std::vector<uint8_t> WriteTiff(const TestPicture& picture, const TiffOptions& options);
std::vector<uint8_t> WritePaletteTiff(const IndexedPicture& picture);

struct JpegOptions {
    int components = 3;  // 1 grey (red channel), 3 colour, 4 CMYK (Adobe-inverted, from RGB)
    bool progressive = false;
    int quality = 95;
};
std::vector<uint8_t> WriteJpeg(const TestPicture& picture, const JpegOptions& options = {});

}  // namespace snap::test
