/*
 * Finds the frames of an animated GIF by walking its blocks, then decodes each frame on its own.
 * LoadGifAnimation calls ReadGifLayout, which reads the screen size and the header length and then
 * calls FindFrame once per frame, each call starting at the previous frame's end. FindFrame moves
 * from block to block with StepOverGifBlock, which sizes each block by its kind through
 * BlockLength and SubBlocksLength and refuses any block that would end beyond the data. Each frame
 * that has an image is cut out by StandAloneGif and passed to DecodeGif. No state is shared: every
 * function works on offsets into the same span.
 */
#include "picture/gifframes.h"

#include <algorithm>
#include <cstring>

#include "picture/gifdecoder.h"

namespace snap {
namespace {

// The 6-byte signature plus the 7-byte screen descriptor; any global colour table follows it.
constexpr size_t kHeaderAndScreen = 13;  // "GIF89a" and the logical screen descriptor

// Little-endian 16-bit value; the caller must make sure that at + 1 lies within bytes.
int Word(std::span<const uint8_t> bytes, size_t at) {
    return bytes[at] | (bytes[at + 1] << 8);
}

// Size of the colour table announced by a packed byte (bit 7 set: 3 x 2^(n + 1) bytes).
size_t ColourTableSize(uint8_t packed) {
    // For example, packed 0x85 has bit 7 set and n = 5, so the table is 3 << 6 = 192 bytes.
    return (packed & 0x80) ? size_t{3} << ((packed & 7) + 1) : 0;
}

// Length of a row of data sub-blocks: 1 + size of each sub-block, and 1 for the terminator.
// A row that runs past the data gets a length that ends beyond it, so the step fails.
size_t SubBlocksLength(std::span<const uint8_t> bytes, size_t at) {
    size_t length = 0;
    while (at + length < bytes.size()) {
        const uint8_t size = bytes[at + length];
        length += 1;
        if (size == 0) return length;
        length += size;
    }
    // Data that end inside the sub-blocks make at + length + 1 lie past the end, so
    // StepOverGifBlock's length check fails. For example, 03 a b c 00 gives 4 + 1 = 5.
    return length + 1;
}

// Length of the block at `at` by its kind; 0 when it cannot be told.
size_t BlockLength(std::span<const uint8_t> bytes, size_t at, GifBlock kind) {
    // The fixed parts of extensions are counted without reading their size bytes; only the image
    // descriptor's packed byte is read.
    switch (kind) {
        case GifBlock::Application:
            return 14 + SubBlocksLength(bytes, at + 14);
        case GifBlock::Comment:
            return 2 + SubBlocksLength(bytes, at + 2);
        case GifBlock::GraphicControl:
            return 8;
        case GifBlock::PlainText:
            return 15 + SubBlocksLength(bytes, at + 15);
        case GifBlock::Image: {
            if (at + 9 >= bytes.size()) return 0;
            const size_t table = ColourTableSize(bytes[at + 9]);
            // A 10-byte descriptor, the local table, one code-size byte, then the data. Packed
            // 0x00 puts the data at at + 11.
            return 10 + table + 1 + SubBlocksLength(bytes, at + 10 + table + 1);
        }
        case GifBlock::Trailer:
            return 1;
        case GifBlock::Unknown:
            break;
    }
    return 0;
}

// Skips application, comment and further control extensions up to the block that ends a
// frame (an image descriptor or a plain text extension); nothing when none follows.
std::optional<size_t> SkipToFrameEnd(std::span<const uint8_t> bytes, size_t at) {
    for (;;) {
        const GifBlock kind = GifBlockAt(bytes, at);
        if (kind == GifBlock::Image || kind == GifBlock::PlainText) return at;
        if (kind == GifBlock::Unknown || kind == GifBlock::Trailer) return std::nullopt;
        const std::optional<size_t> next = StepOverGifBlock(bytes, at);
        if (!next) return std::nullopt;
        at = *next;
    }
}

// The frame that begins at or after `at`; nothing when no more frame is there.
std::optional<GifFrameSpan> FindFrame(std::span<const uint8_t> bytes, size_t at) {
    for (;;) {
        const GifBlock kind = GifBlockAt(bytes, at);
        if (kind == GifBlock::GraphicControl || kind == GifBlock::Image ||
            kind == GifBlock::PlainText)
            break;
        // Comments and application blocks in front of a frame are left out of its span, because
        // begin is set after them.
        if (kind != GifBlock::Application && kind != GifBlock::Comment) return std::nullopt;
        const std::optional<size_t> next = StepOverGifBlock(bytes, at);
        if (!next) return std::nullopt;
        at = *next;
    }
    GifFrameSpan frame;
    frame.begin = at;
    if (GifBlockAt(bytes, at) == GifBlock::GraphicControl) {
        const std::optional<size_t> next = StepOverGifBlock(bytes, at);
        if (!next) return std::nullopt;
        // Disposal is bits 2 to 4 of the packed byte: for example, 0x09 gives 2. Both reads are in
        // range because stepping over the 8 bytes succeeded.
        frame.disposal = (bytes[at + 3] >> 2) & 7;
        frame.delay = Word(bytes, at + 4);
        // Extensions between the control block and the image stay inside the span.
        const std::optional<size_t> last = SkipToFrameEnd(bytes, *next);
        if (!last) return std::nullopt;
        at = *last;
    }
    // An image or plain text block that is cut off makes the frame missing, which ends the walk in
    // ReadGifLayout.
    const std::optional<size_t> end = StepOverGifBlock(bytes, at);
    if (!end) return std::nullopt;
    if (GifBlockAt(bytes, at) == GifBlock::Image) {
        frame.hasImage = true;
        frame.left = Word(bytes, at + 1);
        frame.top = Word(bytes, at + 3);
        frame.width = Word(bytes, at + 5);
        frame.height = Word(bytes, at + 7);
    }
    frame.end = *end;
    return frame;
}

bool IsGifHeader(std::span<const uint8_t> bytes) {
    return bytes.size() >= 6 && (std::memcmp(bytes.data(), "GIF87a", 6) == 0 ||
                                 std::memcmp(bytes.data(), "GIF89a", 6) == 0);
}

}  // namespace

GifBlock GifBlockAt(std::span<const uint8_t> bytes, size_t at) {
    if (at >= bytes.size()) return GifBlock::Unknown;
    if (bytes[at] == 0x2C) return GifBlock::Image;
    if (bytes[at] == 0x3B) return GifBlock::Trailer;
    if (bytes[at] != 0x21 || at + 1 >= bytes.size()) return GifBlock::Unknown;
    switch (bytes[at + 1]) {
        case 0xFF:
            return GifBlock::Application;
        case 0xFE:
            return GifBlock::Comment;
        case 0xF9:
            return GifBlock::GraphicControl;
        case 0x01:
            return GifBlock::PlainText;
        default:
            return GifBlock::Unknown;
    }
}

std::optional<size_t> StepOverGifBlock(std::span<const uint8_t> bytes, size_t at) {
    const size_t length = BlockLength(bytes, at, GifBlockAt(bytes, at));
    // Comparing against size - at avoids overflow of at + length.
    if (length == 0 || at >= bytes.size() || length > bytes.size() - at) return std::nullopt;
    return at + length;
}

std::optional<GifLayout> ReadGifLayout(std::span<const uint8_t> bytes, size_t maxFrames) {
    if (!IsGifHeader(bytes) || bytes.size() < kHeaderAndScreen) return std::nullopt;
    GifLayout layout;
    layout.width = Word(bytes, 6);
    layout.height = Word(bytes, 8);
    // The screen packed byte at offset 10 announces the global table.
    layout.headerSize = kHeaderAndScreen + ColourTableSize(bytes[10]);
    size_t at = layout.headerSize;
    // The walk stops at the trailer, at an unknown block, or at maxFrames; a maxFrames of 0 yields
    // no frames.
    while (layout.frames.size() < maxFrames) {
        const std::optional<GifFrameSpan> frame = FindFrame(bytes, at);
        if (!frame) break;
        layout.frames.push_back(*frame);
        at = frame->end;
    }
    return layout;
}

std::vector<uint8_t> StandAloneGif(std::span<const uint8_t> bytes, const GifLayout& layout,
                                   const GifFrameSpan& frame) {
    std::vector<uint8_t> out;
    const size_t header = std::min(layout.headerSize, bytes.size());
    out.reserve(header + (frame.end - frame.begin) + 1);
    out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(header));
    // The layout comes from ReadGifLayout, so at least 13 header bytes were copied and bytes 6 to
    // 9 hold the screen width and height.
    std::memset(out.data() + 6, 0, 4);
    out.insert(out.end(), bytes.begin() + static_cast<ptrdiff_t>(frame.begin),
               bytes.begin() + static_cast<ptrdiff_t>(frame.end));
    out.push_back(0x3B);
    return out;
}

