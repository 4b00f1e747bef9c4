/*
 * Holds the rows of the picture database in arrival order (rows_, with their keys_ and the byIds_
 * index). It also holds order_, a list of indexes into them that sorting and task grouping
 * rearrange while the rows themselves never move. Paging, counting and lookups walk order_ through
 * a task's run and use only the positions LiveAt accepts. Append and Assign mark the order stale.
 * The next CountForTask then applies the last sort again, and groups by task when a task is
 * filtered. Every public method holds lock_ for its whole body.
 */
#include "store/picturelist.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <span>
#include <string_view>

#include "common/fixedtext.h"

namespace snap {
namespace {

// Each id is cast to unsigned first, so a negative picture id cannot sign-extend into the task
// half; task 2, picture 5 gives 0x0000000200000005.
uint64_t IdsKey(int32_t taskId, int32_t pictureId) {
    return (uint64_t{static_cast<uint32_t>(taskId)} << 32) | static_cast<uint32_t>(pictureId);
}

bool IsTextKey(int key) {
    return key == kSortByName || key == kSortByNotes || key == kSortByReferrer;
}

// The numeric sort value of a row, compared as the key's type is (signed 32- or 8-bit).
int64_t NumberOf(const PictureRecord& row, int key) {
    switch (key) {
        case kSortBySize:
            return row.size;
        case kSortByType:
            return static_cast<int8_t>(row.type);
        case kSortByCreated:
            return row.created;
        case kSortByDownloaded:
            return row.downloaded;
        case kSortByWidth:
            return row.width;
        case kSortByHeight:
            return row.height;
        // A 32-bit product, wrapping as the stored record's arithmetic does.
        case kSortByArea:
            // For example, height 70000 and width 70000 give 4,900,000,000, which wraps modulo
            // 2^32 to 605,032,704.
            return static_cast<int32_t>(static_cast<uint32_t>(row.height) *
                                        static_cast<uint32_t>(row.width));
        case kSortByDefinition:
            return row.dpi;
        default:
            // Any other key gives every row the same value, so the stable sort leaves the order as
            // it was.
            return 0;
    }
}

std::string_view TextOf(const PictureRecord& row, int key) {
    switch (key) {
        case kSortByName:
            return GetText(row.fileName);
        case kSortByNotes:
            return GetText(row.notes);
        default:
            // IsTextKey lets only kSortByReferrer reach this branch, and it uses the address.
            return row.url;
    }
}

// Eight bytes of a text from offset as a big-endian number, zeros after its end: comparing
// these orders texts as comparing their bytes as unsigned characters does, up to ties.
uint64_t BytesAt(std::string_view text, size_t offset) {
    // When eight bytes remain from offset, they are copied whole; memcpy avoids an unaligned read.
    if (offset + 8 <= text.size()) {
        uint64_t value = 0;
        std::memcpy(&value, text.data() + offset, 8);
        return __builtin_bswap64(value);  // the first byte becomes the most significant
    }
    // Near the end, bytes are shifted in one at a time with zeros past the end; "abc" at offset 0
    // gives 0x6162630000000000.
    uint64_t value = 0;
    for (size_t i = offset; i < offset + 8; ++i) {
        value = (value << 8) | (i < text.size() ? static_cast<uint8_t>(text[i]) : 0u);
    }
    return value;
}

// The number of leading bytes every text shares (addresses mostly start alike); the
// comparison keys are taken after them.
size_t CommonPrefix(const std::vector<std::string_view>& texts) {
    if (texts.empty()) return 0;
    size_t common = texts.front().size();
    for (const std::string_view text : texts) {
        size_t i = 0;
        while (i < common && i < text.size() && text[i] == texts.front()[i]) ++i;
        common = i;
        if (common == 0) break;
    }
    return common;
}

struct NumberEntry {
    int64_t key;
    uint32_t position;
};

// Sixteen bytes of a text from an offset, and how many bytes the text has from there (capped
// at 17: more than the window holds). Texts hold no zero bytes, so equal windows with the same
// count are equal texts up to the window's end; of two texts whose windows match, the shorter
// is the other's prefix and comes first.
struct TextEntry {
    uint64_t high;
    uint64_t low;
    uint32_t length;
    uint32_t position;
};
constexpr size_t kTextWindow = 16;

void FillTextKeys(std::span<TextEntry> entries, const std::vector<std::string_view>& texts,
                  size_t offset) {
    for (TextEntry& entry : entries) {
        const std::string_view text = texts[entry.position];
        entry.high = BytesAt(text, offset);
        entry.low = BytesAt(text, offset + 8);
        // The count is capped at 17 so that "exactly 16 bytes left" stays apart from "more than
        // the window holds", which decides whether a run needs another pass.
        const size_t left = text.size() > offset ? text.size() - offset : 0;
        entry.length = static_cast<uint32_t>(std::min(left, kTextWindow + 1));
    }
}

bool SameWindow(const TextEntry& a, const TextEntry& b) {
    return a.high == b.high && a.low == b.low && a.length == b.length;
}

// Orders positions 0..n-1 by their texts as unsigned bytes, equal texts by position. Sorts on
// sixteen bytes at a time: a run of entries whose windows match and go on past them is sorted
// again on the next sixteen bytes, so that whole texts are read only where they share long
// prefixes, and every comparison is between numbers held in the entries.
std::vector<TextEntry> SortTexts(const std::vector<std::string_view>& texts, bool ascending) {
    std::vector<TextEntry> entries(texts.size());
    for (size_t i = 0; i < entries.size(); ++i) entries[i].position = static_cast<uint32_t>(i);
    // Descending order inverts the window and length comparisons but not the position, so equal
    // texts keep their old order in both directions.
    const auto less = [ascending](const TextEntry& a, const TextEntry& b) {
        if (a.high != b.high) return ascending ? a.high < b.high : b.high < a.high;
        if (a.low != b.low) return ascending ? a.low < b.low : b.low < a.low;
        if (a.length != b.length) return ascending ? a.length < b.length : b.length < a.length;
        return a.position < b.position;
    };
    struct Range {
        size_t begin;
        size_t end;
        size_t offset;
    };
    // An explicit stack of ranges replaces recursion. The first range covers everything, read from
    // just after the prefix all texts share.
    std::vector<Range> work{{0, entries.size(), CommonPrefix(texts)}};
    while (!work.empty()) {
        const Range range = work.back();
        work.pop_back();
        const std::span<TextEntry> part(entries.data() + range.begin, range.end - range.begin);
        // The keys of a range are filled again at its new offset before sorting. Its entries
        // matched on every earlier window, so reordering them inside the range cannot break the
        // outer order.
        FillTextKeys(part, texts, range.offset);
        std::sort(part.begin(), part.end(), less);
        for (size_t first = range.begin; first < range.end;) {
            size_t next = first + 1;
            while (next < range.end && SameWindow(entries[first], entries[next])) ++next;
            // Only a run whose windows match and whose length is 17 (texts going on past the
            // window) needs the next 16 bytes. A run with a shorter length holds equal texts,
            // already in position order.
            if (next - first > 1 && entries[first].length > kTextWindow) {
                work.push_back({first, next, range.offset + kTextWindow});
            }
            first = next;
        }
    }
    return entries;
}

}  // namespace

// Every sort keeps equal rows in the order they had: the position in the old order is the
// last part of every comparison, so an unstable sort of the entries is a stable sort of rows.
void CPictureList::SortByKey(int key, bool ascending) {
    std::vector<uint32_t> sorted(order_.size());
    if (IsTextKey(key)) {
        std::vector<std::string_view> texts(order_.size());
        for (size_t i = 0; i < order_.size(); ++i) texts[i] = TextOf(At(i), key);
        const std::vector<TextEntry> entries = SortTexts(texts, ascending);
        // entries[i].position is a position in the old order, so order_ maps it back to a row
        // index.
        for (size_t i = 0; i < entries.size(); ++i) sorted[i] = order_[entries[i].position];
    } else {
        std::vector<NumberEntry> entries(order_.size());
        for (size_t i = 0; i < order_.size(); ++i) {
            const int64_t value = NumberOf(At(i), key);
            // Descending negates the key. The values come from 32- or 8-bit fields, so the
            // negation cannot overflow int64, and the position tie-break keeps the sort stable.
            entries[i] = {ascending ? value : -value, static_cast<uint32_t>(i)};
        }
        std::sort(entries.begin(), entries.end(), [](const NumberEntry& a, const NumberEntry& b) {
            return a.key != b.key ? a.key < b.key : a.position < b.position;
        });
        for (size_t i = 0; i < entries.size(); ++i) sorted[i] = order_[entries[i].position];
    }
    order_ = std::move(sorted);
}

// A stable counting sort by task id: the tasks are few, the rows many.
void CPictureList::GroupByTask() {
    std::vector<int32_t> taskOf(order_.size());
    std::unordered_map<int32_t, uint32_t> bucketOf;
    for (size_t i = 0; i < order_.size(); ++i) {
        taskOf[i] = KeyAt(i).taskId;
        bucketOf.emplace(taskOf[i], 0);
    }
    std::vector<int32_t> tasks;
    tasks.reserve(bucketOf.size());
    for (const auto& [task, bucket] : bucketOf) tasks.push_back(task);
    std::sort(tasks.begin(), tasks.end());
    // There is one slot per bucket plus one. Counts go into start[b + 1], so after the prefix sum
    // start[b] is the first slot of bucket b. For tasks 3 and 7 with 2 and 1 rows, start becomes
    // {0, 2, 3}.
    std::vector<size_t> start(tasks.size() + 1, 0);
    for (size_t b = 0; b < tasks.size(); ++b) bucketOf[tasks[b]] = static_cast<uint32_t>(b);
    std::vector<uint32_t> bucket(order_.size());
    int32_t lastTask = 0;
    uint32_t lastBucket = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        // The bucket is looked up again only when the task changes between neighbours. The i == 0
        // test makes the first row look up its bucket even though lastTask starts at 0.
        if (i == 0 || taskOf[i] != lastTask) {
            lastTask = taskOf[i];
            lastBucket = bucketOf[lastTask];
        }
        bucket[i] = lastBucket;
        ++start[lastBucket + 1];
    }
    for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    std::vector<uint32_t> grouped(order_.size());
    // Walking order_ forward and advancing start keeps each task's rows in their sorted order, so
    // grouping is stable over the last sort.
    for (size_t i = 0; i < order_.size(); ++i) grouped[start[bucket[i]]++] = order_[i];
    order_ = std::move(grouped);
}

