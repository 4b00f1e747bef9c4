/*
 * Recognises a picture's format from its leading bytes and hands the bytes to that format's
 * decoder; it also names formats and checks sizes against the decode options. DetectPictureFormat
 * alone fixes the order of the signature tests, and DecodePicture switches on its answer. A format
 * added to one must therefore be added to the other. Unrecognised bytes leave out cleared and
 * return the default result.
 */
#include "picture/decoding.h"

#include <cstring>

#include "picture/avifdecoder.h"
#include "picture/bmpcodec.h"
#include "picture/gifdecoder.h"
#include "picture/headerreaders.h"
#include "picture/jpegcodec.h"
#include "picture/pcxdecoder.h"
#include "picture/pngcodec.h"
#include "picture/tiffdecoder.h"
#include "picture/webpdecoder.h"

namespace snap {
namespace {

// Returns false when bytes are shorter than the signature, so memcmp never reads past the span.
// The length is passed because the TIFF signatures hold zero bytes.
bool StartsWith(std::span<const uint8_t> bytes, const char* signature, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

}  // namespace

std::string_view PictureFormatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Jpeg:
            return "Jpeg";
        case PictureFormat::Png:
            return "Png";
        case PictureFormat::Gif:
            return "Gif";
        case PictureFormat::Tiff:
            return "Tiff";
        case PictureFormat::Bmp:
            return "Bmp";
        case PictureFormat::Pcx:
            return "Pcx";
        case PictureFormat::Webp:
            return "Webp";
        case PictureFormat::Avif:
            return "Avif";
        case PictureFormat::Unknown:
            break;
    }
    return "Unknown";
}

bool SizeAllowed(int64_t width, int64_t height, const DecodeOptions& options) {
    // Non-positive sides are refused first. The product is taken in 64 bits: 20000 x 5000 gives
    // 100,000,000, which is just within the default pixel limit.
    return width > 0 && height > 0 && width <= options.maxSide && height <= options.maxSide &&
           width * height <= options.maxPixels;
}

PictureFormat DetectPictureFormat(std::span<const uint8_t> bytes) {
    if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) return PictureFormat::Jpeg;
    if (StartsWith(bytes, "\x89PNG\r\n\x1A\n", 8)) return PictureFormat::Png;
    if (StartsWith(bytes, "GIF87a", 6) || StartsWith(bytes, "GIF89a", 6)) return PictureFormat::Gif;
    if (StartsWith(bytes, "II*\0", 4) || StartsWith(bytes, "MM\0*", 4)) return PictureFormat::Tiff;
    if (StartsWith(bytes, "BM", 2)) return PictureFormat::Bmp;
    // WEBP sits at offset 8, after the RIFF tag and the four-byte chunk size, so the length is
    // checked again before bytes 8 to 11 are read.
    if (StartsWith(bytes, "RIFF", 4) && bytes.size() >= 12 &&
        std::memcmp(&bytes[8], "WEBP", 4) == 0) {
        return PictureFormat::Webp;
    }
    if (IsAvifForm(bytes)) return PictureFormat::Avif;
    // The weakest signature comes last.
    if (LooksLikePcx(bytes)) return PictureFormat::Pcx;
    return PictureFormat::Unknown;
}

DecodeResult DecodePicture(std::span<const uint8_t> bytes, CBitmap32& out,
                           const DecodeOptions& options) {
    switch (DetectPictureFormat(bytes)) {
        case PictureFormat::Jpeg:
            return DecodeJpegPicture(bytes, out, options);
        case PictureFormat::Png:
            return DecodePng(bytes, out, options);
        case PictureFormat::Gif:
            return DecodeGif(bytes, out, options);
        case PictureFormat::Tiff:
            return DecodeTiff(bytes, out, options);
        case PictureFormat::Bmp:
            return DecodeBmp(bytes, out, options);
        case PictureFormat::Pcx:
            return DecodePcx(bytes, out, options);
        case PictureFormat::Webp:
            return DecodeWebp(bytes, out, options);
        case PictureFormat::Avif:
            return DecodeAvif(bytes, out, options);
        case PictureFormat::Unknown:
            break;
    }
    // The default result reports NotRecognised with format Unknown.
    out.Clear();
    return DecodeResult{};
}

}  // namespace snap