int GifFrameShowMs(int delay) {
    // A delay of 8 gives 80 ms; delays of 2 and -1 give 100 ms.
    return delay >= 5 ? delay * 10 : 100;
}

GifLoadStatus LoadGifAnimation(std::span<const uint8_t> bytes, GifAnimation& out,
                               const GifLimits& limits) {
    // The reset leaves out empty for every status except Animated.
    out = GifAnimation{};
    const std::optional<GifLayout> layout = ReadGifLayout(bytes, limits.maxFrames);
    if (!layout) return GifLoadStatus::NotGif;
    if (layout->width <= 0 || layout->height <= 0 ||
        !SizeAllowed(layout->width, layout->height, limits.decode))
        return GifLoadStatus::Refused;
    if (layout->frames.empty()) return GifLoadStatus::NoFrame;
    if (layout->frames.size() == 1) return GifLoadStatus::OneFrame;
    out.width = layout->width;
    out.height = layout->height;
    int64_t memory = 0;
    for (const GifFrameSpan& span : layout->frames) {
        // Plain text frames carry no picture.
        if (!span.hasImage) continue;
        // Computed in 64 bits because 65535 × 65535 × 4 exceeds int.
        const int64_t frameMemory = int64_t{span.width} * span.height * 4;
        // continue rather than break: a smaller later frame can still fit.
        if (memory + frameMemory > limits.maxFrameMemory) continue;
        GifFrame frame;
        const std::vector<uint8_t> single = StandAloneGif(bytes, *layout, span);
        if (!DecodeGif(single, frame.picture, limits.decode).ok()) continue;
        // Only frames that decoded count against the budget.
        memory += frameMemory;
        frame.left = span.left;
        frame.top = span.top;
        frame.delay = span.delay;
        frame.disposal = span.disposal;
        out.frames.push_back(std::move(frame));
    }
    return out.frames.empty() ? GifLoadStatus::NoneDecoded : GifLoadStatus::Animated;
}

}  // namespace snap
