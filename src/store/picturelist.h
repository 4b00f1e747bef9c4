#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "records/picturerecord.h"

namespace snap {

// The eleven sort keys of the picture views (keys 1 to 6 are also the detail columns).
enum PictureSortKey : int {
    kSortNone = 0,  // the order the rows arrived in (file order, then additions)
    kSortByName = 1,
    kSortBySize = 2,
    kSortByType = 3,
    kSortByCreated = 4,
    kSortByDownloaded = 5,
    kSortByNotes = 6,
    kSortByReferrer = 7,
    kSortByWidth = 8,
    kSortByHeight = 9,
    kSortByArea = 10,
    kSortByDefinition = 11,
};

[[nodiscard]] constexpr bool IsPictureSortKey(int key) {
    return key >= kSortByName && key <= kSortByDefinition;
}

// A list of picture rows in the order the picture views show them, with the operations the
// views page and count with. The picture database keeps one over every record of its file;
// the search keeps a second one over its results.
//
// Task filter: 0 is every task, any other value one task. After CountForTask or Sort with a
// task filter the rows of each task are adjacent; every operation with a task filter works on
// the run of rows that starts at the task's first row and ends before the next row of another
// task. Rows appended since the last sort stay at the end until the next CountForTask.
// Deleted rows (state 2) are never counted, paged or found.
//
// Thread safety: every operation holds the list's own lock (the rows lock) for its whole run,
// so any thread may call them. Where the picture database's store lock is needed too, it is
// taken first.
class CPictureList {
public:
    CPictureList() = default;
    CPictureList(const CPictureList&) = delete;
    CPictureList& operator=(const CPictureList&) = delete;

    // Brings the order up to date for taskId, makes taskId the filter and returns the number
    // of non-deleted rows under it.
    int32_t CountForTask(int32_t taskId);
    // Fills the page list with the page's non-deleted rows; returns how many.
    int32_t FetchPage(int32_t taskId, int32_t perPage, int32_t page);
    // The page (1-based) holding the first non-deleted row with pictureId; -1 when none.
    [[nodiscard]] int32_t PageOfPicture(int32_t taskId, int32_t perPage, int32_t pictureId) const;
    // The last row of a full page; nothing when fewer rows remain.
    [[nodiscard]] std::optional<PictureRecord> LastRowOfPage(int32_t taskId, int32_t perPage,
                                                             int32_t page) const;
    // The first row with the id, unless there is none or it is deleted.
    [[nodiscard]] std::optional<PictureRecord> FindById(int32_t pictureId) const;
    // The row with the task and picture id, unless there is none or it is deleted. Uses an
    // index, never a walk of the rows.
    [[nodiscard]] std::optional<PictureRecord> FindByIds(int32_t taskId, int32_t pictureId) const;
    // Stable sort of the whole list by key, then (with a task filter) grouped by task. Clears
    // the stale flag. Returns the number of non-deleted rows under the filter, or -1 (and
    // changes nothing) for an unknown key.
    int32_t Sort(bool ascending, int key);

    // Adds a row at the end and marks the order stale.
    void Append(PictureRecord row);
    // Replaces every field of the row with the same taskId and pictureId, handing the old
    // values to previous when given. False when there is no such row.
    bool Replace(const PictureRecord& row, PictureRecord* previous = nullptr);
    // Replaces the whole list (in the given order); filter and last sort are kept, and the
    // order is marked stale so the next CountForTask applies the last sort.
    void Assign(std::vector<PictureRecord> rows);
    void Clear();

    // Copies, for callers that walk rows while changing them through the database.
    [[nodiscard]] std::vector<PictureRecord> page() const;
    // The non-deleted rows under a task filter, in list order.
    [[nodiscard]] std::vector<PictureRecord> TaskRows(int32_t taskId) const;
    // Every row, deleted ones included, in list order.
    [[nodiscard]] std::vector<PictureRecord> AllRows() const;
    // Calls visit for the rows at list positions begin to end - 1 (deleted ones included, the
    // range cut to the list), in list order, all under the rows lock; returns how many it
    // visited. visit must not use this list. Lets a long walk see rows without copying them.
    size_t VisitRows(size_t begin, size_t end,
                     const std::function<void(const PictureRecord&)>& visit) const;

    [[nodiscard]] size_t size() const;
    [[nodiscard]] bool stale() const;
    [[nodiscard]] int32_t filter() const;
    // Rows counted by the last CountForTask or Sort.
    [[nodiscard]] int32_t total() const;
    [[nodiscard]] int lastKey() const;
    [[nodiscard]] bool lastAscending() const;

private:
    // What the walks over the list read of a row, kept apart from the rows so that counting
    // and paging 200,000 rows stays within the processor's caches.
    struct RowKey {
        int32_t taskId = 0;
        int32_t pictureId = 0;
        uint8_t state = 0;
    };
    [[nodiscard]] static RowKey KeyOf(const PictureRecord& row) {
        return {row.taskId, row.pictureId, row.state};
    }
    [[nodiscard]] const RowKey& KeyAt(size_t position) const { return keys_[order_[position]]; }
    [[nodiscard]] bool LiveAt(size_t position) const {
        return KeyAt(position).state != kPictureDeleted;
    }
    struct Run {
        size_t begin = 0;
        size_t end = 0;
    };
    [[nodiscard]] const PictureRecord& At(size_t position) const { return rows_[order_[position]]; }
    [[nodiscard]] Run RunOf(int32_t taskId) const;
    [[nodiscard]] int32_t CountLive(Run run) const;
    // Position of the first row of the page, or run.end; skip counts non-deleted rows.
    [[nodiscard]] size_t SkipLive(Run run, int64_t skip) const;
    void SortByKey(int key, bool ascending);
    void GroupByTask();
    void RestoreArrivalOrder();
    void ApplyLastSort();

    mutable std::mutex lock_;                       // the rows lock
    std::vector<PictureRecord> rows_;               // in arrival order; never reordered
    std::vector<RowKey> keys_;                      // beside rows_, index for index
    std::vector<uint32_t> order_;                   // list order: indexes into rows_
    std::unordered_map<uint64_t, uint32_t> byIds_;  // (taskId, pictureId) -> first index
    std::vector<PictureRecord> page_;
    int32_t filter_ = 0;
    int32_t total_ = 0;
    int lastKey_ = kSortNone;
    bool lastAscending_ = true;
    bool stale_ = false;
};

}  // namespace snap
