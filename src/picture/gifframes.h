#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "picture/bitmap.h"
#include "picture/decoding.h"

namespace snap {

// The frames of an animated GIF, found by walking its blocks and each decoded on its own
// (gifcompositor.h draws them). Plain functions and value types; any thread.

// ---- Walking the blocks ----

enum class GifBlock : uint8_t {
    Application,     // 0x21 0xFF
    Comment,         // 0x21 0xFE
    GraphicControl,  // 0x21 0xF9
    PlainText,       // 0x21 0x01
    Image,           // 0x2C, the image descriptor with its data
    Trailer,         // 0x3B
    Unknown,         // anything else, or a block whose first bytes are cut off
};

[[nodiscard]] GifBlock GifBlockAt(std::span<const uint8_t> bytes, size_t at);

// The offset just past the block at `at`; nothing when the block is unknown or would end
// beyond the data. Reads nothing beyond the data.
[[nodiscard]] std::optional<size_t> StepOverGifBlock(std::span<const uint8_t> bytes, size_t at);

// One frame: an optional graphic control extension, other extensions, then an image
// descriptor with its data (or a plain text extension, which has no picture).
struct GifFrameSpan {
    size_t begin = 0;  // its first block
    size_t end = 0;    // just past its image data (or its plain text extension)
    bool hasImage = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int delay = -1;  // hundredths of a second; -1 without a graphic control extension
    int disposal = 0;
};

// The layout of a GIF: its logical screen and the frames found from the first block on, up
// to maxFrames. Nothing when the data do not begin with a GIF header and screen descriptor.
struct GifLayout {
    int width = 0;
    int height = 0;
    size_t headerSize = 0;  // header, screen descriptor and global colour table
    std::vector<GifFrameSpan> frames;
};
[[nodiscard]] std::optional<GifLayout> ReadGifLayout(std::span<const uint8_t> bytes,
                                                     size_t maxFrames);

// The frame alone as a GIF: the header, screen descriptor and global colour table, the
// frame's blocks and the trailer. The screen size is written as 0 x 0, so a decoder makes a
// bitmap of the frame's own size rather than one of the whole screen for each frame.
[[nodiscard]] std::vector<uint8_t> StandAloneGif(std::span<const uint8_t> bytes,
                                                 const GifLayout& layout,
                                                 const GifFrameSpan& frame);

// How long a frame is shown, in milliseconds: delay x 10 from a delay of 5 hundredths on,
// 100 ms below that. A frame without a graphic control extension (delay -1) is also shown
// for 100 ms, the time browsers give such frames, not for the largest possible delay.
[[nodiscard]] int GifFrameShowMs(int delay);

// ---- Decoded frames ----

struct GifFrame {
    CBitmap32 picture;  // the frame's own size; transparent pixels have alpha 0
    int left = 0;
    int top = 0;
    int delay = -1;
    int disposal = 0;
};

struct GifAnimation {
    int width = 0;  // the logical screen
    int height = 0;
    std::vector<GifFrame> frames;
};

// Limits that keep a hostile file from sizing the work: frames beyond maxFrames are not
// read, and a frame whose decoded pixels would take the animation beyond maxFrameMemory is
// dropped (checked from its image descriptor, before it is decoded). 5000 frames are over
// three minutes at the fastest delay browsers show; 256 MB hold 600 frames of 320 x 340.
struct GifLimits {
    size_t maxFrames = 5000;
    int64_t maxFrameMemory = int64_t{256} << 20;
    DecodeOptions decode = {};
};

enum class GifLoadStatus : uint8_t {
    NotGif,       // no GIF header: a still picture of another format, if any
    Refused,      // the logical screen is empty or beyond the decoder's limits
    NoFrame,      // no frame with a picture was found
    OneFrame,     // a single frame: a still picture
    Animated,     // two or more frames found; the ones that decoded are in the animation
    NoneDecoded,  // two or more frames found, none of them decoded
};

// Finds and decodes the frames. Frames that do not decode are dropped; frames of a plain
// text extension (text drawn by the viewer, which has no picture) are skipped. With Animated
// the animation holds at least one frame.
[[nodiscard]] GifLoadStatus LoadGifAnimation(std::span<const uint8_t> bytes, GifAnimation& out,
                                             const GifLimits& limits = {});

}  // namespace snap