void CPictureList::RestoreArrivalOrder() {
    std::iota(order_.begin(), order_.end(), 0u);
}

void CPictureList::ApplyLastSort() {
    if (lastKey_ == kSortNone) {
        RestoreArrivalOrder();
    } else {
        SortByKey(lastKey_, lastAscending_);
    }
}

CPictureList::Run CPictureList::RunOf(int32_t taskId) const {
    // Task 0 stands for every row. For any other task, the run is the first block of that task's
    // rows, which is all of them only after GroupByTask. A task with no rows gives an empty run at
    // the end.
    if (taskId == 0) return {0, order_.size()};
    Run run;
    run.begin = order_.size();
    for (size_t i = 0; i < order_.size(); ++i) {
        if (KeyAt(i).taskId == taskId) {
            run.begin = i;
            break;
        }
    }
    run.end = run.begin;
    while (run.end < order_.size() && KeyAt(run.end).taskId == taskId) ++run.end;
    return run;
}

int32_t CPictureList::CountLive(Run run) const {
    int32_t count = 0;
    for (size_t i = run.begin; i < run.end; ++i) count += LiveAt(i) ? 1 : 0;
    return count;
}

size_t CPictureList::SkipLive(Run run, int64_t skip) const {
    int64_t seen = 0;
    for (size_t i = run.begin; i < run.end; ++i) {
        if (!LiveAt(i)) continue;
        if (seen == skip) return i;
        ++seen;
    }
    return run.end;
}

