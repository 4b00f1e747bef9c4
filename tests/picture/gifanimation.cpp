/*
 * Writes animated GIFs through giflib's encoder into a byte vector. EGifOpen gets the vector as
 * user data and AppendTo as the write callback, so each block giflib emits is appended to it. The
 * file gets a screen descriptor with an eight-colour global table from kAnimPalette, an optional
 * looping extension, then the frames in order, with an optional comment and plain text extension
 * after the first. Any giflib error aborts the process.
 */
#include "picture/gifanimation.h"

#include <gif_lib.h>

#include <cstdlib>

namespace snap::test {
namespace {

int AppendTo(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    // Returning the full length reports every byte as written.
    return length;
}

void Check(int result) {
    if (result == GIF_ERROR) std::abort();  // the writer only ever sees sound input
}

void PutLoopExtension(GifFileType* gif) {
    static const GifByteType name[] = "NETSCAPE2.0";
    // The eleven-byte application name goes without its terminator. The three data bytes are
    // sub-block 1 and a little-endian loop count of 0.
    static const GifByteType loop[3] = {1, 0, 0};
    Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE));
    Check(EGifPutExtensionBlock(gif, 11, name));
    Check(EGifPutExtensionBlock(gif, 3, loop));
    Check(EGifPutExtensionTrailer(gif));
}

void PutPlainText(GifFileType* gif) {
    // Grid left and top 0, grid 8 x 8 pixels, cells 8 x 8, foreground index 1, background index 0.
    const GifByteType grid[12] = {0, 0, 0, 0, 8, 0, 8, 0, 8, 8, 1, 0};
    static const GifByteType text[] = "hi";
    Check(EGifPutExtensionLeader(gif, PLAINTEXT_EXT_FUNC_CODE));
    Check(EGifPutExtensionBlock(gif, 12, grid));
    Check(EGifPutExtensionBlock(gif, 2, text));
    Check(EGifPutExtensionTrailer(gif));
}

void PutFrame(GifFileType* gif, const AnimFrame& f) {
    if (f.delay >= 0) {
        // The packed byte holds disposal in bits 2..4 and the transparency flag in bit 0; the
        // delay follows low byte first.
        const GifByteType control[4] = {
            GifByteType((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0)),
            GifByteType(f.delay & 0xFF), GifByteType(f.delay >> 8),
            GifByteType(f.transparent >= 0 ? f.transparent : 0)};
        Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control));
    }
    // Not interlaced and with no local colour table, so each frame uses the global table.
    Check(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr));
    std::vector<GifPixelType> line(static_cast<size_t>(f.width));
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            // Indices are read row-major; an empty vector paints the whole frame with fill.
            line[size_t(x)] = f.indices.empty() ? f.fill : f.indices[size_t(y * f.width + x)];
        }
        Check(EGifPutLine(gif, line.data(), f.width));
    }
}

}  // namespace

std::vector<uint8_t> WriteAnimatedGif(int screenWidth, int screenHeight,
                                      const std::vector<AnimFrame>& frames,
                                      const AnimOptions& options) {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendTo, &error);
    if (!gif) std::abort();
    // Selects GIF89a, which the extensions need.
    EGifSetGifVersion(gif, true);
    GifColorType colours[8];
    for (int i = 0; i < 8; ++i) {
        colours[i] = GifColorType{GifByteType(kAnimPalette[i] >> 16),
                                  GifByteType(kAnimPalette[i] >> 8), GifByteType(kAnimPalette[i])};
    }
    ColorMapObject* global = GifMakeMapObject(8, colours);
    // Colour resolution 3 matches the eight-entry table; background index 0.
    Check(EGifPutScreenDesc(gif, screenWidth, screenHeight, 3, 0, global));
    if (options.loopExtension) PutLoopExtension(gif);
    for (size_t i = 0; i < frames.size(); ++i) {
        PutFrame(gif, frames[i]);
        if (i == 0 && !options.comment.empty()) Check(EGifPutComment(gif, options.comment.c_str()));
        if (i == 0 && options.plainTextAfterFirst) PutPlainText(gif);
    }
    // The global map object is freed only after the file is closed.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    return out;
}

}  // namespace snap::test
