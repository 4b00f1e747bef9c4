#pragma once

#include <cstdint>

#include "records/records.h"

namespace snap {

// The record the New Task command starts from: a copy of the project's root record (its
// default options) named "new task N", N being the id it will get (idCounter + 1), enabled,
// with a non-zero id so that AddTask takes it for a task and gives it the next id.
[[nodiscard]] TaskRecord NewTaskRecord(const TaskRecord& root, int32_t idCounter);

// The record the New Profile command adds: a copy of the root profile named "new profile N",
// N being the profile count + 1, with a non-zero id so that AddProfile gives it the next one.
[[nodiscard]] ProfileRecord NewProfileRecord(const ProfileRecord& root, int32_t profileCount);

}  // namespace snap