int32_t CPictureList::CountForTask(int32_t taskId) {
    std::lock_guard rows(lock_);
    // Stale after Append or Assign: the last sort is applied again, then grouped when a task is
    // filtered.
    if (stale_) {
        ApplyLastSort();
        if (taskId != 0) GroupByTask();
        stale_ = false;
    } else if (filter_ == 0 && taskId != 0) {
        GroupByTask();
    } else if (filter_ != 0 && taskId == 0) {
        ApplyLastSort();  // undoes the grouping
    }
    filter_ = taskId;
    total_ = CountLive(RunOf(taskId));
    return total_;
}

int32_t CPictureList::FetchPage(int32_t taskId, int32_t perPage, int32_t page) {
    std::lock_guard rows(lock_);
    page_.clear();
    if (perPage <= 0) return 0;
    const Run run = RunOf(taskId);
    // Pages below 1 count as page 1, and the product is taken in 64 bits; 50 per page and page 3
    // skip 100 live rows.
    const int64_t skip = int64_t{std::max(page, 1) - 1} * perPage;
    for (size_t i = SkipLive(run, skip); i < run.end && page_.size() < size_t(perPage); ++i) {
        if (LiveAt(i)) page_.push_back(At(i));
    }
    return static_cast<int32_t>(page_.size());
}

