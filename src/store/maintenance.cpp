#include "store/maintenance.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "common/bytes.h"
#include "common/fileio.h"
#include "common/fixedtext.h"
#include "picture/jpegcodec.h"
#include "picture/thumbnail.h"
#include "records/picturerecord.h"

namespace snap {
namespace {

constexpr size_t kWriteBuffer = size_t{1} << 18;

// A temporary file written from its start through a buffer. The first failure sticks: every
// later write and Finish report it. Removed again unless Finish succeeded and the file was
// renamed away.
class CTempWriter {
public:
    CTempWriter() = default;
    CTempWriter(const CTempWriter&) = delete;
    CTempWriter& operator=(const CTempWriter&) = delete;
    ~CTempWriter() { Discard(); }

    // Creates the file afresh (CreateFresh), so a link planted under the fixed name cannot
    // redirect the write to another file.
    [[nodiscard]] bool Create(const std::string& path) {
        path_ = path;
        fd_ = CreateFresh(path, 0644);
        buffer_.reserve(kWriteBuffer);
        return fd_ >= 0;
    }
    bool Write(std::span<const uint8_t> bytes) {
        if (failed_) return false;
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        position_ += static_cast<int64_t>(bytes.size());
        if (buffer_.size() >= kWriteBuffer) Drain();
        return !failed_;
    }
    // Where the next byte goes.
    [[nodiscard]] int64_t position() const { return position_; }
    // Writes what is buffered, flushes the file to disk and closes it.
    [[nodiscard]] bool Finish() {
        Drain();
        if (!failed_ && ::fsync(fd_) != 0) failed_ = true;
        if (::close(fd_) != 0) failed_ = true;
        fd_ = -1;
        return !failed_;
    }
    // Closes and removes the file.
    void Discard() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (!path_.empty()) ::unlink(path_.c_str());
        path_.clear();
    }
    // The file was renamed away: nothing to remove any more.
    void Release() { path_.clear(); }

private:
    void Drain() {
        if (!failed_ &&
            !WriteAllAt(fd_, buffer_, position_ - static_cast<int64_t>(buffer_.size()))) {
            failed_ = true;
        }
        buffer_.clear();
    }

    std::string path_;
    int fd_ = -1;
    std::vector<uint8_t> buffer_;
    int64_t position_ = 0;
    bool failed_ = false;
};

// The two temporary files of a run and what the steps write into them.
struct RunFiles {
    CTempWriter pictures;
    CTempWriter thumbnails;

