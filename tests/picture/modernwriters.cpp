/*
 * Encodes test pictures into still WebP, animated WebP and AVIF files through libwebp and libavif,
 * and returns each file as a byte vector. Each writer flattens the picture into packed RGBA bytes,
 * hands them to the library's picture or image object, and sets up the encoder. It then copies the
 * library-owned output into a vector and releases the library buffers before checking whether the
 * encode succeeded. A failing library call throws std::runtime_error naming that call. Both WebP
 * writers build their settings through one helper, so they share its effort level and exact-alpha
 * setting.
 */
#include "modernwriters.h"

#include <memory>
#include <stdexcept>

#include <avif/avif.h>

#include <webp/encode.h>
#include <webp/mux.h>

namespace snap::test {
namespace {

// Bytes go out in pixel order, four per pixel as r, g, b, a, so three pixels give 12 bytes; the
// callers' row stride of width × 4 relies on this packing.
std::vector<uint8_t> RgbaBytes(const TestPicture& picture) {
    std::vector<uint8_t> bytes;
    bytes.reserve(picture.pixels.size() * 4);
    for (const Rgba& c : picture.pixels) bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    return bytes;
}

// A picture of the library holding the pixels; the caller frees it.
void Import(const TestPicture& picture, bool lossless, WebPPicture& out) {
    // The init call resets every field, so it must run before width, height and use_argb are set
    // below.
    if (!WebPPictureInit(&out)) throw std::runtime_error("WebPPictureInit");
    // Lossless coding works on ARGB samples and lossy coding on YUV, so the import stores the form
    // this encode will use.
    out.use_argb = lossless ? 1 : 0;
    out.width = picture.width;
    out.height = picture.height;
    // The import copies the pixels into the picture's own buffers, so this temporary vector may be
    // destroyed when Import returns.
    const std::vector<uint8_t> rgba = RgbaBytes(picture);
    if (!WebPPictureImportRGBA(&out, rgba.data(), picture.width * 4)) {
        throw std::runtime_error("WebPPictureImportRGBA");
    }
}

WebPConfig Config(const WebpOptions& options) {
    WebPConfig config;
    if (!WebPConfigInit(&config)) throw std::runtime_error("WebPConfigInit");
    config.lossless = options.lossless ? 1 : 0;
    config.quality = options.quality;
    config.exact = 1;  // keep the colour of transparent pixels
    // Method 0 is libwebp's lowest effort level on its 0 to 6 scale.
    config.method = 0;
    return config;
}

}  // namespace

std::vector<uint8_t> WriteWebp(const TestPicture& picture, const WebpOptions& options) {
    WebPConfig config = Config(options);
    WebPPicture pic;
    Import(picture, options.lossless, pic);
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    // WebPMemoryWrite appends each chunk the encoder emits to the writer passed through
    // custom_ptr.
    pic.writer = WebPMemoryWrite;
    pic.custom_ptr = &writer;
    const bool ok = WebPEncode(&config, &pic) != 0;
    // The picture is freed before the result is checked, so a failed encode throws without leaking
    // it.
    WebPPictureFree(&pic);
    // The bytes are copied out before the writer's buffer is cleared; when the encode failed, the
    // copy is discarded by the throw below.
    std::vector<uint8_t> bytes(writer.mem, writer.mem + writer.size);
    WebPMemoryWriterClear(&writer);
    if (!ok) throw std::runtime_error("WebPEncode");
    return bytes;
}

std::vector<uint8_t> WriteAnimatedWebp(const std::vector<TestPicture>& frames) {
    WebPAnimEncoderOptions animOptions;
    // An empty frame list throws the same error as a failed options init, before frames[0] is read
    // for the canvas size.
    if (frames.empty() || !WebPAnimEncoderOptionsInit(&animOptions)) {
        throw std::runtime_error("WebPAnimEncoderOptionsInit");
    }
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(frames[0].width, frames[0].height, &animOptions);
    if (!encoder) throw std::runtime_error("WebPAnimEncoderNew");
    // Only lossless is set here, so quality keeps its default of 90.
    const WebPConfig config = Config({.lossless = true});
    int timestamp = 0;
    bool ok = true;
    for (const TestPicture& frame : frames) {
        WebPPicture pic;
        Import(frame, true, pic);
        // Once a frame fails, the && stops further adds, but every later frame is still imported
        // and freed. Frames get timestamps 0, 100, 200 ms and so on.
        ok = ok && WebPAnimEncoderAdd(encoder, &pic, timestamp, &config) != 0;
        WebPPictureFree(&pic);
        timestamp += 100;
    }
    // A null frame ends the animation, and its timestamp sets the last frame's duration: with
    // three frames the end mark is at 300, so the third frame lasts 100 ms.
    ok = ok && WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr) != 0;
    WebPData data;
    WebPDataInit(&data);
    ok = ok && WebPAnimEncoderAssemble(encoder, &data) != 0;
    std::vector<uint8_t> bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    // The encoder is deleted before any throw, whichever step failed.
    WebPAnimEncoderDelete(encoder);
    if (!ok) throw std::runtime_error("WebPAnimEncoder");
    return bytes;
}

std::vector<uint8_t> WriteAvif(const TestPicture& picture, const AvifOptions& options) {
    // Both libavif objects are held with their destroy functions, so each throw below still frees
    // them.
    const std::unique_ptr<avifImage, void (*)(avifImage*)> image(
        avifImageCreate(uint32_t(picture.width), uint32_t(picture.height), uint32_t(options.depth),
                        AVIF_PIXEL_FORMAT_YUV444),
        avifImageDestroy);
    if (!image) throw std::runtime_error("avifImageCreate");
    std::vector<uint8_t> rgba = RgbaBytes(picture);
    avifRGBImage rgb;
    // The defaults take the size and depth from the image; depth is then forced to 8 because the
    // source bytes are 8 bits a channel, and the conversion scales them to options.depth.
    avifRGBImageSetDefaults(&rgb, image.get());
    rgb.depth = 8;
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    // With options.alpha off, the alpha bytes are skipped during conversion and no alpha plane is
    // built from them.
    rgb.ignoreAlpha = options.alpha ? AVIF_FALSE : AVIF_TRUE;
    rgb.pixels = rgba.data();
    rgb.rowBytes = uint32_t(picture.width) * 4;
    if (avifImageRGBToYUV(image.get(), &rgb) != AVIF_RESULT_OK) {
        throw std::runtime_error("avifImageRGBToYUV");
    }
    const std::unique_ptr<avifEncoder, void (*)(avifEncoder*)> encoder(avifEncoderCreate(),
                                                                       avifEncoderDestroy);
    if (!encoder) throw std::runtime_error("avifEncoderCreate");
    encoder->speed = AVIF_SPEED_FASTEST;
    encoder->maxThreads = 1;
    // Equal minimum and maximum quantizers fix the quantizer at one value, for colour and alpha
    // alike.
    encoder->minQuantizer = encoder->maxQuantizer = options.quantizer;
    encoder->minQuantizerAlpha = encoder->maxQuantizerAlpha = options.quantizer;
    // An empty output lets avifRWDataFree run even when the write failed.
    avifRWData output = AVIF_DATA_EMPTY;
    const bool ok = avifEncoderWrite(encoder.get(), image.get(), &output) == AVIF_RESULT_OK;
    std::vector<uint8_t> bytes(output.data, output.data + output.size);
    avifRWDataFree(&output);
    if (!ok) throw std::runtime_error("avifEncoderWrite");
    return bytes;
}

}  // namespace snap::test
