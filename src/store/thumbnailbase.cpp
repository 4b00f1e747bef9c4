/*
 * Keeps a project's thumbnails in one file: an 11-byte header (the seven magic bytes, then a
 * little-endian u32 count) followed by length-prefixed JPEG entries that are only ever appended at
 * the file's end. StoreThumbnail encodes a bitmap and passes it to StoreEntry, which returns the
 * entry's file offset. Rows keep that offset, and LoadThumbnail later gives it to ReadEntry and
 * DecodeThumbnail. Open or Create must run before anything is stored or read; while no file is
 * open, every store returns 0 and every read returns nothing.
 */
#include "store/thumbnailbase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "common/bytes.h"
#include "common/fileio.h"
#include "common/fixedtext.h"
#include "picture/jpegcodec.h"

namespace snap {
namespace {

// The first seven bytes of every header written here; Open closes any file whose first seven bytes
// differ from these.
constexpr char kMagic[] = "TND0110";

std::string FileIn(const std::string& folder) {
    return (std::filesystem::path(folder) / CThumbnailBase::kFileName).string();
}

}  // namespace

std::optional<std::span<const uint8_t>> ThumbnailEntryAt(std::span<const uint8_t> file,
                                                         int64_t offset) {
    // The end limit is computed in int64, so a file shorter than 4 bytes gives a negative limit
    // that every offset fails, and the 4-byte length word always fits.
    if (offset < CThumbnailBase::kHeaderSize || offset > static_cast<int64_t>(file.size()) - 4) {
        return std::nullopt;
    }
    const auto at = static_cast<size_t>(offset);
    const uint32_t length = LoadLE<uint32_t>(file, at);
    // Here at + 4 is at most file.size(), so the subtraction cannot wrap.
    if (length > kMaxThumbnailBytes || length > file.size() - at - 4) return std::nullopt;
    return file.subspan(at + 4, length);
}

std::shared_ptr<CThumbBmp> DecodeThumbnail(std::span<const uint8_t> jpeg,
                                           const PictureRecord& row) {
    auto holder = std::make_shared<CThumbBmp>();
    if (!DecodeJpeg(jpeg, holder->bitmap, kMaxThumbnailPixels)) return nullptr;
    holder->sourceWidth = row.width;
    holder->sourceHeight = row.height;
    holder->sourcePath = GetText(row.savedName);
    holder->fileName = GetText(row.fileName);
    return holder;
}

std::optional<std::vector<uint8_t>> EncodeThumbnailEntry(const CBitmap32& image) {
    return EncodeJpeg(image, kMaxThumbnailBytes);
}

std::array<uint8_t, 11> ThumbnailBaseHeader(uint32_t count) {
    std::array<uint8_t, CThumbnailBase::kHeaderSize> header{};
    std::memcpy(header.data(), kMagic, 7);
    StoreLE<uint32_t>(header, 7, count);
    return header;
}

bool CThumbnailBase::WriteHeader() {
    const auto header = ThumbnailBaseHeader(count);
    // The header is followed by a data sync; appended entries are synced only by Flush and Close.
    return WriteAllAt(fd_.get(), header, 0) && ::fdatasync(fd_.get()) == 0;
}

void CThumbnailBase::Create(const std::string& folder) {
    Close();
    count = 0;
    fd_.reset(
        ::open(FileIn(folder).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd_.valid() && !WriteHeader()) Close();
}

void CThumbnailBase::Open(const std::string& folder) {
    Close();
    count = 0;
    fd_.reset(::open(FileIn(folder).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (!fd_.valid()) {
        // Only a missing file is made; one that exists but cannot be opened is left alone.
        if (errno == ENOENT) Create(folder);
        return;
    }
    std::array<uint8_t, kHeaderSize> header{};
    ssize_t got;
    do {
        got = ::pread(fd_.get(), header.data(), header.size(), 0);
    } while (got < 0 && errno == EINTR);
    // A file of fewer than 7 bytes cannot be compared, so it falls through and gets a fresh
    // header.
    if (got >= 7 && std::memcmp(header.data(), kMagic, 7) != 0) {
        Close();  // someone else's file: leave it as it is
        return;
    }
    if (got >= kHeaderSize) {
        count = LoadLE<uint32_t>(header, 7);
        return;
    }
    // Empty, or cut inside the header: complete the header so that entries start at 11.
    if (got < 0 || !WriteHeader()) Close();
}

void CThumbnailBase::Close() {
    if (fd_.valid()) (void)::fdatasync(fd_.get());
    fd_.reset();
}

bool CThumbnailBase::Flush() {
    return fd_.valid() && ::fdatasync(fd_.get()) == 0;
}

int32_t CThumbnailBase::StoreThumbnail(const CBitmap32& image) {
    if (!fd_.valid()) return 0;
    const auto jpeg = EncodeThumbnailEntry(image);
    if (!jpeg) return 0;
    return StoreEntry(*jpeg);
}

int32_t CThumbnailBase::StoreEntry(std::span<const uint8_t> jpeg) {
    if (!fd_.valid() || jpeg.empty() || jpeg.size() > kMaxThumbnailBytes) return 0;
    struct stat info {};
    if (::fstat(fd_.get(), &info) != 0) return 0;
    // Entries go at the current end of the file: an 11-byte file takes a 500-byte JPEG at offset
    // 11, and the next entry then starts at 11 + 4 + 500 = 515.
    const int64_t offset = info.st_size;
    // Offsets are 32-bit in the picture records; an entry that could not be addressed is not
    // written, and one at the start would read as "no thumbnail".
    if (offset < kHeaderSize ||
        offset + 4 + static_cast<int64_t>(jpeg.size()) > std::numeric_limits<int32_t>::max()) {
        return 0;
    }
    std::vector<uint8_t> entry(4 + jpeg.size());
    StoreLE<uint32_t>(entry, 0, static_cast<uint32_t>(jpeg.size()));
    std::memcpy(entry.data() + 4, jpeg.data(), jpeg.size());
    if (!WriteAllAt(fd_.get(), entry, offset)) return 0;  // synced on Flush and Close
    return static_cast<int32_t>(offset);
}

std::optional<std::vector<uint8_t>> CThumbnailBase::ReadEntry(int32_t offset) const {
    // Offset 0, which a row uses for no thumbnail, lies below the header and so gives nothing.
    if (!fd_.valid() || offset < kHeaderSize) return std::nullopt;
    std::array<uint8_t, 4> word{};
    if (!ReadAllAt(fd_.get(), word, offset)) return std::nullopt;
    const uint32_t length = LoadLE<uint32_t>(word, 0);
    if (length > kMaxThumbnailBytes) return std::nullopt;
    std::vector<uint8_t> bytes(length);
    // Widened to int64 so that offset + 4 cannot overflow near the int32 limit.
    if (!ReadAllAt(fd_.get(), bytes, int64_t{offset} + 4)) return std::nullopt;
    return bytes;
}

std::shared_ptr<const CThumbBmp> CThumbnailBase::LoadThumbnail(const PictureRecord& row) {
    const auto bytes = ReadEntry(row.thumbOffset);
    if (!bytes) return nullptr;
    std::shared_ptr<const CThumbBmp> loaded = DecodeThumbnail(*bytes, row);
    // When decoding fails, the previous holder stays as it was.
    if (loaded) holder_ = loaded;
    return loaded;
}

}  // namespace snap
