#include "picture/webpdecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <webp/decode.h>
#include <webp/demux.h>

#include "picture/boxfilter.h"

namespace snap {
namespace {

constexpr int kLosslessFormat = 2;  // WebPBitstreamFeatures::format of a VP8L picture

// Bytes a pixel the library holds besides the bitmap: a lossless picture is decoded whole, an
// animation keeps its canvas and the previous one, a lossy picture's alpha plane is decoded
// whole; the lossy colour planes need a few rows only.
int64_t WorkingBytesPerPixel(const WebPBitstreamFeatures& features) {
    if (features.has_animation) return 8;
    if (features.format == kLosslessFormat) return 4;
    return features.has_alpha ? 1 : 0;
}

DecodeStatus StatusOf(VP8StatusCode code) {
    switch (code) {
        case VP8_STATUS_OK:
            return DecodeStatus::Ok;
        case VP8_STATUS_OUT_OF_MEMORY:
            return DecodeStatus::NoMemory;
        case VP8_STATUS_UNSUPPORTED_FEATURE:
            return DecodeStatus::Unsupported;
        default:  // cut short, a bitstream error, an invalid parameter
            return DecodeStatus::Damaged;
    }
}

// The size to decode a still picture at: reduced by the largest whole factor that keeps it at
// least as large as the picture fitted into the box, the full size without a box.
FittedSize DecodeSize(int width, int height, const DecodeOptions& options) {
    if (options.boxWidth <= 0 || options.boxHeight <= 0) return {width, height};
    const FittedSize fitted = FitInBox(width, height, options.boxWidth, options.boxHeight);
    int factor = std::min(width / fitted.width, height / fitted.height);
    while (factor > 1 && (width / factor < fitted.width || height / factor < fitted.height)) {
        --factor;
    }
    if (factor <= 1) return {width, height};
    return {width / factor, height / factor};
}

DecodeStatus DecodeStill(std::span<const uint8_t> bytes, WebPDecoderConfig& config, CBitmap32& out,
                         const DecodeOptions& options) {
    const FittedSize size = DecodeSize(config.input.width, config.input.height, options);
    if (!out.Allocate(size.width, size.height)) return DecodeStatus::NoMemory;
    if (size.width != config.input.width || size.height != config.input.height) {
        config.options.use_scaling = 1;
        config.options.scaled_width = size.width;
        config.options.scaled_height = size.height;
    }
    config.output.colorspace = MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = out.data();
    config.output.u.RGBA.stride = static_cast<int>(out.stride());
    config.output.u.RGBA.size = out.stride() * static_cast<size_t>(out.height());
    const VP8StatusCode code = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);  // external memory: frees nothing of ours
    return StatusOf(code);
}

struct AnimDecoderDeleter {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// The first frame of an animation, composed on the canvas (the frame may cover part of it).
DecodeStatus DecodeFirstFrame(std::span<const uint8_t> bytes, CBitmap32& out) {
    WebPAnimDecoderOptions animOptions;
    if (!WebPAnimDecoderOptionsInit(&animOptions)) return DecodeStatus::Unsupported;
    animOptions.color_mode = MODE_BGRA;
    animOptions.use_threads = 0;
    const WebPData data{bytes.data(), bytes.size()};
    const std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(
        WebPAnimDecoderNew(&data, &animOptions));
    if (!decoder) return DecodeStatus::Damaged;
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info)) return DecodeStatus::Damaged;
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || canvas == nullptr) {
        return DecodeStatus::Damaged;
    }
    const int width = static_cast<int>(info.canvas_width);
    const int height = static_cast<int>(info.canvas_height);
    if (!out.Allocate(width, height)) return DecodeStatus::NoMemory;
    std::memcpy(out.data(), canvas, out.stride() * static_cast<size_t>(height));
    return DecodeStatus::Ok;
}

}  // namespace

DecodeResult DecodeWebp(std::span<const uint8_t> bytes, CBitmap32& out,
                        const DecodeOptions& options) {
    out.Clear();
    DecodeResult result;
    result.format = PictureFormat::Webp;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        result.status = DecodeStatus::Unsupported;
        return result;
    }
    result.status = StatusOf(WebPGetFeatures(bytes.data(), bytes.size(), &config.input));
    if (!result.ok()) return result;
    const int width = config.input.width;
    const int height = config.input.height;
    result.sourceWidth = width;
    result.sourceHeight = height;
    if (!SizeAllowed(width, height, options) ||
        int64_t{width} * height * WorkingBytesPerPixel(config.input) > options.maxMemory) {
        result.status = DecodeStatus::TooLarge;
        return result;
    }
    if (options.stopRequested && options.stopRequested()) {
        result.status = DecodeStatus::Stopped;
        return result;
    }
    result.status = config.input.has_animation ? DecodeFirstFrame(bytes, out)
                                               : DecodeStill(bytes, config, out, options);
    if (!result.ok()) out.Clear();
    return result;
}

}  // namespace snap