    // Appends a thumbnail entry and sets offset to it, or to 0 when none was written because
    // the offset would not fit a record; false only when the write failed.
    [[nodiscard]] bool WriteEntry(std::span<const uint8_t> jpeg, int32_t& offset) {
        offset = 0;
        const int64_t at = thumbnails.position();
        if (at + 4 + static_cast<int64_t>(jpeg.size()) > std::numeric_limits<int32_t>::max()) {
            return true;
        }
        std::array<uint8_t, 4> length{};
        StoreLE<uint32_t>(length, 0, static_cast<uint32_t>(jpeg.size()));
        if (!thumbnails.Write(length) || !thumbnails.Write(jpeg)) return false;
        offset = static_cast<int32_t>(at);
        return true;
    }
    // Appends the record of the row as UpdatePicture writes it.
    [[nodiscard]] bool WriteRecord(const PictureRecord& row) {
        std::array<uint8_t, CPictureBase::kRecordSize> bytes{};
        RecordToBytes(FileRecordFromRow(row), bytes);
        return pictures.Write(bytes);
    }
};

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

std::string FileIn(const std::string& folder, const char* name) {
    return (std::filesystem::path(folder) / name).string();
}

struct Paths {
    std::string folder;
    std::string pictureBase;
    std::string thumbnailBase;
    std::string pictureTemp;
    std::string thumbnailTemp;
    std::string backup;
};

Paths PathsOf(const CPictureBase& base) {
    Paths p;
    p.folder = FolderOf(base.path);
    p.pictureBase = base.path;
    p.thumbnailBase = FileIn(p.folder, CThumbnailBase::kFileName);
    p.pictureTemp = FileIn(p.folder, kPictureTempName);
    p.thumbnailTemp = FileIn(p.folder, kThumbnailTempName);
    p.backup = FileIn(p.folder, kPictureBackupName);
    return p;
}

[[nodiscard]] bool WriteHeaders(RunFiles& files, int32_t pictureCount, uint32_t thumbnailCount) {
    return files.pictures.Write(PictureBaseHeader(pictureCount)) &&
           files.thumbnails.Write(ThumbnailBaseHeader(thumbnailCount));
}

enum class Replaced { kNothing, kOne, kBoth };

// Puts the finished temporary files in place of the databases, in the order of the kind.
// Each is renamed over its database only once it is wholly on disk, so a database is always
// either the old file or the new one; a failure is reported, never taken for success.
[[nodiscard]] Replaced Replace(MaintenanceKind kind, const Paths& p, RunFiles& files) {
    if (!files.pictures.Finish() || !files.thumbnails.Finish()) return Replaced::kNothing;
    const bool dataFirst = kind != MaintenanceKind::kOptimizeProjectData;
    if (!dataFirst && !CopyFileReplacing(p.pictureBase, p.backup)) return Replaced::kNothing;
    CTempWriter& first = dataFirst ? files.pictures : files.thumbnails;
    CTempWriter& second = dataFirst ? files.thumbnails : files.pictures;
    if (!RenameReplacing(dataFirst ? p.pictureTemp : p.thumbnailTemp,
                         dataFirst ? p.pictureBase : p.thumbnailBase)) {
        return Replaced::kNothing;
    }
    first.Release();
    if (!RenameReplacing(dataFirst ? p.thumbnailTemp : p.pictureTemp,
                         dataFirst ? p.thumbnailBase : p.pictureBase)) {
        return Replaced::kOne;
    }
    second.Release();
    return Replaced::kBoth;
}

// The frame the three commands share: temporary files, headers, every row through step with
// a cancel check before it, then the replacement. step(row, old, files) gets the row with its
// thumbOffset cleared and the row as it was; it returns false when a write failed. count is
// the step's tally, reported on success.
template <typename Step>
MaintenanceResult RunRows(MaintenanceKind kind, CPictureBase& base, CRowProgress& progress,
                          Step step, const int64_t& count) {
    MaintenanceResult result;
    // A closed database keeps the path it had: running on it would replace the files of a
    // project no longer open with empty ones.
    if (!base.isOpen()) return result;
    const Paths p = PathsOf(base);
    RunFiles files;
    if (!files.pictures.Create(p.pictureTemp) || !files.thumbnails.Create(p.thumbnailTemp)) {
        return result;
    }
    // The thumbnail file's count is the number the picture views last counted; nothing reads it.
    if (!WriteHeaders(files, base.pictureCount, static_cast<uint32_t>(base.rows.total()))) {
        return result;
    }
    const std::vector<PictureRecord> rows = base.rows.AllRows();
    progress.SetTotal(static_cast<int64_t>(rows.size()));
    for (const PictureRecord& old : rows) {
        progress.Poll();
        if (progress.cancelled()) {
            result.code = kMaintenanceCancelled;
            return result;
        }
        PictureRecord row = old;
        row.thumbOffset = 0;
        if (!step(row, old, files)) return result;
        progress.Step(old.state != kPictureDeleted);
    }
    // The databases are renamed over while still open: on Linux the open files keep their old
    // content, so a replacement that failed before any rename leaves the database working as
    // it was. Once a file was replaced the database is closed, so that nothing is written into
    // a file no longer in the folder, and the caller must reopen the project.
    const Replaced replaced = Replace(kind, p, files);
    if (replaced == Replaced::kNothing) return result;
    base.Close();
    result.reopen = true;
    if (replaced == Replaced::kBoth) {
        result.code = kMaintenanceDone;
        result.count = count;
    }
    return result;
}

// Writes the row's current thumbnail entry again; a missing, oversized or unreadable entry
// leaves the row without thumbnail. False only when the write failed.
[[nodiscard]] bool CopyThumbnail(CPictureBase& base, PictureRecord& row, const PictureRecord& old,
                                 RunFiles& files, int64_t& saved) {
    if (old.thumbOffset < CThumbnailBase::kHeaderSize) return true;
    const auto bytes = base.LoadThumbnailBytes(old);
    if (!bytes) return true;
    if (!files.WriteEntry(*bytes, row.thumbOffset)) return false;
    if (row.thumbOffset != 0) ++saved;
    return true;
}

}  // namespace

