// The task list operations of the open project.

#include "store/errors.h"
#include "store/projectfile.h"

namespace snap {

int32_t CProjectFile::AddTask(const TaskRecord& record) {
    // A negative id from the list is reported as out of memory, and modified stays as it was.
    const int32_t id = tasks_.Add(record, idCounter, recordCount);
    if (id < 0) {
        lastError = kErrNoMemory;
        return -1;
    }
    modified = true;
    return id;
}

int32_t CProjectFile::RemoveTask(int32_t id) {
    if (!tasks_.Remove(id)) return -1;
    // recordCount is kept by hand here, so removing one of 3 records returns 2.
    --recordCount;
    modified = true;
    return recordCount;
}

int CProjectFile::UpdateTask(int32_t id, const TaskRecord& record) {
    const auto update = tasks_.Replace(id, record, SameTask);
    if (update == IdRecordList<TaskRecord>::Update::NotFound) return 0;
    // Only a Replaced outcome sets modified; an update that SameTask finds equal leaves it
    // unchanged, so Save can return at once.
    if (update == IdRecordList<TaskRecord>::Update::Replaced) modified = true;
    return 1;
}

const TaskRecord* CProjectFile::FindTask(int32_t id) const {
    return tasks_.Find(id);
}

}  // namespace snap
