#include "picture/avifdecoder.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include <avif/avif.h>

namespace snap {
namespace {

DecodeStatus StatusOf(avifResult code) {
    switch (code) {
        case AVIF_RESULT_OK:
            return DecodeStatus::Ok;
        case AVIF_RESULT_OUT_OF_MEMORY:
            return DecodeStatus::NoMemory;
        case AVIF_RESULT_NO_CODEC_AVAILABLE:
        case AVIF_RESULT_NOT_IMPLEMENTED:
            return DecodeStatus::Unsupported;
        default:  // cut short, a damaged box structure or AV1 stream
            return DecodeStatus::Damaged;
    }
}

struct DecoderDeleter {
    void operator()(avifDecoder* decoder) const { avifDecoderDestroy(decoder); }
};

// Bytes a pixel of the colour planes (and the alpha plane) in the library's memory.
int64_t PlaneBytesPerPixel(const avifImage& image, bool alpha) {
    const int64_t sample = image.depth > 8 ? 2 : 1;
    int64_t halves = 2;  // luma: two halves of a sample
    switch (image.yuvFormat) {
        case AVIF_PIXEL_FORMAT_YUV444:
            halves += 4;
            break;
        case AVIF_PIXEL_FORMAT_YUV422:
            halves += 2;
            break;
        case AVIF_PIXEL_FORMAT_YUV420:
            halves += 1;
            break;
        default:  // monochrome
            break;
    }
    if (alpha) halves += 2;
    return (halves * sample + 1) / 2;
}

bool WithinLimits(const avifDecoder& decoder, const DecodeOptions& options) {
    const avifImage& image = *decoder.image;
    const int64_t width = image.width;
    const int64_t height = image.height;
    // The decoded planes and the codec's own frame: two copies at most.
    return SizeAllowed(width, height, options) &&
           width * height * 2 * PlaneBytesPerPixel(image, decoder.alphaPresent) <=
               options.maxMemory;
}

DecodeStatus ConvertToBitmap(const avifImage& image, CBitmap32& out) {
    if (!out.Allocate(static_cast<int>(image.width), static_cast<int>(image.height))) {
        return DecodeStatus::NoMemory;
    }
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, &image);
    rgb.format = AVIF_RGB_FORMAT_BGRA;  // opaque alpha where the picture has none
    rgb.depth = 8;
    rgb.pixels = out.data();
    rgb.rowBytes = static_cast<uint32_t>(out.stride());
    return StatusOf(avifImageYUVToRGB(&image, &rgb));
}

}  // namespace

DecodeResult DecodeAvif(std::span<const uint8_t> bytes, CBitmap32& out,
                        const DecodeOptions& options) {
    out.Clear();
    DecodeResult result;
    result.format = PictureFormat::Avif;
    const std::unique_ptr<avifDecoder, DecoderDeleter> decoder(avifDecoderCreate());
    if (!decoder) {
        result.status = DecodeStatus::NoMemory;
        return result;
    }
    decoder->maxThreads = 1;
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    result.status = StatusOf(avifDecoderSetIOMemory(decoder.get(), bytes.data(), bytes.size()));
    if (result.ok()) result.status = StatusOf(avifDecoderParse(decoder.get()));
    if (!result.ok()) return result;

    result.sourceWidth = static_cast<int>(std::min<uint32_t>(decoder->image->width, INT32_MAX));
    result.sourceHeight = static_cast<int>(std::min<uint32_t>(decoder->image->height, INT32_MAX));
    if (!WithinLimits(*decoder, options)) {
        result.status = DecodeStatus::TooLarge;
        return result;
    }
    // The AV1 stream could claim a larger frame than the header: the codec refuses it.
    decoder->imageSizeLimit =
        static_cast<uint32_t>(std::min<int64_t>(options.maxPixels, decoder->imageSizeLimit));
    if (options.stopRequested && options.stopRequested()) {
        result.status = DecodeStatus::Stopped;
        return result;
    }
    result.status = StatusOf(avifDecoderNextImage(decoder.get()));
    if (!result.ok()) return result;
    // The decoded frame decides the size; it must keep to the limits too.
    result.sourceWidth = static_cast<int>(std::min<uint32_t>(decoder->image->width, INT32_MAX));
    result.sourceHeight = static_cast<int>(std::min<uint32_t>(decoder->image->height, INT32_MAX));
    if (!WithinLimits(*decoder, options)) result.status = DecodeStatus::TooLarge;
    if (result.ok()) result.status = ConvertToBitmap(*decoder->image, out);
    if (!result.ok()) out.Clear();
    return result;
}

}  // namespace snap
