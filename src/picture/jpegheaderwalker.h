#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace snap {

struct ImageHeaderInfo;
enum class HeaderAnswer : uint8_t;

// Walks a JPEG's marker segments up to its frame header, fed the file's bytes in pieces of any
// size. Segments are skipped by their lengths, so it keeps nothing but the few header bytes of
// the segment in hand: a frame header megabytes into the file costs no memory. Takes the
// resolution of a JFIF segment on the way. Owned by one inspector; not shared.
class CJpegHeaderWalker {
public:
    CJpegHeaderWalker() { Reset(); }

    // Forgets what was fed: the next Feed starts at the file's first byte.
    void Reset();

    // Takes the next bytes of the file and fills dpi, frames and, from the frame header,
    // width, height and bitsPerPixel of info. Returns Read once the frame header was read,
    // NotThisFormat when the file does not begin with FF D8, Corrupt for a segment length
    // below 2, else MoreData. Once decided, further bytes change nothing.
    HeaderAnswer Feed(std::span<const uint8_t> bytes, ImageHeaderInfo& info);

    // The number of the file's bytes fed so far.
    [[nodiscard]] uint64_t fed() const { return fed_; }

private:
    enum class Step : uint8_t { Signature, FindMarker, SkipFill, SegmentHead, Skip };

    void Walk(std::span<const uint8_t> bytes, ImageHeaderInfo& info);
    void SegmentHeadRead(ImageHeaderInfo& info);

    Step step_ = Step::Signature;
    HeaderAnswer answer_;
    // The marker, the two length bytes and the data bytes read of the segment in hand: 6 of a
    // frame header, 14 of a JFIF segment.
    uint8_t head_[17] = {};
    size_t headFill_ = 0;
    size_t headNeed_ = 0;
    uint64_t skip_ = 0;  // bytes of the segment in hand still to pass over
    uint64_t fed_ = 0;
};

}  // namespace snap
