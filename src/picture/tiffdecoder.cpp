#include "picture/tiffdecoder.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <new>
#include <vector>

#include <tiffio.h>

#include "picture/picturerows.h"

namespace snap {
namespace {

// Largest single block the library may allocate for one file (strip buffers, tag arrays).
// An uncompressed strip of the largest accepted picture fits.
constexpr tmsize_t kMaxLibraryAllocation = tmsize_t{512} << 20;

// The input the library reads through its callbacks: a read-only span and a position.
struct TiffSource {
    std::span<const uint8_t> bytes;
    uint64_t at = 0;
};

tmsize_t ReadSource(thandle_t handle, void* target, tmsize_t length) {
    auto* source = static_cast<TiffSource*>(handle);
    if (length <= 0 || source->at >= source->bytes.size()) return 0;
    const uint64_t take =
        std::min<uint64_t>(static_cast<uint64_t>(length), source->bytes.size() - source->at);
    std::memcpy(target, source->bytes.data() + source->at, take);
    source->at += take;
    return static_cast<tmsize_t>(take);
}

tmsize_t WriteNothing(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t SeekSource(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<TiffSource*>(handle);
    uint64_t base = 0;
    if (whence == SEEK_CUR) base = source->at;
    if (whence == SEEK_END) base = source->bytes.size();
    // Positions past the end are allowed, as with files: reads there return nothing.
    if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
    source->at = base + offset;
    return source->at;
}

int CloseSource(thandle_t) {
    return 0;
}

toff_t SizeOfSource(thandle_t handle) {
    return static_cast<TiffSource*>(handle)->bytes.size();
}

// The input is offered to the library as a mapped file: it then reads strips and tiles in
// place and checks every offset against the mapped length. (Its copying path refuses some
// sound tiled files.) A read-only open never writes to a mapping.
int MapSource(thandle_t handle, void** base, toff_t* size) {
    auto* source = static_cast<TiffSource*>(handle);
    *base = const_cast<uint8_t*>(source->bytes.data());
    *size = source->bytes.size();
    return 1;
}
void UnmapNothing(thandle_t, void*, toff_t) {}

// Errors and warnings stay inside the decode: nothing is printed.
int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffGuard {
    TIFFOpenOptions* options = nullptr;
    TIFF* tiff = nullptr;
    ~TiffGuard() {
        if (tiff) TIFFClose(tiff);
        if (options) TIFFOpenOptionsFree(options);
    }
};

// The library gives each pixel as one 32-bit word, red in the lowest byte, with colours
// multiplied by alpha. The bitmap wants blue first and colours not multiplied, as the other
// decoders give them.
void ToBitmapOrder(uint8_t* p, int width) {
    for (int x = 0; x < width; ++x, p += 4) {
        std::swap(p[0], p[2]);
        const unsigned alpha = p[3];
        if (alpha == 255 || alpha == 0) continue;
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uint8_t>(std::min(255u, (p[c] * 255u + alpha / 2) / alpha));
    }
}

// Ends the library's conversion state however the decode ends.
struct RgbaImageGuard {
    TIFFRGBAImage image{};
    bool begun = false;
    ~RgbaImageGuard() {
        if (begun) TIFFRGBAImageEnd(&image);
    }
};

// True when the picture's rows can be read one by one, top to bottom, and each converted by
// itself exactly as the whole picture's conversion converts it: strips (tiles come in blocks)
// with all samples of a pixel together, rows stored top to bottom (the orientations the
// conversion keeps as they are), and no YCbCr subsampling, whose blocks span several rows.
bool ReadsRowByRow(TIFF* tiff, const TIFFRGBAImage& image) {
    return !TIFFIsTiled(tiff) && image.isContig && image.photometric != PHOTOMETRIC_YCBCR &&
           (image.orientation == ORIENTATION_TOPLEFT || image.orientation == ORIENTATION_LEFTTOP);
}

// Reads the rows with the library's scanline reader, which decodes each strip once, in order,
// and converts each row with the conversion the library picked for the picture.
DecodeStatus FitScanlines(TIFF* tiff, TIFFRGBAImage& image, const DecodeOptions& options,
                          CBitmap32& out) {
    const tmsize_t scanlineSize = TIFFScanlineSize(tiff);
    if (scanlineSize <= 0) return DecodeStatus::Damaged;
    std::vector<uint8_t> scanline;
    try {
        scanline.resize(static_cast<size_t>(scanlineSize));
    } catch (const std::bad_alloc&) {
        return DecodeStatus::NoMemory;
    }
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    CPictureRows rows;
    if (!rows.Start(width, height, options, out)) return DecodeStatus::NoMemory;
    for (int y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, scanline.data(), static_cast<uint32_t>(y), 0) < 0) {
            out.Clear();
            return DecodeStatus::Damaged;
        }
        uint8_t* row = rows.NextRow();
        // The row is 4-byte aligned and packed: the 32-bit words the conversion writes.
        image.put.contig(&image, reinterpret_cast<uint32_t*>(row), 0, static_cast<uint32_t>(y),
                         image.width, 1, 0, 0, scanline.data());
        ToBitmapOrder(row, width);
        rows.AddRow();
    }
    return DecodeStatus::Ok;
}

// Reads and converts the whole picture at once, turning it to top-down rows as its
// orientation says.
DecodeStatus DecodeWhole(TIFF* tiff, uint32_t width, uint32_t height, CBitmap32& out) {
    if (!out.Allocate(static_cast<int>(width), static_cast<int>(height)))
        return DecodeStatus::NoMemory;
    // The bitmap's rows are packed 32-bit words, exactly the raster the library fills.
    auto* raster = reinterpret_cast<uint32_t*>(out.data());
    if (!TIFFReadRGBAImageOriented(tiff, width, height, raster, ORIENTATION_TOPLEFT, 1)) {
        out.Clear();
        return DecodeStatus::Damaged;
    }
    for (int y = 0; y < out.height(); ++y) ToBitmapOrder(out.row(y), out.width());
    return DecodeStatus::Ok;
}

// A picture larger than the options' box is fitted into it row by row when its layout allows;
// the others are decoded whole.
DecodeStatus DecodeDirectory(TIFF* tiff, uint32_t width, uint32_t height,
                             const DecodeOptions& options, CBitmap32& out) {
    if (FitsRowsInBox(static_cast<int>(width), static_cast<int>(height), options)) {
        char message[1024] = {};
        RgbaImageGuard guard;
        guard.begun = TIFFRGBAImageBegin(&guard.image, tiff, 1, message) != 0;
        if (guard.begun && ReadsRowByRow(tiff, guard.image) && guard.image.put.contig &&
            guard.image.width == width && guard.image.height == height) {
            return FitScanlines(tiff, guard.image, options, out);
        }
    }
    return DecodeWhole(tiff, width, height, out);
}

}  // namespace

