#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/fileio.h"
#include "common/paths.h"
#include "picture/bitmap.h"
#include "records/picturerecord.h"
#include "store/picturelist.h"
#include "store/thumbnailbase.h"

namespace snap {

// Checks the 19-byte header of a picture database image: 0 when it is one (pictureCount is
// then set), 11002 when the magic is wrong, 11003 when the sizes are not 436 and 19.
[[nodiscard]] int ReadPictureBaseHeader(std::span<const uint8_t> bytes, int32_t& pictureCount);
// The 19-byte header of a picture database holding pictureCount as its largest picture id.
[[nodiscard]] std::array<uint8_t, 19> PictureBaseHeader(int32_t pictureCount);

// Appends the rows of the whole records in bytes, whose first byte lies at file offset
// firstPos; a partial record at the end is ignored. Returns the number of rows appended.
size_t AppendPictureRows(std::span<const uint8_t> bytes, int64_t firstPos,
                         std::vector<PictureRecord>& rows);

// The picture database "SnapInfo.dat" of a project folder, with its thumbnail part: a 19-byte
// header, then one 436-byte record per picture in the order they were added. Records are only
// appended or rewritten in place; every record is written to the system at once (it survives
// the program being killed) and the files are synced to disk by Flush and Close.
//
// Threads: owned by the project on the user-interface thread. AddPicture, UpdatePicture, the
// thumbnail reads and Flush may be called from any thread. Locks, always taken in this order:
// the store lock (every operation on the two files), the rows lock of `rows`, the lock of
// `searchResults`, then the name lock of the duplicate lookup. The crawl's record mutex is
// taken before all of them.
class CPictureBase {
public:
    CPictureBase() = default;
    CPictureBase(const CPictureBase&) = delete;
    CPictureBase& operator=(const CPictureBase&) = delete;
    ~CPictureBase() { Close(); }

    static constexpr const char* kFileName = "SnapInfo.dat";
    static constexpr int32_t kRecordSize = 436;
    static constexpr int32_t kHeaderSize = 19;
    // Characters of a content-derived name compared by the duplicate lookup.
    static constexpr size_t kNameKeyCompared = 19;

    // Makes a new, empty database at path (emptying an existing file) and a new thumbnail
    // file in the same folder. Returns 1, or 0 when the picture file cannot be made.
    [[nodiscard]] int Create(const std::string& path);
    // Loads the database at path into `rows` and opens or makes the thumbnail file. Returns
    // 1, or 0 with lastError 11001, 11002, 11003 or 11005. A file that is not a database is
    // neither read into rows nor written.
    [[nodiscard]] int Open(const std::string& path);
    // Closes both files and empties `rows` and `searchResults`.
    void Close();
    // Flushes both files; 0 when flushing the picture file fails.
    [[nodiscard]] int Flush();

    // Stores a new picture: its thumbnail (when one is given, the thumbnail file is open and
    // saveThumbnails is on), then its record with the next picture id and the current time.
    // encodedThumbnail, when not empty, is the thumbnail's entry already encoded
    // (EncodeThumbnailEntry), stored in place of encoding the bitmap again.
    // Returns the new row, or nothing with lastError 11001, 11006 or 11009 (no id is left).
    [[nodiscard]] std::optional<PictureRecord> AddPicture(
        PictureFileRecord record, const CBitmap32* thumbnail,
        std::span<const uint8_t> encodedThumbnail = {});
    // True while the counter can give out another picture id: ids run from 1 to the largest
    // 32-bit one, and a counter outside 0 .. largest - 1 (damaged, or used up) gives none.
    [[nodiscard]] bool HasPictureIdLeft() const;
    // Writes a changed row back (notes, state, a new thumbnail) and replaces the row with the
    // same task and picture id in `rows` and `searchResults`; sets reloadRequest. The row's
    // texts are cut to their limits and, when a thumbnail was stored, its thumbOffset set.
    // Returns 1, or 0 (unknown row, a position that is not one of the file's records, or a
    // failed write, code 11006).
    [[nodiscard]] int UpdatePicture(PictureRecord& row, const CBitmap32* thumbnail);
    // Changes the row with the task and picture id as `rows` holds it at this moment and writes
    // it back as UpdatePicture does, all under the store lock, so that a writer holding an older
    // copy of the row (a picture view's page, its thumbnail loader) never undoes a change made
    // since. change runs under the store lock and must not use the database. Returns the row
    // as written; nothing when there is no such row, it is deleted, or the write failed.
    [[nodiscard]] std::optional<PictureRecord> ChangePicture(
        int32_t taskId, int32_t pictureId, const std::function<void(PictureRecord&)>& change,
        const CBitmap32* thumbnail);

