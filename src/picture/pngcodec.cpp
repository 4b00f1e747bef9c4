#include "picture/pngcodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include <png.h>

#include "picture/picturerows.h"

// Reading uses the library's classic interface with its transformations to blue, green, red
// and alpha: palettes, transparency chunks, grey, 16-bit channels and interlacing. (Its
// simplified interface mis-decodes interlaced pictures of 16 bits per channel.) The library
// reports errors by a jump back to the setjmp in RunReader; that function creates no object
// with a destructor, and what it changes lies in its caller's frame.

namespace snap {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

struct PngSource {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

void ReadSource(png_structp png, png_bytep target, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->bytes.size() - source->at) png_error(png, "data cut short");
    std::memcpy(target, source->bytes.data() + source->at, length);
    source->at += length;
}

[[noreturn]] void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Asks the library for 8-bit blue, green, red and alpha whatever the file holds. Returns the
// number of passes over the rows (7 for an interlaced picture).
int RequestBgra(png_structp png, png_infop info) {
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    png_set_scale_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

void StopIfRequested(png_structp png, const DecodeOptions& options, DecodeResult& result) {
    if (options.stopRequested && options.stopRequested()) {
        result.status = DecodeStatus::Stopped;
        png_error(png, "stopped");
    }
}

void RunReader(PngSource& source, CBitmap32& out, const DecodeOptions& options, CPictureRows& rows,
               DecodeResult& result) {
    result.status = DecodeStatus::Damaged;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) {
        result.status = DecodeStatus::NoMemory;
        return;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        out.Clear();
        return;
    }
    png_set_read_fn(png, &source, ReadSource);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    result.sourceWidth = static_cast<int>(std::min<png_uint_32>(width, INT32_MAX));
    result.sourceHeight = static_cast<int>(std::min<png_uint_32>(height, INT32_MAX));
    if (!SizeAllowed(width, height, options)) {
        result.status = DecodeStatus::TooLarge;
        png_error(png, "too large");
    }
    const int passes = RequestBgra(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "layout");
    // Only rows that come once each, in order, may go through the box filter.
    if (!rows.Start(static_cast<int>(width), static_cast<int>(height), options, out, passes == 1)) {
        result.status = DecodeStatus::NoMemory;
        png_error(png, "no memory");
    }
    if (rows.fitting()) {
        for (png_uint_32 y = 0; y < height; ++y) {
            StopIfRequested(png, options, result);
            png_read_row(png, rows.NextRow(), nullptr);
            rows.AddRow();
        }
        png_destroy_read_struct(&png, &info, nullptr);
        result.status = DecodeStatus::Ok;
        return;
    }
    // Every pass goes over all rows; the library fills in the pixels of the pass and keeps the
    // others. Chunks after the picture data are not read: the picture is complete.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            StopIfRequested(png, options, result);
            png_read_row(png, out.row(static_cast<int>(y)), nullptr);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    result.status = DecodeStatus::Ok;
}

}  // namespace

DecodeResult DecodePng(std::span<const uint8_t> bytes, CBitmap32& out,
                       const DecodeOptions& options) {
    out.Clear();
    DecodeResult result;
    result.format = PictureFormat::Png;
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        result.status = DecodeStatus::NotRecognised;
        return result;
    }
    PngSource source{bytes, 0};
    CPictureRows rows;
    RunReader(source, out, options, rows, result);
    return result;
}

std::optional<std::vector<uint8_t>> EncodePng(const CBitmap32& bitmap) {
    if (bitmap.empty()) return std::nullopt;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width());
    image.height = static_cast<png_uint_32>(bitmap.height());
    image.format = PNG_FORMAT_BGRA;
    const auto stride = static_cast<png_int_32>(bitmap.stride());
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, bitmap.data(), stride, nullptr))
        return std::nullopt;
    std::vector<uint8_t> buffer(size);
    if (!png_image_write_to_memory(&image, buffer.data(), &size, 0, bitmap.data(), stride,
                                   nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    buffer.resize(size);
    return buffer;
}

}  // namespace snap
