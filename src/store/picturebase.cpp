#include "store/picturebase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <new>

#include "common/bytes.h"
#include "common/fileio.h"
#include "common/fixedtext.h"
#include "common/paths.h"
#include "store/errors.h"

namespace snap {
namespace {

constexpr char kMagic[] = "SGD0110";
constexpr int64_t kRecord = CPictureBase::kRecordSize;
constexpr int64_t kHeader = CPictureBase::kHeaderSize;
// Records are read and rewritten this many at a time (about 1.7 MB).
constexpr int64_t kChunkRecords = 4096;
// Record positions are 32-bit in the rows; records beyond cannot be addressed.
constexpr int64_t kMaxRecords = (std::numeric_limits<int32_t>::max() - kHeader) / kRecord;
// Offsets inside a record image used by the name-key fill.
constexpr size_t kSavedNameAt = 72;
constexpr size_t kUrlLastByteAt = 385;
constexpr size_t kNameKeyAt = 386;
constexpr size_t kNameKeyBytes = 20;

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

// Reads up to bytes.size() bytes at offset; returns how many arrived (-1 on an error).
int64_t ReadAt(int fd, std::span<uint8_t> bytes, int64_t offset) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

int64_t WholeRecordsIn(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < kHeader) return 0;
    return std::min<int64_t>((info.st_size - kHeader) / kRecord, kMaxRecords);
}

}  // namespace

int ReadPictureBaseHeader(std::span<const uint8_t> bytes, int32_t& pictureCount) {
    if (bytes.size() < 7 || std::memcmp(bytes.data(), kMagic, 3) != 0) return kErrMagic;
    if (bytes.size() < static_cast<size_t>(kHeader) || LoadLE<int32_t>(bytes, 11) != kRecord ||
        LoadLE<int32_t>(bytes, 15) != kHeader) {
        return kErrSizes;
    }
    pictureCount = LoadLE<int32_t>(bytes, 7);
    return 0;
}

size_t AppendPictureRows(std::span<const uint8_t> bytes, int64_t firstPos,
                         std::vector<PictureRecord>& rows) {
    const size_t whole = bytes.size() / kRecord;
    PictureFileRecord record;
    for (size_t i = 0; i < whole; ++i) {
        RecordFromBytes(record, bytes.subspan(i * kRecord, kRecord));
        rows.push_back(
            RowFromFileRecord(record, static_cast<int32_t>(firstPos + int64_t(i) * kRecord)));
    }
    return whole;
}

size_t CPictureBase::NameKeyHash::operator()(const NameKey& key) const noexcept {
    return std::hash<std::string_view>()(std::string_view(key.data(), key.size()));
}

std::optional<CPictureBase::NameKey> CPictureBase::KeyOf(std::string_view text) {
    // Compared as a zero-terminated text: nothing after a zero byte counts.
    text = text.substr(0, std::min(text.find('\0'), kNameKeyCompared));
    if (text.empty()) return std::nullopt;
    NameKey key{};
    std::memcpy(key.data(), text.data(), text.size());
    return key;
}

void CPictureBase::IndexName(const char (&nameKey)[20], int delta) {
    const auto key = KeyOf(std::string_view(nameKey, sizeof nameKey));
    if (!key) return;
    std::lock_guard names(namesLock_);
    const auto found = names_.find(*key);
    if (delta > 0) {
        if (found == names_.end()) {
            names_.emplace(*key, delta);
        } else {
            found->second += delta;
        }
    } else if (found != names_.end() && (found->second += delta) <= 0) {
        names_.erase(found);
    }
}

bool CPictureBase::HoldsPictureNamed(std::string_view name) const {
    const auto key = KeyOf(name);
    if (!key) return false;
    std::lock_guard names(namesLock_);
    return names_.count(*key) != 0;
}

std::array<uint8_t, 19> PictureBaseHeader(int32_t pictureCount) {
    std::array<uint8_t, CPictureBase::kHeaderSize> header{};
    std::memcpy(header.data(), kMagic, 7);
    StoreLE<int32_t>(header, 7, pictureCount);
    StoreLE<int32_t>(header, 11, CPictureBase::kRecordSize);
    StoreLE<int32_t>(header, 15, CPictureBase::kHeaderSize);
    return header;
}

