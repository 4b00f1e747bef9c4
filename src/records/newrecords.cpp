/*
 * Builds the records the New Task and New Profile commands start from by copying a root record,
 * naming it from the given count plus one and giving it a non-zero id.
 */
#include "records/newrecords.h"

#include <cstdio>

#include "common/fixedtext.h"

namespace snap {

TaskRecord NewTaskRecord(const TaskRecord& root, int32_t idCounter) {
    TaskRecord task = root;
    char name[sizeof task.name];
    // snprintf cuts the name to the record's field, so an idCounter of 4 gives "new task 5".
    std::snprintf(name, sizeof name, "new task %ld", static_cast<long>(idCounter) + 1);
    SetText(task.name, name);
    task.id = 1;
    task.disabled = 0;
    return task;
}

ProfileRecord NewProfileRecord(const ProfileRecord& root, int32_t profileCount) {
    ProfileRecord profile = root;
    char name[sizeof profile.name];
    std::snprintf(name, sizeof name, "new profile %ld", static_cast<long>(profileCount) + 1);
    SetText(profile.name, name);
    profile.id = 1;
    return profile;
}

}  // namespace snap