DecodeResult DecodeTiff(std::span<const uint8_t> bytes, CBitmap32& out,
                        const DecodeOptions& options) {
    out.Clear();
    DecodeResult result;
    result.format = PictureFormat::Tiff;
    const bool little = bytes.size() >= 4 && std::memcmp(bytes.data(), "II*\0", 4) == 0;
    const bool big = bytes.size() >= 4 && std::memcmp(bytes.data(), "MM\0*", 4) == 0;
    if (!little && !big) {
        result.status = DecodeStatus::NotRecognised;
        return result;
    }
    TiffSource source{bytes, 0};
    TiffGuard guard;
    guard.options = TIFFOpenOptionsAlloc();
    if (!guard.options) {
        result.status = DecodeStatus::NoMemory;
        return result;
    }
    TIFFOpenOptionsSetMaxSingleMemAlloc(guard.options, kMaxLibraryAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(guard.options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(guard.options, Quiet, nullptr);
    guard.tiff =
        TIFFClientOpenExt("picture", "r", &source, ReadSource, WriteNothing, SeekSource,
                          CloseSource, SizeOfSource, MapSource, UnmapNothing, guard.options);
    result.status = DecodeStatus::Damaged;
    if (!guard.tiff) return result;
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(guard.tiff, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(guard.tiff, TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0) {
        return result;
    }
    result.sourceWidth = static_cast<int>(std::min<uint32_t>(width, INT32_MAX));
    result.sourceHeight = static_cast<int>(std::min<uint32_t>(height, INT32_MAX));
    if (!SizeAllowed(width, height, options)) {
        result.status = DecodeStatus::TooLarge;
        return result;
    }
    char message[1024] = {};
    if (!TIFFRGBAImageOK(guard.tiff, message)) {
        result.status = DecodeStatus::Unsupported;
        return result;
    }
    result.status = DecodeDirectory(guard.tiff, width, height, options, out);
    return result;
}

}  // namespace snap
