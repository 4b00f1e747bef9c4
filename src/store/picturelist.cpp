#include "store/picturelist.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "common/fixedtext.h"

namespace snap {
namespace {

uint64_t IdsKey(int32_t taskId, int32_t pictureId) {
    return (uint64_t{static_cast<uint32_t>(taskId)} << 32) | static_cast<uint32_t>(pictureId);
}

bool Live(const PictureRecord& row) {
    return row.state != kPictureDeleted;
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
            return static_cast<int32_t>(static_cast<uint32_t>(row.height) *
                                        static_cast<uint32_t>(row.width));
        case kSortByDefinition:
            return row.dpi;
        default:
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
            return row.url;
    }
}

// Eight bytes of a text from offset as a big-endian number, zeros after its end: comparing
// these orders texts as comparing their bytes as unsigned characters does, up to ties.
uint64_t BytesAt(std::string_view text, size_t offset) {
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

// Sixteen bytes of the text after the common prefix, and the rest for ties.
struct TextEntry {
    uint64_t high;
    uint64_t low;
    std::string_view rest;
    uint32_t position;
};

}  // namespace

// Every sort keeps equal rows in the order they had: the position in the old order is the
// last part of every comparison, so an unstable sort of the entries is a stable sort of rows.
void CPictureList::SortByKey(int key, bool ascending) {
    std::vector<uint32_t> sorted(order_.size());
    if (IsTextKey(key)) {
        std::vector<std::string_view> texts(order_.size());
        for (size_t i = 0; i < order_.size(); ++i) texts[i] = TextOf(At(i), key);
        const size_t skip = CommonPrefix(texts);
        std::vector<TextEntry> entries(order_.size());
        for (size_t i = 0; i < order_.size(); ++i) {
            const std::string_view text = texts[i];
            entries[i] = {BytesAt(text, skip), BytesAt(text, skip + 8),
                          text.substr(std::min(text.size(), skip + 16)), static_cast<uint32_t>(i)};
        }
        const auto less = [ascending](const TextEntry& a, const TextEntry& b) {
            if (a.high != b.high) return ascending ? a.high < b.high : b.high < a.high;
            if (a.low != b.low) return ascending ? a.low < b.low : b.low < a.low;
            if (!a.rest.empty() || !b.rest.empty()) {
                const int c = a.rest.compare(b.rest);
                if (c != 0) return ascending ? c < 0 : c > 0;
            }
            return a.position < b.position;
        };
        std::sort(entries.begin(), entries.end(), less);
        for (size_t i = 0; i < entries.size(); ++i) sorted[i] = order_[entries[i].position];
    } else {
        std::vector<NumberEntry> entries(order_.size());
        for (size_t i = 0; i < order_.size(); ++i) {
            const int64_t value = NumberOf(At(i), key);
            entries[i] = {ascending ? value : -value, static_cast<uint32_t>(i)};
        }
        std::sort(entries.begin(), entries.end(), [](const NumberEntry& a, const NumberEntry& b) {
            return a.key != b.key ? a.key < b.key : a.position < b.position;
        });
        for (size_t i = 0; i < entries.size(); ++i) sorted[i] = order_[entries[i].position];
    }
    order_ = std::move(sorted);
}

void CPictureList::GroupByTask() {
    std::vector<NumberEntry> entries(order_.size());
    for (size_t i = 0; i < order_.size(); ++i)
        entries[i] = {At(i).taskId, static_cast<uint32_t>(i)};
    std::sort(entries.begin(), entries.end(), [](const NumberEntry& a, const NumberEntry& b) {
        return a.key != b.key ? a.key < b.key : a.position < b.position;
    });
    std::vector<uint32_t> sorted(order_.size());
    for (size_t i = 0; i < entries.size(); ++i) sorted[i] = order_[entries[i].position];
    order_ = std::move(sorted);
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
    if (taskId == 0) return {0, order_.size()};
    Run run;
    run.begin = order_.size();
    for (size_t i = 0; i < order_.size(); ++i) {
        if (At(i).taskId == taskId) {
            run.begin = i;
            break;
        }
    }
    run.end = run.begin;
    while (run.end < order_.size() && At(run.end).taskId == taskId) ++run.end;
    return run;
}

int32_t CPictureList::CountLive(Run run) const {
    int32_t count = 0;
    for (size_t i = run.begin; i < run.end; ++i) count += Live(At(i)) ? 1 : 0;
    return count;
}

size_t CPictureList::SkipLive(Run run, int64_t skip) const {
    int64_t seen = 0;
    for (size_t i = run.begin; i < run.end; ++i) {
        if (!Live(At(i))) continue;
        if (seen == skip) return i;
        ++seen;
    }
    return run.end;
}

int32_t CPictureList::CountForTask(int32_t taskId) {
    std::lock_guard rows(lock_);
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
    const int64_t skip = int64_t{std::max(page, 1) - 1} * perPage;
    for (size_t i = SkipLive(run, skip); i < run.end && page_.size() < size_t(perPage); ++i) {
        if (Live(At(i))) page_.push_back(At(i));
    }
    return static_cast<int32_t>(page_.size());
}

int32_t CPictureList::PageOfPicture(int32_t taskId, int32_t perPage, int32_t pictureId) const {
    std::lock_guard rows(lock_);
    if (perPage <= 0) return -1;
    const Run run = RunOf(taskId);
    int32_t before = 0;
    for (size_t i = run.begin; i < run.end; ++i) {
        const PictureRecord& row = At(i);
        if (!Live(row)) continue;
        if (row.pictureId == pictureId) return before / perPage + 1;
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
        if (Live(At(i)) && ++seen == perPage) return At(i);
    }
    return std::nullopt;
}

std::optional<PictureRecord> CPictureList::FindById(int32_t pictureId) const {
    std::lock_guard rows(lock_);
    for (size_t i = 0; i < order_.size(); ++i) {
        if (At(i).pictureId != pictureId) continue;
        if (!Live(At(i))) return std::nullopt;
        return At(i);
    }
    return std::nullopt;
}

std::optional<PictureRecord> CPictureList::FindByIds(int32_t taskId, int32_t pictureId) const {
    std::lock_guard rows(lock_);
    const auto found = byIds_.find(IdsKey(taskId, pictureId));
    if (found == byIds_.end() || !Live(rows_[found->second])) return std::nullopt;
    return rows_[found->second];
}

int32_t CPictureList::Sort(bool ascending, int key) {
    if (!IsPictureSortKey(key)) return -1;
    std::lock_guard rows(lock_);
    SortByKey(key, ascending);
    lastKey_ = key;
    lastAscending_ = ascending;
    if (filter_ != 0) GroupByTask();
    stale_ = false;
    total_ = CountLive(RunOf(filter_));
    return total_;
}

void CPictureList::Append(PictureRecord row) {
    std::lock_guard rows(lock_);
    const auto index = static_cast<uint32_t>(rows_.size());
    byIds_.emplace(IdsKey(row.taskId, row.pictureId), index);
    rows_.push_back(std::move(row));
    order_.push_back(index);
    stale_ = true;
}

bool CPictureList::Replace(const PictureRecord& row, PictureRecord* previous) {
    std::lock_guard rows(lock_);
    const auto found = byIds_.find(IdsKey(row.taskId, row.pictureId));
    if (found == byIds_.end()) return false;
    if (previous) *previous = std::move(rows_[found->second]);
    rows_[found->second] = row;
    return true;
}

void CPictureList::Assign(std::vector<PictureRecord> rows) {
    std::unordered_map<uint64_t, uint32_t> ids;
    ids.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        ids.emplace(IdsKey(rows[i].taskId, rows[i].pictureId), static_cast<uint32_t>(i));
    }
    std::vector<uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);

    std::lock_guard guard(lock_);
    rows_ = std::move(rows);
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
        if (Live(At(i))) result.push_back(At(i));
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
