// The task list operations of the open project.

#include <algorithm>
#include <new>

#include "store/errors.h"
#include "store/projectfile.h"

namespace snap {
namespace {

template <typename Records>
auto FindById(Records& records, int32_t id) {
    return std::find_if(records.begin(), records.end(), [id](const TaskRecord& r) { return r.id == id; });
}

}  // namespace

int32_t CProjectFile::AddTask(const TaskRecord& record) {
    TaskRecord copy = record;
    if (copy.id != 0) copy.id = idCounter + 1;
    try {
        records_.push_back(copy);
    } catch (const std::bad_alloc&) {
        lastError = kErrNoMemory;
        return -1;
    }
    if (copy.id != 0) {
        ++idCounter;
        ++recordCount;
    }
    modified = true;
    return copy.id;
}

int32_t CProjectFile::RemoveTask(int32_t id) {
    const auto it = FindById(records_, id);
    if (it == records_.end()) return -1;
    records_.erase(it);
    --recordCount;
    modified = true;
    return recordCount;
}

int CProjectFile::UpdateTask(int32_t id, const TaskRecord& record) {
    const auto it = FindById(records_, id);
    if (it == records_.end()) return 0;
    if (!SameTask(*it, record)) {
        *it = record;
        modified = true;
    }
    return 1;
}

const TaskRecord* CProjectFile::FindTask(int32_t id) const {
    const auto it = FindById(records_, id);
    return it == records_.end() ? nullptr : &*it;
}

}  // namespace snap