MaintenanceResult RebuildThumbnails(CPictureBase& base, CRowProgress& progress, int boxWidth,
                                    int boxHeight) {
    const std::string folder = FolderOf(base.path);
    CThumbnail maker;
    maker.maxWidth = boxWidth;
    maker.maxHeight = boxHeight;
    int64_t rebuilt = 0;
    const auto step = [&](PictureRecord& row, const PictureRecord&, RunFiles& files) {
        if (row.state != kPictureDeleted) {
            // A picture that cannot be read or encoded gets no thumbnail; the run goes on.
            const auto file = PictureFilePath(folder, GetText(row.savedName));
            const CThumbBmp* made =
                file ? maker.MakeThumbnail(file->string(), std::string(GetText(row.fileName)))
                     : nullptr;
            const auto jpeg = made ? EncodeJpeg(made->bitmap, kMaxThumbnailBytes) : std::nullopt;
            if (jpeg) {
                if (!files.WriteEntry(*jpeg, row.thumbOffset)) return false;
                if (row.thumbOffset != 0) ++rebuilt;
            }
        }
        return files.WriteRecord(row);
    };
    return RunRows(MaintenanceKind::kRebuildThumbnails, base, progress, step, rebuilt);
}

MaintenanceResult OptimizeThumbnails(CPictureBase& base, CRowProgress& progress) {
    int64_t saved = 0;
    const auto step = [&](PictureRecord& row, const PictureRecord& old, RunFiles& files) {
        if (row.state != kPictureDeleted && !CopyThumbnail(base, row, old, files, saved)) {
            return false;
        }
        return files.WriteRecord(row);
    };
    return RunRows(MaintenanceKind::kOptimizeThumbnails, base, progress, step, saved);
}

MaintenanceResult OptimizeProjectData(CPictureBase& base, CRowProgress& progress) {
    const std::string folder = FolderOf(base.path);
    int64_t saved = 0;
    const auto step = [&](PictureRecord& row, const PictureRecord& old, RunFiles& files) {
        if (row.state == kPictureDeleted) {
            // The row leaves the database, and its picture file goes with it. A saved name
            // that leads out of the project folder touches no file.
            if (const auto file = PictureFilePath(folder, GetText(row.savedName))) {
                std::error_code ignored;
                std::filesystem::remove(*file, ignored);
            }
            return true;
        }
        int64_t thumbnails = 0;
        if (!CopyThumbnail(base, row, old, files, thumbnails) || !files.WriteRecord(row)) {
            return false;
        }
        ++saved;
        return true;
    };
    return RunRows(MaintenanceKind::kOptimizeProjectData, base, progress, step, saved);
}

MaintenanceResult RunMaintenance(MaintenanceKind kind, CPictureBase& base, CRowProgress& progress,
                                 int boxWidth, int boxHeight) {
    switch (kind) {
        case MaintenanceKind::kRebuildThumbnails:
            return RebuildThumbnails(base, progress, boxWidth, boxHeight);
        case MaintenanceKind::kOptimizeThumbnails:
            return OptimizeThumbnails(base, progress);
        case MaintenanceKind::kOptimizeProjectData:
            return OptimizeProjectData(base, progress);
    }
    return {};
}

std::string MaintenanceSummary(MaintenanceKind kind, int64_t count) {
    const char* format = "%ld Thumbnails rebuilded!";
    if (kind == MaintenanceKind::kOptimizeThumbnails) format = "%ld Thumbnails saved.";
    if (kind == MaintenanceKind::kOptimizeProjectData)
        format = "%ld pictures and thumbnails saved.";
    char text[96];
    std::snprintf(text, sizeof text, format, static_cast<long>(count));
    return text;
}

const char* MaintenanceFailureText(MaintenanceKind kind) {
    switch (kind) {
        case MaintenanceKind::kRebuildThumbnails:
            return "Can't rebuild thumbnails database,please check the file attribute and disk "
                   "space.";
        case MaintenanceKind::kOptimizeThumbnails:
            return "Can't optimize thumbnails database,please check the file attribute and disk "
                   "space.";
        case MaintenanceKind::kOptimizeProjectData:
            break;
    }
    return "Can't optimize project database,please check the file attribute and disk space.";
}

}  // namespace snap
