#include "picture/gifdecoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include <gif_lib.h>

#include "picture/picturerows.h"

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

// The screen's background colour (blue, green, red) with alpha 0: the first frame shows it
// where it paints nothing.
std::array<uint8_t, 4> Background(const GifFileType* gif) {
    std::array<uint8_t, 4> colour = {0, 0, 0, 0};
    const ColorMapObject* map = gif->SColorMap;
    if (map && gif->SBackGroundColor >= 0 && gif->SBackGroundColor < map->ColorCount) {
        const GifColorType& c = map->Colors[gif->SBackGroundColor];
        colour = {c.Blue, c.Green, c.Red, 0};
    }
    return colour;
}

void FillRow(uint8_t* row, int width, const std::array<uint8_t, 4>& colour) {
    for (int x = 0; x < width; ++x) std::memcpy(row + 4 * static_cast<size_t>(x), colour.data(), 4);
}

// What the first frame paints with: its colour table, its transparent index, and how much of
// it lies on the screen.
struct FramePaint {
    const ColorMapObject* map = nullptr;
    int transparent = -1;
    int visibleWidth = 0;   // columns of the frame left of the screen's right edge
    int visibleHeight = 0;  // lines of the frame above the screen's bottom edge
};

FramePaint PaintOf(const GifFileType* gif, int transparent, int screenWidth, int screenHeight) {
    const GifImageDesc& frame = gif->Image;
    FramePaint paint;
    paint.map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    paint.transparent = transparent;
    paint.visibleWidth = std::clamp(screenWidth - frame.Left, 0, frame.Width);
    paint.visibleHeight = std::clamp(screenHeight - frame.Top, 0, frame.Height);
    return paint;
}

// Paints the visible pixels of one frame line from target on; transparent pixels are left.
void PaintLine(const GifPixelType* line, const FramePaint& paint, uint8_t* target) {
    for (int x = 0; x < paint.visibleWidth; ++x, target += 4) {
        const int index = line[x];
        if (index == paint.transparent) continue;
        if (index < paint.map->ColorCount) {
            const GifColorType& c = paint.map->Colors[index];
            target[0] = c.Blue;
            target[1] = c.Green;
            target[2] = c.Red;
        } else {
            target[0] = target[1] = target[2] = 0;
        }
        target[3] = 255;
    }
}

constexpr int kPassStart[4] = {0, 4, 2, 1};
constexpr int kPassStep[4] = {8, 8, 4, 2};

// Reads the frame's lines (in interlaced order when it is interlaced) onto the whole screen,
// which shows the background.
bool ReadFrame(GifFileType* gif, const FramePaint& paint, CBitmap32& out) {
    const GifImageDesc& frame = gif->Image;
    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.Interlace ? kPassStart[pass] : 0;
        const int step = frame.Interlace ? kPassStep[pass] : 1;
        for (int y = start; y < frame.Height; y += step) {
            if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return false;
            if (y >= paint.visibleHeight || paint.visibleWidth == 0) continue;
            PaintLine(line.data(), paint,
                      out.row(frame.Top + y) + 4 * static_cast<size_t>(frame.Left));
        }
    }
    return true;
}

// The frame's lines in picture order: read one by one as they come, or, for an interlaced
// frame, all read first into the indices of its visible part (a byte a pixel, a quarter of
// the screen's bitmap).
class CFrameLines {
public:
    CFrameLines(GifFileType* gif, const FramePaint& paint) : gif_(gif), paint_(paint) {}

    // Makes the line buffers and reads an interlaced frame whole.
    [[nodiscard]] DecodeStatus Prepare() {
        const GifImageDesc& frame = gif_->Image;
        try {
            line_.resize(static_cast<size_t>(frame.Width));
            if (frame.Interlace) {
                held_.resize(static_cast<size_t>(paint_.visibleWidth) *
                             static_cast<size_t>(paint_.visibleHeight));
            }
        } catch (const std::bad_alloc&) {
            return DecodeStatus::NoMemory;
        }
        if (!frame.Interlace) return DecodeStatus::Ok;
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = kPassStart[pass]; y < frame.Height; y += kPassStep[pass]) {
                if (DGifGetLine(gif_, line_.data(), frame.Width) == GIF_ERROR)
                    return DecodeStatus::Damaged;
                if (y < paint_.visibleHeight) {
                    std::memcpy(held_.data() + static_cast<size_t>(y) * paint_.visibleWidth,
                                line_.data(), static_cast<size_t>(paint_.visibleWidth));
                }
            }
        }
        return DecodeStatus::Ok;
    }

    // The next line, which lies on the screen; null when its data are damaged.
    [[nodiscard]] const GifPixelType* Next() {
        const int y = next_++;
        if (gif_->Image.Interlace)
            return held_.data() + static_cast<size_t>(y) * paint_.visibleWidth;
        if (DGifGetLine(gif_, line_.data(), gif_->Image.Width) == GIF_ERROR) return nullptr;
        return line_.data();
    }

    // Reads the lines below the screen, which only need to be complete.
    [[nodiscard]] bool Finish() {
        if (gif_->Image.Interlace) return true;
        for (; next_ < gif_->Image.Height; ++next_) {
            if (DGifGetLine(gif_, line_.data(), gif_->Image.Width) == GIF_ERROR) return false;
        }
        return true;
    }

private:
    GifFileType* gif_;
    const FramePaint& paint_;
    std::vector<GifPixelType> line_;
    std::vector<GifPixelType> held_;
    int next_ = 0;
};

// Hands the screen's rows to the box filter one after another: the background, with the
// frame's line painted over it where the frame lies.
DecodeStatus FitFrameRows(GifFileType* gif, const FramePaint& paint, int width, int height,
                          const DecodeOptions& options, CBitmap32& out) {
    CFrameLines lines(gif, paint);
    const DecodeStatus prepared = lines.Prepare();
    if (prepared != DecodeStatus::Ok) return prepared;
    CPictureRows rows;
    if (!rows.Start(width, height, options, out)) return DecodeStatus::NoMemory;
    const std::array<uint8_t, 4> background = Background(gif);
    const GifImageDesc& frame = gif->Image;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = rows.NextRow();
        FillRow(row, width, background);
        if (y >= frame.Top && y - frame.Top < paint.visibleHeight) {
            const GifPixelType* line = lines.Next();
            if (!line) return DecodeStatus::Damaged;
            if (paint.visibleWidth > 0)
                PaintLine(line, paint, row + 4 * static_cast<size_t>(frame.Left));
        }
        rows.AddRow();
    }
    return lines.Finish() ? DecodeStatus::Ok : DecodeStatus::Damaged;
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
        const FramePaint paint = PaintOf(gif, transparent, width, height);
        if (!paint.map) return DecodeStatus::Damaged;
        if (FitsRowsInBox(width, height, options))
            return FitFrameRows(gif, paint, width, height, options, out);
        if (!out.AllocateForOverwrite(width, height)) return DecodeStatus::NoMemory;
        const std::array<uint8_t, 4> background = Background(gif);
        for (int y = 0; y < height; ++y) FillRow(out.row(y), width, background);
        return ReadFrame(gif, paint, out) ? DecodeStatus::Ok : DecodeStatus::Damaged;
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
