#include "picture/gifdecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

namespace snap {
namespace {

// The input the library reads through its callback.
struct GifSource {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

int ReadSource(GifFileType* gif, GifByteType* target, int length) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    if (length <= 0) return 0;
    const size_t take = std::min(static_cast<size_t>(length), source->bytes.size() - source->at);
    std::memcpy(target, source->bytes.data() + source->at, take);
    source->at += take;
    return static_cast<int>(take);
}

// Closes the library's handle however the decode ends.
struct GifGuard {
    GifFileType* gif;
    ~GifGuard() {
        int error = 0;
        if (gif) DGifCloseFile(gif, &error);
    }
};

// The transparent index of a graphic control extension; other extensions leave it as it was.
bool SkipExtension(GifFileType* gif, int& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        transparent = (block[1] & 1) ? block[4] : -1;
    }
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    }
    return true;
}

void FillBackground(const GifFileType* gif, CBitmap32& out) {
    uint8_t colour[4] = {0, 0, 0, 0};
    const ColorMapObject* map = gif->SColorMap;
    if (map && gif->SBackGroundColor >= 0 && gif->SBackGroundColor < map->ColorCount) {
        const GifColorType& c = map->Colors[gif->SBackGroundColor];
        colour[0] = c.Blue;
        colour[1] = c.Green;
        colour[2] = c.Red;
    }
    for (int y = 0; y < out.height(); ++y) {
        uint8_t* row = out.row(y);
        for (int x = 0; x < out.width(); ++x)
            std::memcpy(row + 4 * static_cast<size_t>(x), colour, 4);
    }
}

// Reads the frame's lines (in interlaced order when it is interlaced) onto the screen.
bool ReadFrame(GifFileType* gif, int transparent, CBitmap32& out) {
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map) return false;
    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.Interlace ? kStart[pass] : 0;
        const int step = frame.Interlace ? kStep[pass] : 1;
        for (int y = start; y < frame.Height; y += step) {
            if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return false;
            const int targetY = frame.Top + y;
            if (targetY >= out.height()) continue;
            uint8_t* row = out.row(targetY);
            for (int x = 0; x < frame.Width && frame.Left + x < out.width(); ++x) {
                const int index = line[static_cast<size_t>(x)];
                if (index == transparent) continue;
                uint8_t* pixel = row + 4 * static_cast<size_t>(frame.Left + x);
                if (index < map->ColorCount) {
                    const GifColorType& c = map->Colors[index];
                    pixel[0] = c.Blue;
                    pixel[1] = c.Green;
                    pixel[2] = c.Red;
                } else {
                    pixel[0] = pixel[1] = pixel[2] = 0;
                }
                pixel[3] = 255;
            }
        }
    }
    return true;
}

DecodeStatus DecodeFirstFrame(GifFileType* gif, const DecodeOptions& options, CBitmap32& out,
                              DecodeResult& result) {
    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return DecodeStatus::Damaged;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!SkipExtension(gif, transparent)) return DecodeStatus::Damaged;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) return DecodeStatus::Damaged;  // no picture at all
        if (DGifGetImageHeader(gif) == GIF_ERROR) return DecodeStatus::Damaged;
        const GifImageDesc& frame = gif->Image;
        if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0)
            return DecodeStatus::Damaged;
        const bool emptyScreen = gif->SWidth <= 0 || gif->SHeight <= 0;
        const int width = emptyScreen ? frame.Width : gif->SWidth;
        const int height = emptyScreen ? frame.Height : gif->SHeight;
        result.sourceWidth = width;
        result.sourceHeight = height;
        // The frame is decoded line by line even where it lies off the screen, so its own size
        // is held to the same limits.
        if (!SizeAllowed(width, height, options) ||
            !SizeAllowed(frame.Width, frame.Height, options))
            return DecodeStatus::TooLarge;
        if (emptyScreen) {
            gif->Image.Left = 0;
            gif->Image.Top = 0;
        }
        if (!out.Allocate(width, height)) return DecodeStatus::NoMemory;
        FillBackground(gif, out);
        return ReadFrame(gif, transparent, out) ? DecodeStatus::Ok : DecodeStatus::Damaged;
    }
}

}  // namespace

DecodeResult DecodeGif(std::span<const uint8_t> bytes, CBitmap32& out,
                       const DecodeOptions& options) {
    out.Clear();
    DecodeResult result;
    result.format = PictureFormat::Gif;
    if (bytes.size() < 6 || (std::memcmp(bytes.data(), "GIF87a", 6) != 0 &&
                             std::memcmp(bytes.data(), "GIF89a", 6) != 0)) {
        result.status = DecodeStatus::NotRecognised;
        return result;
    }
    GifSource source{bytes, 0};
    int error = 0;
    GifGuard guard{DGifOpen(&source, ReadSource, &error)};
    if (!guard.gif) {
        result.status =
            error == D_GIF_ERR_NOT_ENOUGH_MEM ? DecodeStatus::NoMemory : DecodeStatus::Damaged;
        return result;
    }
    result.status = DecodeFirstFrame(guard.gif, options, out, result);
    if (result.status != DecodeStatus::Ok) out.Clear();
    return result;
}

}  // namespace snap