int32_t CPictureList::PageOfPicture(int32_t taskId, int32_t perPage, int32_t pictureId) const {
    std::lock_guard rows(lock_);
    if (perPage <= 0) return -1;
    const Run run = RunOf(taskId);
    int32_t before = 0;
    for (size_t i = run.begin; i < run.end; ++i) {
        if (!LiveAt(i)) continue;
        // Pages are counted from 1: with 120 live rows before the picture and 50 per page, it is
        // on page 3.
        if (KeyAt(i).pictureId == pictureId) return before / perPage + 1;
        ++before;
    }
    return -1;
}

std::optional<PictureRecord> CPictureList::LastRowOfPage(int32_t taskId, int32_t perPage,
                                                         int32_t page) const {
    std::lock_guard rows(lock_);
    if (perPage <= 0) return std::nullopt;
    const Run run = RunOf(taskId);
    int32_t seen = 0;
    for (size_t i = SkipLive(run, int64_t{std::max(page, 1) - 1} * perPage); i < run.end; ++i) {
        // A row comes back only when the page is full; a partly filled last page gives nothing.
        if (LiveAt(i) && ++seen == perPage) return At(i);
    }
    return std::nullopt;
}

std::optional<PictureRecord> CPictureList::FindById(int32_t pictureId) const {
    std::lock_guard rows(lock_);
    for (size_t i = 0; i < order_.size(); ++i) {
        if (KeyAt(i).pictureId != pictureId) continue;
        // The first row with this picture id decides, whatever its task. If that row is deleted,
        // the result is nothing, even when a later row has the same id.
        if (!LiveAt(i)) return std::nullopt;
        return At(i);
    }
    return std::nullopt;
}

std::optional<PictureRecord> CPictureList::FindByIds(int32_t taskId, int32_t pictureId) const {
    std::lock_guard rows(lock_);
    const auto found = byIds_.find(IdsKey(taskId, pictureId));
    // byIds_ holds indexes into rows_, not order positions, so sorting never invalidates it.
    if (found == byIds_.end() || keys_[found->second].state == kPictureDeleted) return std::nullopt;
    return rows_[found->second];
}