bool CPictureBase::ClaimPictureName(std::string_view name) {
    const auto key = KeyOf(name);
    if (!key) return true;  // nothing to compare: never a duplicate
    std::lock_guard names(namesLock_);
    if (names_.count(*key) != 0) return false;
    return claimed_.insert(*key).second;
}

void CPictureBase::ReleasePictureName(std::string_view name) {
    const auto key = KeyOf(name);
    if (!key) return;
    std::lock_guard names(namesLock_);
    claimed_.erase(*key);
}

void CPictureBase::CloseFiles() {
    if (fd_.valid()) {
        (void)::fdatasync(fd_.get());
        (void)::syncfs(fd_.get());  // the picture files too, as Flush does
    }
    fd_.reset();
    endPos_ = 0;
    thumbnails_.Close();
}

void CPictureBase::Close() {
    std::lock_guard store(storeLock_);
    CloseFiles();
    rows.Clear();
    searchResults.Clear();
    std::lock_guard names(namesLock_);
    names_.clear();
}

bool CPictureBase::FlushPictureFile() {
    return fd_.valid() && ::fdatasync(fd_.get()) == 0;
}

int CPictureBase::Flush() {
    std::lock_guard store(storeLock_);
    thumbnails_.Flush();
    if (!FlushPictureFile()) return 0;
    // The crawl neither syncs its picture files nor their folders one by one: they go to the
    // disk here (and on Close), with the records that name them.
    (void)::syncfs(fd_.get());
    return 1;
}

bool CPictureBase::thumbnailsAvailable() const {
    std::lock_guard store(storeLock_);
    return thumbnails_.available();
}

bool CPictureBase::isOpen() const {
    std::lock_guard store(storeLock_);
    return fd_.valid();
}

int CPictureBase::Create(const std::string& newPath) {
    Close();
    std::lock_guard store(storeLock_);
    path = newPath;
    pictureCount = 0;
    rowsLoaded = 0;
    fd_.reset(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd_.valid()) {
        lastError = kErrOpenFile;
        return 0;
    }
    const auto header = PictureBaseHeader(0);
    if (!WriteAllAt(fd_.get(), header, 0) || !FlushPictureFile()) {
        lastError = kErrWrite;
        CloseFiles();
        return 0;
    }
    endPos_ = kHeaderSize;
    thumbnails_.Create(FolderOf(path));
    return 1;
}

