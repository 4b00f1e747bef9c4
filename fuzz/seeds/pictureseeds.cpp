#include "seeds/pictureseeds.h"

#include <cstdint>
#include <string>
#include <vector>

#include "picture/modernfixtures.h"
#include "picture/modernwriters.h"
#include "picture/testpictures.h"

namespace snap::seeds {

using namespace snap::test;

Seeds PictureSeeds() {
    const TestPicture colour = ColourPattern(19, 11, true);
    const IndexedPicture i16 = IndexPattern(19, 11, 16), i256 = IndexPattern(19, 11, 200);
    const IndexedPicture i2 = IndexPattern(19, 11, 2), i4 = IndexPattern(19, 11, 4);
    return {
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
        {"webp-lossy", WriteWebp(colour)},
        {"webp-lossless-alpha", WriteWebp(ColourPattern(19, 11, true), {.lossless = true})},
        {"webp-animated", WriteAnimatedWebp({colour, ColourPattern(19, 11, false)})},
        {"avif", WriteAvif(colour)},
        {"avif-10bit-alpha", WriteAvif(ColourPattern(19, 11, true), {.depth = 10, .alpha = true})},
    };
}

Seeds PicturesOf(std::string_view format) {
    Seeds chosen;
    for (Seed& seed : PictureSeeds()) {
        if (seed.name.starts_with(format)) chosen.push_back(std::move(seed));
    }
    return chosen;
}

Seeds HeaderSeeds() {
    // The inspector's fuzzer names the link after the first byte modulo 4: "photo.jpg",
    // "page.php", "image" or no name. Each format is paired with a different name in turn.
    Seeds seeds;
    const std::string_view formats[] = {"bmp24",          "pcx8",        "png-palette",
                                        "gif-interlaced", "tiff-strips", "jpeg-progressive"};
    uint8_t nameByte = 0;
    for (std::string_view format : formats) {
        for (Seed& picture : PicturesOf(format)) {
            picture.bytes.insert(picture.bytes.begin(), nameByte++ % 4);
            seeds.push_back(std::move(picture));
        }
    }
    // Types known by their signature alone, and a program, which is never stored.
    const std::pair<const char*, std::string_view> starts[] = {
        {"mpeg", std::string_view("\x00\x00\x00\x01\xBA\x44\x00\x04\x00\x04\x01", 11)},
        {"avi", std::string_view("RIFF\x24\x10\x00\x00"
                                 "AVI LIST",
                                 16)},
        {"rm", std::string_view(".RMF\x00\x00\x00\x12\x00\x01", 10)},
        {"asf", std::string_view("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA", 12)},
        {"program", std::string_view("MZ\x90\x00\x03\x00\x00\x00", 8)},
        {"page", std::string_view("<html><body>not a picture</body></html>")},
    };
    for (const auto& [name, bytes] : starts) {
        Seed seed = TextSeed(name, bytes);
        seed.bytes.insert(seed.bytes.begin(), nameByte++ % 4);
        seeds.push_back(std::move(seed));
    }
    // WebP and AVIF pictures, then headers written byte by byte: the three first chunks of a
    // WebP, and an AVIF whose primary item's properties follow another item's, with an alpha
    // plane.
    for (std::string_view format : {"webp", "avif"}) {
        for (Seed& picture : PicturesOf(format)) {
            picture.bytes.insert(picture.bytes.begin(), nameByte++ % 4);
            seeds.push_back(std::move(picture));
        }
    }
    const std::pair<const char*, std::vector<uint8_t>> headers[] = {
        {"webp-header-lossy", test::MakeWebpLossy(640, 480)},
        {"webp-header-lossless", test::MakeWebpLossless(300, 200, true)},
        {"webp-header-animated", test::MakeWebpExtended(400, 300, 0x12)},
        {"avif-header", test::MakeAvif({.otherItemFirst = true, .alphaPlane = true})},
    };
    for (const auto& [name, bytes] : headers) {
        Seed seed{name, bytes};
        seed.bytes.insert(seed.bytes.begin(), nameByte++ % 4);
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

}  // namespace snap::seeds
