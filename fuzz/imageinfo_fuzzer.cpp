// Feeds arbitrary bytes to the header inspector under every name type, and checks what it
// reports: a known type, a storage name only for pictures and videos, the same answer twice,
// and the same JPEG measurements whatever the pieces it reads on in.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "picture/imageinfo.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool IsStoredType(snap::ImageType type) {
    return type != snap::ImageType::Page && type != snap::ImageType::Unrecognised &&
           type != snap::ImageType::Mov;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static constexpr std::string_view kNames[] = {"photo.jpg", "page.php", "image", ""};
    // The first byte picks the name and the declared size; the rest is the response.
    const std::string_view name = size > 0 ? kNames[data[0] % 4] : kNames[0];
    const std::span<const uint8_t> bytes =
        size > 0 ? std::span(data + 1, size - 1) : std::span<const uint8_t>();

    snap::CImageInfo info;
    info.fileSize = static_cast<uint32_t>(size * 7);
    (void)info.InspectHeader(name, bytes);
    Check(snap::ImageTypeName(info.type) != "Unrecognised" ||
          info.type == snap::ImageType::Unrecognised);
    if (IsStoredType(info.type)) {
        Check(info.storageName.size() >= 25 && info.storageName.size() <= 26);
        Check(info.storageName[1] == '\\');
        Check(info.storageName.find('/') == std::string::npos);
    } else {
        Check(info.storageName.empty());
    }
    Check(info.sourceName.size() <= snap::CImageInfo::kMaxSourceName);

    snap::CImageInfo again;
    again.fileSize = info.fileSize;
    (void)again.InspectHeader(name, bytes);
    Check(again.type == info.type && again.width == info.width && again.height == info.height &&
          again.bitsPerPixel == info.bitsPerPixel && again.dpi == info.dpi &&
          again.frames == info.frames && again.storageName == info.storageName);

    // Reading on: a JPEG inspected from its first third and read on in two pieces is measured
    // as one inspected and read on in one piece.
    (void)info.ReadOn(bytes.subspan(std::min(bytes.size(), snap::CImageInfo::kMaxInspected)));
    info.EndOfFile();
    Check(!info.AwaitsFrameHeader());
    snap::CImageInfo pieces;
    pieces.fileSize = info.fileSize;
    const size_t cut = bytes.size() / 3;
    (void)pieces.InspectHeader(name, bytes.first(cut));
    if (pieces.AwaitsFrameHeader()) {
        const size_t split = cut + (bytes.size() - cut) / 2;
        (void)pieces.ReadOn(bytes.subspan(cut, split - cut));
        (void)pieces.ReadOn(bytes.subspan(split));
        pieces.EndOfFile();
        Check(pieces.type == info.type && pieces.width == info.width &&
              pieces.height == info.height && pieces.bitsPerPixel == info.bitsPerPixel &&
              pieces.dpi == info.dpi && pieces.frames == info.frames);
    }
    return 0;
}
