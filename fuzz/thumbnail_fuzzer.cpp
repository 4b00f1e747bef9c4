// Feeds arbitrary bytes to the thumbnail reader: as an image of a whole thumbnail file whose
// entries are walked and decoded, as a single JPEG, and through a real file.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/fileio.h"
#include "picture/jpegcodec.h"
#include "store/thumbnailbase.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = std::filesystem::exists("/dev/shm") ? "/dev/shm/thumbfuzz.XXXXXX"
                                                                  : "/tmp/thumbfuzz.XXXXXX";
        return std::string(::mkdtemp(pattern.data()));
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    snap::PictureRecord row;
    row.width = 640;
    row.height = 480;

    // The whole input as one thumbnail.
    snap::CBitmap32 bitmap;
    if (snap::DecodeJpeg(bytes, bitmap, snap::kMaxThumbnailPixels)) {
        if (bitmap.empty() || int64_t{bitmap.width()} * bitmap.height() > snap::kMaxThumbnailPixels)
            std::abort();
    }

    // The input as a thumbnail file: walk the entries from the first one.
    int64_t offset = snap::CThumbnailBase::kHeaderSize;
    for (int i = 0; i < 8; ++i) {
        const auto entry = snap::ThumbnailEntryAt(bytes, offset);
        if (!entry) break;
        if (entry->size() > snap::kMaxThumbnailBytes) std::abort();
        (void)snap::DecodeThumbnail(*entry, row);
        offset += 4 + static_cast<int64_t>(entry->size());
    }

    // The same through the file reader, at the first entry and at an offset from the input.
    const std::string path = Folder() + "/" + snap::CThumbnailBase::kFileName;
    if (!snap::WriteFileReplacing(path, bytes)) return 0;
    snap::CThumbnailBase thumbnails;
    thumbnails.Open(Folder());
    row.thumbOffset = snap::CThumbnailBase::kHeaderSize;
    (void)thumbnails.LoadThumbnail(row);
    if (size >= 4) {
        row.thumbOffset = static_cast<int32_t>(uint32_t{data[0]} | uint32_t{data[1]} << 8) %
                          static_cast<int32_t>(size + 8);
        (void)thumbnails.LoadThumbnail(row);
    }
    return 0;
}