    // True when a picture whose content-derived name starts with the same 19 characters as
    // name is in the database (deleted ones included). Uses an index, never the rows.
    [[nodiscard]] bool HoldsPictureNamed(std::string_view name) const;
    // Claims a content-derived name for a picture being downloaded, so that a second download
    // of the same picture from another address, running at the same time, is recognised as a
    // duplicate before either is recorded. False when the picture is recorded or claimed.
    [[nodiscard]] bool ClaimPictureName(std::string_view name);
    // Gives a claim up: the download failed, or its picture has been recorded (or refused).
    void ReleasePictureName(std::string_view name);

    // Calls visit for every row of `rows` (deleted ones included), in list order, holding the
    // store lock and the rows lock for the whole walk: no picture is added or rewritten
    // meanwhile, so the walk sees the rows and pictureCount as one state, without copying
    // them. visit must not use this database. Returns the number of rows visited.
    size_t VisitRows(const std::function<void(const PictureRecord&)>& visit) const;

    // The row's thumbnail, or nothing; see CThumbnailBase::LoadThumbnail.
    [[nodiscard]] std::shared_ptr<const CThumbBmp> LoadThumbnail(const PictureRecord& row);
    // The JPEG bytes of the row's thumbnail entry, or nothing.
    [[nodiscard]] std::optional<std::vector<uint8_t>> LoadThumbnailBytes(const PictureRecord& row);
    [[nodiscard]] bool thumbnailsAvailable() const;
    [[nodiscard]] bool isOpen() const;

    std::atomic<int32_t> pictureCount{0};  // the largest picture id given out
    std::atomic<int> lastError{0};
    int32_t rowsLoaded = 0;  // records read by the last Open
    std::string path;
    // "Store thumbnails": the owner keeps it in step with the setting.
    std::atomic<bool> saveThumbnails{true};
    // Set whenever a row is rewritten; the picture views reload their page and clear it.
    std::atomic<bool> reloadRequest{false};
    CPictureList rows;           // every record of the file, deleted ones included
    CPictureList searchResults;  // the rows the search found

private:
    using NameKey = std::array<char, kNameKeyCompared>;
    struct NameKeyHash {
        size_t operator()(const NameKey& key) const noexcept;
    };
    [[nodiscard]] static std::optional<NameKey> KeyOf(std::string_view text);
    void IndexName(const char (&nameKey)[20], int delta);
    void CloseFiles();
    [[nodiscard]] bool FlushPictureFile();
    [[nodiscard]] bool IsRecordPosition(int32_t filePos) const;
    void FillNameKeys();
    [[nodiscard]] int LoadRows();
    [[nodiscard]] int UpdateLocked(PictureRecord& row, const CBitmap32* thumbnail);

    mutable std::mutex storeLock_;  // the store lock
    CThumbnailBase thumbnails_;
    CUniqueFd fd_;
    int64_t endPos_ = 0;  // end of the last whole record: where the next record goes

    mutable std::mutex namesLock_;
    std::unordered_map<NameKey, int32_t, NameKeyHash> names_;  // key -> number of records
    std::unordered_set<NameKey, NameKeyHash> claimed_;         // downloads in progress
};

// What to tell the user when a picture database cannot be opened or made.
[[nodiscard]] std::string PictureBaseErrorText(int lastError, const std::string& path);

}  // namespace snap
