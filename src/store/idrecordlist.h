#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace snap {

// The list operations shared by the task list of a project and the profile list: records keyed
// by an id, the root record with id 0 first. The owner keeps the last id given out, the count
// of non-root records, and its modified and lastError fields; each operation reports what it
// changed so the owner can update them.
template <typename Record>
class IdRecordList {
public:
    enum class Update { NotFound, Unchanged, Replaced };

    // Appends a copy; a record with a non-zero id gets lastId + 1 and both counters grow.
    // Returns the id given, or -1 when memory runs out (nothing changed).
    int32_t Add(const Record& record, int32_t& lastId, int32_t& count) {
        Record copy = record;
        if (copy.id != 0) copy.id = lastId + 1;
        try {
            records_.push_back(copy);
        } catch (const std::bad_alloc&) {
            return -1;
        }
        if (copy.id != 0) {
            ++lastId;
            ++count;
        }
        return copy.id;
    }

    // Removes the record with the id; false when there is none.
    bool Remove(int32_t id) {
        const auto it = Position(id);
        if (it == records_.end()) return false;
        records_.erase(it);
        return true;
    }

    // Replaces the record with the id unless same(old, record) finds them equal.
    template <typename Same>
    Update Replace(int32_t id, const Record& record, Same same) {
        const auto it = Position(id);
        if (it == records_.end()) return Update::NotFound;
        if (same(*it, record)) return Update::Unchanged;
        *it = record;
        return Update::Replaced;
    }

    [[nodiscard]] const Record* Find(int32_t id) const {
        const auto it = std::find_if(records_.begin(), records_.end(),
                                     [id](const Record& r) { return r.id == id; });
        return it == records_.end() ? nullptr : &*it;
    }

    [[nodiscard]] const std::vector<Record>& records() const { return records_; }
    // For loading a whole list from a file image.
    [[nodiscard]] std::vector<Record>& storage() { return records_; }

private:
    typename std::vector<Record>::iterator Position(int32_t id) {
        return std::find_if(records_.begin(), records_.end(),
                            [id](const Record& r) { return r.id == id; });
    }

    std::vector<Record> records_;
};

}  // namespace snap