int CPictureBase::Open(const std::string& newPath) {
    Close();
    std::lock_guard store(storeLock_);
    path = newPath;
    pictureCount = 0;
    rowsLoaded = 0;
    fd_.reset(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (!fd_.valid()) {
        lastError = kErrOpenFile;
        return 0;
    }
    // The header is checked before anything is written: a file that is not a database is
    // left exactly as it is.
    std::array<uint8_t, kHeaderSize> header{};
    const int64_t got = ReadAt(fd_.get(), header, 0);
    int32_t count = 0;
    const int code =
        ReadPictureBaseHeader(std::span(header.data(), got < 0 ? 0 : size_t(got)), count);
    if (code != 0) {
        lastError = code;
        CloseFiles();
        return 0;
    }
    FillNameKeys();
    if (!LoadRows()) {
        CloseFiles();
        return 0;
    }
    pictureCount = count;
    thumbnails_.Open(FolderOf(path));
    return 1;
}

// Files written before records carried a name key get one from their saved names. The pass
// runs when the first record has none, and fills the records from the last to the first, so
// that a pass cut short (a crash, a full disk) runs again at the next open.
void CPictureBase::FillNameKeys() {
    const int64_t records = WholeRecordsIn(fd_.get());
    if (records == 0) return;
    uint8_t firstKeyByte = 1;
    if (!ReadAllAt(fd_.get(), std::span(&firstKeyByte, 1), kHeader + int64_t{kNameKeyAt}) ||
        firstKeyByte != 0) {
        return;
    }
    std::vector<uint8_t> chunk;
    for (int64_t end = records; end > 0;) {
        const int64_t count = std::min(kChunkRecords, end);
        const int64_t start = end - count;
        const int64_t at = kHeader + start * kRecord;
        chunk.resize(static_cast<size_t>(count * kRecord));
        if (!ReadAllAt(fd_.get(), chunk, at)) return;
        for (int64_t i = 0; i < count; ++i) {
            uint8_t* record = chunk.data() + i * kRecord;
            record[kUrlLastByteAt] = 0;
            std::memcpy(record + kNameKeyAt, record + kSavedNameAt, kNameKeyBytes);
        }
        if (!WriteAllAt(fd_.get(), chunk, at) || !FlushPictureFile()) return;
        end = start;
    }
}

int CPictureBase::LoadRows() {
    const int64_t records = WholeRecordsIn(fd_.get());
    try {
        std::vector<PictureRecord> loaded;
        loaded.reserve(static_cast<size_t>(records));
        std::vector<uint8_t> chunk;
        for (int64_t start = 0; start < records;) {
            const int64_t count = std::min(kChunkRecords, records - start);
            const int64_t at = kHeader + start * kRecord;
            chunk.resize(static_cast<size_t>(count * kRecord));
            const int64_t got = ReadAt(fd_.get(), chunk, at);
            const size_t whole =
                AppendPictureRows(std::span(chunk.data(), got < 0 ? 0 : size_t(got)), at, loaded);
            if (whole < static_cast<size_t>(count)) break;  // the file shrank while being read
            start += count;
        }
        std::unordered_map<NameKey, int32_t, NameKeyHash> names;
        names.reserve(loaded.size());
        for (const PictureRecord& row : loaded) {
            if (const auto key = KeyOf(std::string_view(row.nameKey, sizeof row.nameKey))) {
                ++names[*key];
            }
        }
        rowsLoaded = static_cast<int32_t>(loaded.size());
        endPos_ = kHeader + int64_t{rowsLoaded} * kRecord;
        rows.Assign(std::move(loaded));
        std::lock_guard guard(namesLock_);
        names_ = std::move(names);
    } catch (const std::bad_alloc&) {
        lastError = kErrNoMemory;
        rows.Clear();
        rowsLoaded = 0;
        return 0;
    }
    return 1;
}

std::optional<PictureRecord> CPictureBase::AddPicture(PictureFileRecord record,
                                                      const CBitmap32* thumbnail,
                                                      std::span<const uint8_t> encodedThumbnail) {
    std::lock_guard store(storeLock_);
    if (!HasPictureIdLeft()) {
        lastError = kErrNoPictureId;
        return std::nullopt;
    }
    record.thumbOffset = 0;
    if (thumbnail && thumbnails_.available() && saveThumbnails) {
        record.thumbOffset = encodedThumbnail.empty()  // either is 0 when nothing was stored
                                 ? thumbnails_.StoreThumbnail(*thumbnail)
                                 : thumbnails_.StoreEntry(encodedThumbnail);
    }
    record.pictureId = pictureCount + 1;
    record.downloaded = static_cast<int32_t>(std::time(nullptr));
    record.padding163 = 0;
    record.padding407 = 0;
    std::memset(record.padding425, 0, sizeof record.padding425);
    record.reserved = 0;
    record.padding435 = 0;
    if (!fd_.valid()) {
        lastError = kErrOpenFile;
        return std::nullopt;
    }
    if (endPos_ / kRecord >= kMaxRecords) {  // the next position would not fit in 32 bits
        lastError = kErrWrite;
        return std::nullopt;
    }
    pictureCount += 1;
    std::array<uint8_t, 4> countBytes{};
    StoreLE<int32_t>(countBytes, 0, pictureCount);
    if (!WriteAllAt(fd_.get(), countBytes, 7)) {
        lastError = kErrWrite;  // the count stays raised; the next addition writes it again
        return std::nullopt;
    }
    // The record goes right after the last whole record, over whatever a crash may have left
    // of a record cut short, so the file stays a whole number of records.
    const int64_t position = endPos_;
    std::array<uint8_t, kRecordSize> bytes{};
    RecordToBytes(record, bytes);
    // Written straight to the system, so the record survives the program being killed; the
    // disk is synced on Flush and Close rather than once per picture, which would make every
    // crawl worker wait for the disk in turn.
    if (!WriteAllAt(fd_.get(), bytes, position)) {
        pictureCount -= 1;
        lastError = kErrWrite;
        return std::nullopt;
    }
    endPos_ = position + kRecord;
    PictureRecord row = RowFromFileRecord(record, static_cast<int32_t>(position));
    rows.Append(row);
    IndexName(record.nameKey, +1);
    return row;
}

size_t CPictureBase::VisitRows(const std::function<void(const PictureRecord&)>& visit) const {
    std::lock_guard store(storeLock_);
    return rows.VisitRows(0, std::numeric_limits<size_t>::max(), visit);
}

bool CPictureBase::HasPictureIdLeft() const {
    const int32_t count = pictureCount;
    return count >= 0 && count < std::numeric_limits<int32_t>::max();
}

bool CPictureBase::IsRecordPosition(int32_t filePos) const {
    return filePos >= kHeader && filePos + kRecord <= endPos_ && (filePos - kHeader) % kRecord == 0;
}

int CPictureBase::UpdatePicture(PictureRecord& row, const CBitmap32* thumbnail) {
    std::lock_guard store(storeLock_);
    return UpdateLocked(row, thumbnail);
}

std::optional<PictureRecord> CPictureBase::ChangePicture(
    int32_t taskId, int32_t pictureId, const std::function<void(PictureRecord&)>& change,
    const CBitmap32* thumbnail) {
    std::lock_guard store(storeLock_);
    std::optional<PictureRecord> row = rows.FindByIds(taskId, pictureId);
    if (!row) return std::nullopt;
    change(*row);
    if (UpdateLocked(*row, thumbnail) != 1) return std::nullopt;
    return row;
}

int CPictureBase::UpdateLocked(PictureRecord& row, const CBitmap32* thumbnail) {
    if (thumbnail && thumbnails_.available() && saveThumbnails) {
        // The old entry stays in the file, unreferenced, until the thumbnails are compacted.
        if (const int32_t offset = thumbnails_.StoreThumbnail(*thumbnail)) row.thumbOffset = offset;
    }
    if (row.filePos < 11) return 0;
    // A row that is not one of this file's records (from another database, or made up) would
    // overwrite the middle of a record or the header: it is refused.
    if (!fd_.valid() || !IsRecordPosition(row.filePos)) {
        lastError = kErrWrite;
        return 0;
    }
    const PictureFileRecord record = FileRecordFromRow(row);
    row = RowFromFileRecord(record, row.filePos);  // the row as the file now holds it
    PictureRecord previous;
    if (!rows.Replace(row, &previous)) return 0;
    searchResults.Replace(row);
    reloadRequest = true;
    if (std::memcmp(previous.nameKey, row.nameKey, sizeof row.nameKey) != 0) {
        IndexName(previous.nameKey, -1);
        IndexName(row.nameKey, +1);
    }
    std::array<uint8_t, kRecordSize> bytes{};
    RecordToBytes(record, bytes);
    if (!WriteAllAt(fd_.get(), bytes, row.filePos)) {
        lastError = kErrWrite;
        return 0;
    }
    return 1;
}

std::shared_ptr<const CThumbBmp> CPictureBase::LoadThumbnail(const PictureRecord& row) {
    std::lock_guard store(storeLock_);
    return thumbnails_.LoadThumbnail(row);
}

std::optional<std::vector<uint8_t>> CPictureBase::LoadThumbnailBytes(const PictureRecord& row) {
    std::lock_guard store(storeLock_);
    return thumbnails_.ReadEntry(row.thumbOffset);
}

std::string PictureBaseErrorText(int lastError, const std::string& path) {
    switch (lastError) {
        case kErrOpenFile:
            return "The picture database " + path + " cannot be opened or made.";
        case kErrMagic:
        case kErrSizes:
            return "The file " + path +
                   " is not a picture database this program can read; it was left unchanged.";
        case kErrNoMemory:
            return "Not enough memory to read the picture database " + path + ".";
        case kErrWrite:
            return "The picture database " + path + " cannot be written.";
        case kErrNoPictureId:
            return "The picture database " + path +
                   " has no picture id left to give out (its picture counter is at the largest "
                   "id, or damaged); no picture can be added.";
        default:
            return "The picture database " + path + " cannot be used.";
    }
}

}  // namespace snap
