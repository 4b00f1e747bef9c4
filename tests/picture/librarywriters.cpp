// Test pictures written through the format libraries: PNG, GIF, TIFF and JPEG. The writers
// stop the test program on a library error; they only ever see sound input.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "picture/testpictures.h"
#include "support/tempdir.h"

namespace snap::test {
namespace {

// Hands each block libpng writes to the byte vector that png_set_write_fn registered as the I/O
// pointer, so the whole PNG stream ends up in memory instead of a file.
void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The output is a vector in memory, so a flush has nothing to push out.
void NoFlush(png_structp) {}

// Packs samples of bitDepth bits (1 to 16) into one PNG row, most significant first.
void PackSample(std::vector<uint8_t>& row, size_t index, uint32_t sample, int bitDepth) {
    // The row must start zeroed, because sub-byte depths OR their bits in. For bit depth 2 and
    // index 5, the sample starts at bit 10, so it lands in byte 1 shifted left by 8 - 2 - 2 = 4.
    // At 16 bits, the high byte comes first, as PNG stores samples big-endian.
    if (bitDepth == 16) {
        row[2 * index] = uint8_t(sample >> 8);
        row[2 * index + 1] = uint8_t(sample);
    } else if (bitDepth == 8) {
        row[index] = uint8_t(sample);
    } else {
        const size_t bit = index * size_t(bitDepth);
        row[bit / 8] |= uint8_t(sample << (8 - bitDepth - int(bit % 8)));
    }
}

// The rows must already be packed at o.bitDepth and cover the full width in top-to-bottom order.
// png_write_image produces the Adam7 passes itself when o.interlaced is set. The header goes out
// with png_write_info before any image data, and png_write_end closes the stream before the
// structs are destroyed.
std::vector<uint8_t> PngFromRows(int width, int height, const PngOptions& o,
                                 const std::vector<std::vector<uint8_t>>& rows,
                                 const std::vector<Rgba>* palette) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, WriteToVector, NoFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), o.bitDepth, o.colourType,
                 o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Only palette pictures pass a palette, so only they get a PLTE chunk.
    if (palette) {
        std::vector<png_color> colours;
        for (const Rgba& c : *palette) colours.push_back(png_color{c.r, c.g, c.b});
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
        // A tRNS chunk with a single alpha entry of 0 makes index 0 fully transparent and leaves
        // every other index opaque.
        if (o.transparentIndexZero) {
            png_byte alpha = 0;
            png_set_tRNS(png, info, &alpha, 1, nullptr);
        }
    }
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    // png_write_image takes non-const row pointers, but it only reads from them.
    for (const auto& row : rows) pointers.push_back(const_cast<png_bytep>(row.data()));
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

std::vector<uint8_t> WritePng(const TestPicture& p, const PngOptions& o) {
    // Colour type 0 (grey) gives 1 channel, 4 (grey and alpha) gives 2, and 2 (RGB) gives 3. Every
    // other type gets 4 channels.
    const int channels = o.colourType == 0 ? 1 : o.colourType == 4 ? 2 : o.colourType == 2 ? 3 : 4;
    // Rows are rounded up to whole bytes. For example, width 5 with 1 channel at 2 bits is 10
    // bits, so (10 + 7) / 8 = 2 bytes.
    const size_t rowBytes = (size_t(p.width) * size_t(channels) * size_t(o.bitDepth) + 7) / 8;
    // This is the largest sample at this depth, and 8-bit values are scaled onto it. At 2 bits top
    // is 3, so 128 becomes 128 * 3 / 255 = 1. At 16 bits, 255 becomes 65535, which still fits in
    // 32 bits during the multiplication.
    const uint32_t top = (1u << o.bitDepth) - 1;
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < p.height; ++y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < p.width; ++x) {
            const Rgba c = p.at(x, y);
            const uint8_t all[4] = {c.r, c.g, c.b, c.a};
            // Grey channels take the red component, and the alpha component for the second
            // channel.
            const uint8_t grey[2] = {c.r, c.a};
            for (int k = 0; k < channels; ++k) {
                const uint8_t v = channels <= 2 ? grey[k] : all[k];
                PackSample(row, size_t(x) * size_t(channels) + size_t(k), uint32_t(v) * top / 255,
                           o.bitDepth);
            }
        }
        rows.push_back(row);
    }
    return PngFromRows(p.width, p.height, o, rows, nullptr);
}

std::vector<uint8_t> WritePalettePng(const IndexedPicture& p, const PngOptions& o) {
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < p.height; ++y) {
        // Each index is one sample at o.bitDepth, so the row is width * depth bits rounded up to
        // bytes.
        std::vector<uint8_t> row((size_t(p.width) * size_t(o.bitDepth) + 7) / 8, 0);
        for (int x = 0; x < p.width; ++x) PackSample(row, size_t(x), p.at(x, y), o.bitDepth);
        rows.push_back(row);
    }
    return PngFromRows(p.width, p.height, o, rows, &p.palette);
}

// ---- GIF ----

