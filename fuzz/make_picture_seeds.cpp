// Writes small sound pictures of every decoded format and variant into a folder, as the
// starting corpus of the picture fuzzers: make_picture_seeds DIR.

#include <cstdio>
#include <string>
#include <vector>

#include "picture/testpictures.h"
#include "support/tempdir.h"

using namespace snap::test;

// Takes exactly one argument, the destination folder. Any other count prints the usage line and
// returns 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // The size 19 by 11 is odd both ways, so rows do not fill whole bytes at low depths: 19
    // one-bit pixels take 3 bytes with 5 bits spare.
    const TestPicture colour = ColourPattern(19, 11, true);
    // The pattern for the 8-bit seeds is built with 200 rather than 256.
    const IndexedPicture i16 = IndexPattern(19, 11, 16), i256 = IndexPattern(19, 11, 200);
    // i2 and i4 feed the 1-bit and 2-bit cases: the 1-bit BMP and PCX, and the 2-bit palette PNG
    // and interlaced GIF.
    const IndexedPicture i2 = IndexPattern(19, 11, 2), i4 = IndexPattern(19, 11, 4);
    // Each pair is a file name and the bytes written under it. Variants cover palette depths, RLE,
    // older header kinds, channel masks, PCX planes, interlacing, TIFF tiles, byte order and
    // compression, and progressive, grey and CMYK JPEG.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds = {
        {"bmp1", WriteIndexedBmp(i2, 1)},
        {"bmp4", WriteIndexedBmp(i16, 4)},
        {"bmp8", WriteIndexedBmp(i256, 8, {.topDown = true})},
        {"bmp-rle8", WriteIndexedBmp(i256, 8, {.rle = true})},
        {"bmp-rle4", WriteIndexedBmp(i16, 4, {.rle = true})},
        {"bmp-core", WriteIndexedBmp(i16, 8, {.header = BmpHeader::Core12})},
        {"bmp-os2", WriteIndexedBmp(i16, 4, {.header = BmpHeader::Os2v2_64})},
        {"bmp16", WriteColourBmp(colour, 16, {.masks = {0xF800, 0x7E0, 0x1F}})},
        {"bmp24", WriteColourBmp(colour, 24)},
        {"bmp32", WriteColourBmp(colour, 32,
                                 {.header = BmpHeader::V5_124,
                                  .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}})},
        {"pcx1", WriteIndexedPcx(i2, 1, 1)},
        {"pcx4planes", WriteIndexedPcx(i16, 1, 4)},
        {"pcx4", WriteIndexedPcx(i16, 4, 1)},
        {"pcx8", WriteIndexedPcx(i256, 8, 1)},
        {"pcx24", WriteColourPcx(colour, 3)},
        {"pcx32", WriteColourPcx(colour, 4, {.runsAcrossLines = true})},
        {"png-rgba", WritePng(colour, {})},
        {"png-grey16-interlaced",
         WritePng(colour, {.colourType = 0, .bitDepth = 16, .interlaced = true})},
        {"png-palette",
         WritePalettePng(i4, {.colourType = 3, .bitDepth = 2, .transparentIndexZero = true})},
        {"gif", WriteGif(19, 11, i16.palette, {{.picture = i16, .transparent = 3}})},
        {"gif-interlaced",
         WriteGif(30, 20, i4.palette,
                  {{.left = 2, .top = 3, .picture = i4, .interlaced = true, .localPalette = true},
                   {.picture = i4, .localPalette = true}})},
        {"tiff-strips", WriteTiff(colour, {})},
        {"tiff-tiles-be-deflate",
         WriteTiff(colour, {.bigEndian = true, .tiled = true, .deflate = true})},
        {"tiff-cmyk", WriteTiff(colour, {.photometric = 5})},
        {"tiff-palette", WritePaletteTiff(i16)},
        {"jpeg", WriteJpeg(colour)},
        {"jpeg-progressive", WriteJpeg(colour, {.progressive = true})},
        {"jpeg-grey", WriteJpeg(colour, {.components = 1})},
        {"jpeg-cmyk", WriteJpeg(colour, {.components = 4})},
    };
    // Each seed's path is DIR, a slash and the seed's name, so DIR must already exist.
    for (const auto& [name, bytes] : seeds) WriteBytes(dir + "/" + name, bytes);
    // The count goes to stderr, leaving stdout empty.
    std::fprintf(stderr, "wrote %zu seeds to %s\n", seeds.size(), dir.c_str());
    return 0;
}
