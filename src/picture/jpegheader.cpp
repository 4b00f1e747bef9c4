// The JPEG header reader: walks the marker segments up to the first frame header, taking the
// resolution from a JFIF segment on the way, over the file's bytes fed in pieces.

#include <algorithm>
#include <cstring>

#include "picture/headerreaders.h"
#include "picture/jpegheaderwalker.h"

namespace snap {
namespace {

uint16_t LoadBE16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

bool IsStartOfFrame(uint8_t marker) {
    switch (marker) {
        case 0xC0:
        case 0xC1:
        case 0xC2:
        case 0xC3:
        case 0xC5:
        case 0xC6:
        case 0xC7:
        case 0xC9:
        case 0xCA:
        case 0xCB:
        case 0xCD:
        case 0xCE:
        case 0xCF:
            return true;
        default:
            return false;
    }
}

// JFIF: density unit at byte 7 and horizontal density at 8 of the segment's data.
void ReadJfifDensity(std::span<const uint8_t> data, ImageHeaderInfo& info) {
    const uint8_t unit = data[7];
    const uint16_t density = LoadBE16(data, 8);
    if (unit == 1) {
        info.dpi = density;
    } else if (unit == 2) {
        info.dpi = static_cast<uint32_t>(density * kCentimetresPerInch);
    } else if (unit == 0) {
        info.dpi = 96;  // no unit: an aspect ratio only, taken as the usual screen resolution
    }
}

}  // namespace

void CJpegHeaderWalker::Reset() {
    step_ = Step::Signature;
    answer_ = HeaderAnswer::MoreData;
    headFill_ = 0;
    headNeed_ = 2;
    skip_ = 0;
    fed_ = 0;
}

HeaderAnswer CJpegHeaderWalker::Feed(std::span<const uint8_t> bytes, ImageHeaderInfo& info) {
    fed_ += bytes.size();
    Walk(bytes, info);
    return answer_;
}

void CJpegHeaderWalker::Walk(std::span<const uint8_t> bytes, ImageHeaderInfo& info) {
    const uint8_t* at = bytes.data();
    const uint8_t* const end = at + bytes.size();
    while (at < end && answer_ == HeaderAnswer::MoreData) {
        switch (step_) {
            case Step::Signature:
                head_[headFill_++] = *at++;
                if (headFill_ < headNeed_) break;
                if (head_[0] != 0xFF || head_[1] != 0xD8) {
                    answer_ = HeaderAnswer::NotThisFormat;
                    break;
                }
                info.dpi = 0;
                info.frames = 1;
                step_ = Step::FindMarker;
                break;
            case Step::FindMarker: {
                const void* mark = std::memchr(at, 0xFF, static_cast<size_t>(end - at));
                at = mark ? static_cast<const uint8_t*>(mark) + 1 : end;
                if (mark) step_ = Step::SkipFill;
                break;
            }
            case Step::SkipFill:  // the byte after the fill bytes is the marker
                if (*at != 0xFF) {
                    head_[0] = *at;
                    headFill_ = 1;
                    headNeed_ = 3;
                    step_ = Step::SegmentHead;
                }
                ++at;
                break;
            case Step::SegmentHead:
                head_[headFill_++] = *at++;
                if (headFill_ == headNeed_) SegmentHeadRead(info);
                break;
            case Step::Skip: {
                const uint64_t pass = std::min<uint64_t>(skip_, static_cast<uint64_t>(end - at));
                at += pass;
                skip_ -= pass;
                if (skip_ == 0) step_ = Step::FindMarker;
                break;
            }
        }
    }
}

// The marker and length are read, and with them the data bytes a frame header or a JFIF
// segment needs.
void CJpegHeaderWalker::SegmentHeadRead(ImageHeaderInfo& info) {
    const uint8_t marker = head_[0];
    const size_t length = LoadBE16(head_, 1);  // counts its own two bytes
    const std::span<const uint8_t> data(head_ + 3, headFill_ - 3);
    if (headFill_ == 3) {
        if (IsStartOfFrame(marker)) {
            headNeed_ = 3 + 6;
            return;
        }
        if (marker == 0xE0) {
            headNeed_ = 3 + 14;
            return;
        }
        if (length < 2) {
            answer_ = HeaderAnswer::Corrupt;
            return;
        }
    } else if (IsStartOfFrame(marker)) {
        const uint8_t precision = data[0];
        info.height = LoadBE16(data, 1);
        info.width = LoadBE16(data, 3);
        const uint8_t components = data[5];
        info.bitsPerPixel = static_cast<uint16_t>(components * precision);
        answer_ = HeaderAnswer::Read;
        return;
    } else {
        ReadJfifDensity(data, info);
    }
    // The next marker is sought from the end of the segment as its length gives it. A JFIF
    // segment that claims to be shorter than its density fields ends among the bytes already
    // read: those are looked at again.
    const size_t next = 1 + length;
    step_ = Step::FindMarker;
    if (next >= headFill_) {
        skip_ = next - headFill_;
        if (skip_ > 0) step_ = Step::Skip;
        return;
    }
    uint8_t again[sizeof head_];
    const size_t count = headFill_ - next;
    std::memcpy(again, head_ + next, count);
    Walk(std::span<const uint8_t>(again, count), info);
}

}  // namespace snap