namespace {

// Returning the full length tells giflib every byte was written.
int GifToVector(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// GIF colour tables must hold a power of two entries, at least 2. A 5-colour palette becomes 8
// entries, the last 3 black, and an empty or 1-colour palette becomes 2 entries.
ColorMapObject* MakeMap(const std::vector<Rgba>& palette) {
    int size = 2;
    while (size < int(palette.size())) size *= 2;
    std::vector<GifColorType> colours(size_t(size), GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{palette[i].r, palette[i].g, palette[i].b};
    return GifMakeMapObject(size, colours.data());
}

}  // namespace

std::vector<uint8_t> WriteGif(int screenWidth, int screenHeight, const std::vector<Rgba>& palette,
                              const std::vector<GifFrame>& frames, int background) {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifToVector, &error);
    // Setting this flag makes giflib write the GIF89a version, which the graphics control
    // extensions below need.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = MakeMap(palette);
    EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, background, global);
    for (const GifFrame& f : frames) {
        if (f.transparent >= 0) {
            // A graphics control block comes before its image. Flag byte 1 marks a transparent
            // index, the two zero bytes are a zero delay, and the last byte is the index itself.
            const GifByteType control[4] = {1, 0, 0, GifByteType(f.transparent)};
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
        }
        ColorMapObject* local = f.localPalette ? MakeMap(f.picture.palette) : nullptr;
        EGifPutImageDesc(gif, f.left, f.top, f.picture.width, f.picture.height, f.interlaced,
                         local);
        std::vector<int> order;
        if (f.interlaced) {
            // The four GIF interlace passes start at rows 0, 4, 2 and 1 and step by 8, 8, 4 and 2.
            // For height 5, lines go out in the order 0, 4, 2, 1, 3, because EGifPutLine takes
            // rows in file order.
            const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < f.picture.height; y += step[pass]) order.push_back(y);
        } else {
            for (int y = 0; y < f.picture.height; ++y) order.push_back(y);
        }
        for (int y : order) {
            std::vector<GifPixelType> line(f.picture.indices.begin() + y * f.picture.width,
                                           f.picture.indices.begin() + (y + 1) * f.picture.width);
            EGifPutLine(gif, line.data(), f.picture.width);
        }
        // The local map is released once all of the frame's lines are written.
        if (local) GifFreeMapObject(local);
    }
    // EGifCloseFile writes the trailer and frees the gif handle, so the global map is freed after
    // it.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    return out;
}

// ---- TIFF ----

namespace {

TIFF* OpenTiffForWriting(const std::string& path, bool bigEndian) {
    // The TIFF mode "wb" forces big-endian byte order and "wl" forces little-endian.
    return TIFFOpen(path.c_str(), bigEndian ? "wb" : "wl");
}

std::vector<uint8_t> Samples(const TestPicture& p, const TiffOptions& o, int& perPixel) {
    // Photometric 1 (grey) has one sample per pixel and 5 (separated) has four. Otherwise the
    // samples are RGB, plus alpha when asked.
    perPixel = o.photometric == 1 ? 1 : o.photometric == 5 ? 4 : o.withAlpha ? 4 : 3;
    std::vector<uint8_t> samples;
    for (const Rgba& c : p.pixels) {
        if (o.photometric == 1) {
            samples.push_back(c.r);
        } else if (o.photometric == 5) {  // plain CMYK: no black, inks the complements
            // The inks are complements of the colour. Red (255, 0, 0) becomes C 0, M 255, Y 255, K
            // 0.
            samples.insert(samples.end(),
                           {uint8_t(255 - c.r), uint8_t(255 - c.g), uint8_t(255 - c.b), 0});
        } else {
            samples.insert(samples.end(), {c.r, c.g, c.b});
            if (o.withAlpha) samples.push_back(c.a);
        }
    }
    return samples;
}

}  // namespace

