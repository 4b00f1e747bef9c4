#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/fileio.h"
#include "picture/bitmap.h"
#include "picture/thumbnail.h"
#include "records/picturerecord.h"

namespace snap {

// Largest thumbnail entry: a JPEG of at most this many bytes.
inline constexpr uint32_t kMaxThumbnailBytes = 10240;
// Largest thumbnail picture decoded. Thumbnails are tile-sized; a header that claims more is
// refused before any pixel memory is taken.
inline constexpr int64_t kMaxThumbnailPixels = int64_t{1} << 22;

// The 11-byte header of a thumbnail database with the given count.
[[nodiscard]] std::array<uint8_t, 11> ThumbnailBaseHeader(uint32_t count);

// The JPEG bytes of the entry whose length word lies at offset in an image of a whole
// thumbnail file. Nothing when offset is below the header, or the length word or the bytes
// it announces lie beyond the image, or it announces more than kMaxThumbnailBytes.
[[nodiscard]] std::optional<std::span<const uint8_t>> ThumbnailEntryAt(
    std::span<const uint8_t> file, int64_t offset);

// A holder filled with a decoded thumbnail and the row's picture details (sourcePath is the
// row's saved name, sourceWidth and sourceHeight its picture size); nothing when the bytes are
// not a whole, sound JPEG of acceptable size.
[[nodiscard]] std::shared_ptr<CThumbBmp> DecodeThumbnail(std::span<const uint8_t> jpeg,
                                                         const PictureRecord& row);

// The JPEG entry the thumbnail database keeps for a thumbnail bitmap; nothing when it cannot be
// encoded within kMaxThumbnailBytes. Any thread: a crawl worker encodes its picture's entry
// before the hand-over, so that the workers do not encode one at a time under the store lock.
[[nodiscard]] std::optional<std::vector<uint8_t>> EncodeThumbnailEntry(const CBitmap32& image);

// The thumbnail database "Thumbnail.dat" of a project folder: "TND0110", a u32 count, then
// entries (a u32 length and that many JPEG bytes) that are only ever appended. A row finds its
// thumbnail by the offset of the entry's length word. When the file cannot be used the project
// works without thumbnails.
//
// Not locked itself: it is part of the picture database, whose store lock its callers hold.
class CThumbnailBase {
public:
    CThumbnailBase() = default;
    CThumbnailBase(const CThumbnailBase&) = delete;
    CThumbnailBase& operator=(const CThumbnailBase&) = delete;
    ~CThumbnailBase() { Close(); }

    static constexpr const char* kFileName = "Thumbnail.dat";
    static constexpr int32_t kHeaderSize = 11;

    // Makes a new, empty thumbnail file in folder (emptying an existing one).
    void Create(const std::string& folder);
    // Opens the folder's thumbnail file, making it when it is missing, empty or cut inside its
    // header. A file with another magic is left untouched and thumbnails stay unavailable.
    void Open(const std::string& folder);
    void Close();
    // Flushes to disk; false when that fails or no file is open.
    bool Flush();

    // Encodes the image as JPEG and appends it. Returns the entry's offset, or 0 when it was
    // not stored (no file, encoding failed, more than kMaxThumbnailBytes, write or flush failed).
    [[nodiscard]] int32_t StoreThumbnail(const CBitmap32& image);
    // Appends an entry of already encoded JPEG bytes; offset or 0 as StoreThumbnail.
    [[nodiscard]] int32_t StoreEntry(std::span<const uint8_t> jpeg);
    // The bytes of the entry at offset, read without going past its announced length, or
    // nothing as for ThumbnailEntryAt.
    [[nodiscard]] std::optional<std::vector<uint8_t>> ReadEntry(int32_t offset) const;
    // The row's thumbnail in a new holder, which also becomes holder(); nothing when the row has
    // none or it cannot be read and decoded. A holder handed out stays valid after later loads.
    [[nodiscard]] std::shared_ptr<const CThumbBmp> LoadThumbnail(const PictureRecord& row);
    [[nodiscard]] std::shared_ptr<const CThumbBmp> holder() const { return holder_; }

    [[nodiscard]] bool available() const { return fd_.valid(); }
    uint32_t count = 0;  // as read from the header; not used otherwise

private:
    [[nodiscard]] bool WriteHeader();
    CUniqueFd fd_;
    std::shared_ptr<const CThumbBmp> holder_;
};

}  // namespace snap