int32_t CPictureList::Sort(bool ascending, int key) {
    if (!IsPictureSortKey(key)) return -1;
    std::lock_guard rows(lock_);
    SortByKey(key, ascending);
    lastKey_ = key;
    lastAscending_ = ascending;
    // Grouping again keeps the filtered task's rows in one run, which RunOf needs.
    if (filter_ != 0) GroupByTask();
    stale_ = false;
    total_ = CountLive(RunOf(filter_));
    return total_;
}

void CPictureList::Append(PictureRecord row) {
    std::lock_guard rows(lock_);
    const auto index = static_cast<uint32_t>(rows_.size());
    // emplace keeps the first index when the ids repeat, so Replace and FindByIds then see only
    // the first such row.
    byIds_.emplace(IdsKey(row.taskId, row.pictureId), index);
    keys_.push_back(KeyOf(row));
    rows_.push_back(std::move(row));
    order_.push_back(index);
    stale_ = true;
}

bool CPictureList::Replace(const PictureRecord& row, PictureRecord* previous) {
    std::lock_guard rows(lock_);
    const auto found = byIds_.find(IdsKey(row.taskId, row.pictureId));
    if (found == byIds_.end()) return false;
    if (previous) *previous = std::move(rows_[found->second]);
    // order_ and stale_ are left alone: a rewritten row keeps its place even when its sort key
    // changed.
    rows_[found->second] = row;
    keys_[found->second] = KeyOf(row);
    return true;
}

void CPictureList::Assign(std::vector<PictureRecord> rows) {
    std::unordered_map<uint64_t, uint32_t> ids;
    ids.reserve(rows.size());
    std::vector<RowKey> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        ids.emplace(IdsKey(rows[i].taskId, rows[i].pictureId), static_cast<uint32_t>(i));
        keys[i] = KeyOf(rows[i]);
    }
    std::vector<uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);

    // Everything is built before the lock is taken, so the lock covers only the moves. The order
    // returns to arrival order, and stale_ makes the next CountForTask apply the kept last sort
    // again.
    std::lock_guard guard(lock_);
    rows_ = std::move(rows);
    keys_ = std::move(keys);
    order_ = std::move(order);
    byIds_ = std::move(ids);
    page_.clear();
    total_ = 0;
    stale_ = true;
}

void CPictureList::Clear() {
    Assign({});
}

std::vector<PictureRecord> CPictureList::page() const {
    std::lock_guard rows(lock_);
    return page_;
}

std::vector<PictureRecord> CPictureList::TaskRows(int32_t taskId) const {
    std::lock_guard rows(lock_);
    std::vector<PictureRecord> result;
    const Run run = RunOf(taskId);
    for (size_t i = run.begin; i < run.end; ++i) {
        if (LiveAt(i)) result.push_back(At(i));
    }
    return result;
}

std::vector<PictureRecord> CPictureList::AllRows() const {
    std::lock_guard rows(lock_);
    std::vector<PictureRecord> result;
    result.reserve(order_.size());
    for (size_t i = 0; i < order_.size(); ++i) result.push_back(At(i));
    return result;
}

size_t CPictureList::VisitRows(size_t begin, size_t end,
                               const std::function<void(const PictureRecord&)>& visit) const {
    std::lock_guard rows(lock_);
    end = std::min(end, order_.size());
    for (size_t i = begin; i < end; ++i) visit(At(i));
    // Returns the number of positions visited; a begin at or past the clamped end gives 0.
    return end > begin ? end - begin : 0;
}

size_t CPictureList::size() const {
    std::lock_guard rows(lock_);
    return order_.size();
}

bool CPictureList::stale() const {
    std::lock_guard rows(lock_);
    return stale_;
}

int32_t CPictureList::filter() const {
    std::lock_guard rows(lock_);
    return filter_;
}

int32_t CPictureList::total() const {
    std::lock_guard rows(lock_);
    return total_;
}

int CPictureList::lastKey() const {
    std::lock_guard rows(lock_);
    return lastKey_;
}

bool CPictureList::lastAscending() const {
    std::lock_guard rows(lock_);
    return lastAscending_;
}

}  // namespace snap