std::vector<uint8_t> WriteTiff(const TestPicture& p, const TiffOptions& o) {
    // libtiff writes to a named file, so the picture goes to a temporary directory and is read
    // back as bytes after TIFFClose has written everything out.
    TempDir dir;
    const std::string path = dir.File("picture.tif");
    TIFF* tiff = OpenTiffForWriting(path, o.bigEndian);
    int perPixel = 0;
    std::vector<uint8_t> samples = Samples(p, o, perPixel);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(p.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(p.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, perPixel);
    // With JPEG compression the stored colour space is YCbCr whatever o.photometric says.
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, o.jpeg ? PHOTOMETRIC_YCBCR : o.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, o.orientation);
    if (o.jpeg) {
        // The library's codec takes RGB rows and stores them as YCbCr.
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 90);
        // JPEGCOLORMODE_RGB has the codec take RGB rows and convert them to YCbCr itself, which is
        // why the samples stay RGB.
        TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    } else {
        TIFFSetField(tiff, TIFFTAG_COMPRESSION,
                     o.deflate ? COMPRESSION_ADOBE_DEFLATE : COMPRESSION_NONE);
    }
    if (o.photometric == 5) TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
    if (o.withAlpha) {
        // One extra sample, marked as unassociated (not premultiplied) alpha.
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    const size_t rowBytes = size_t(p.width) * size_t(perPixel);
    if (o.tiled) {
        const int tile = 16;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, tile);
        // Each tile is 16 × 16 pixels. Pixels past the picture's right or bottom edge stay zero.
        std::vector<uint8_t> buffer(size_t(tile * tile * perPixel));
        for (int ty = 0; ty < p.height; ty += tile) {
            for (int tx = 0; tx < p.width; tx += tile) {
                // Edge tiles are only partly filled. Clearing the buffer keeps pixels from the
                // previous tile out of the padding. With width 20, the tile at tx 16 gets 4 real
                // columns and 12 zero columns.
                std::fill(buffer.begin(), buffer.end(), 0);
                for (int y = 0; y < tile && ty + y < p.height; ++y) {
                    for (int x = 0; x < tile && tx + x < p.width; ++x) {
                        std::memcpy(
                            &buffer[size_t((y * tile + x) * perPixel)],
                            &samples[size_t(ty + y) * rowBytes + size_t(tx + x) * size_t(perPixel)],
                            size_t(perPixel));
                    }
                }
                // TIFFWriteTile takes the pixel coordinates of the tile's top-left corner, not a
                // tile number.
                TIFFWriteTile(tiff, buffer.data(), uint32_t(tx), uint32_t(ty), 0, 0);
            }
        }
    } else {
        // JPEG strips get 16 rows, a whole number of 8-row JPEG blocks. Other compressions use the
        // rows per strip the caller asks for.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, o.jpeg ? 16 : o.rowsPerStrip);
        for (int y = 0; y < p.height; ++y)
            TIFFWriteScanline(tiff, &samples[size_t(y) * rowBytes], uint32_t(y), 0);
    }
    // Closing writes the directory. Reading the file before this would give an incomplete TIFF.
    TIFFClose(tiff);
    return ReadBytes(path);
}

std::vector<uint8_t> WritePaletteTiff(const IndexedPicture& p) {
    TempDir dir;
    const std::string path = dir.File("palette.tif");
    TIFF* tiff = OpenTiffForWriting(path, false);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(p.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(p.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    // All rows go into a single strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, p.height);
    // With 8 bits per sample the colour map must have 2^8 = 256 entries per channel. Entries past
    // the palette stay 0.
    std::vector<uint16_t> r(256, 0), g(256, 0), b(256, 0);
    for (size_t i = 0; i < p.palette.size(); ++i) {  // 16-bit colour map entries
        // Multiplying by 257 spreads 8-bit values over the 16-bit range: 255 becomes 65535 and 128
        // becomes 32896.
        r[i] = uint16_t(p.palette[i].r * 257);
        g[i] = uint16_t(p.palette[i].g * 257);
        b[i] = uint16_t(p.palette[i].b * 257);
    }
    TIFFSetField(tiff, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    for (int y = 0; y < p.height; ++y) {
        std::vector<uint8_t> row(p.indices.begin() + y * p.width,
                                 p.indices.begin() + (y + 1) * p.width);
        TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0);
    }
    TIFFClose(tiff);
    return ReadBytes(path);
}

// ---- JPEG ----

std::vector<uint8_t> WriteJpeg(const TestPicture& p, const JpegOptions& o) {
    // The samples are laid out as one contiguous buffer, row after row, at o.components bytes per
    // pixel.
    std::vector<uint8_t> samples;
    for (const Rgba& c : p.pixels) {
        if (o.components == 1) {
            samples.push_back(c.r);
        } else if (o.components == 4) {  // inverted as Adobe writers store it: 255 - ink
            // With ink = 255 - colour and stored values of 255 - ink, the stored values are the
            // colour components themselves. No black ink is stored as 255.
            samples.insert(samples.end(), {c.r, c.g, c.b, 255});
        } else {
            samples.insert(samples.end(), {c.r, c.g, c.b});
        }
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // The library's standard error manager ends the program on an error, so none of the calls
    // below are checked.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest has the library allocate and grow the output buffer and report its final size
    // through size.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(p.width);
    cinfo.image_height = JDIMENSION(p.height);
    cinfo.input_components = o.components;
    // in_color_space is set before jpeg_set_defaults, because the defaults are chosen from it.
    cinfo.in_color_space = o.components == 1   ? JCS_GRAYSCALE
                           : o.components == 4 ? JCS_CMYK
                                               : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // The TRUE argument keeps the quantisation tables within baseline limits.
    jpeg_set_quality(&cinfo, o.quality, TRUE);
    if (o.progressive) jpeg_simple_progression(&cinfo);
    // The Adobe marker tells readers that the CMYK samples are stored inverted.
    if (o.components == 4) cinfo.write_Adobe_marker = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    const size_t rowBytes = size_t(p.width) * size_t(o.components);
    // The library advances next_scanline after each row it accepts, so the loop hands over one row
    // per call until the image is complete.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = samples.data() + size_t(cinfo.next_scanline) * rowBytes;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The bytes are copied out before the library-allocated buffer is released with free.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

}  // namespace snap::test
