#pragma once

#include <cstdint>
#include <string>

#include "common/rowprogress.h"
#include "store/picturebase.h"

namespace snap {

// Deletes every picture of a task, as removing the task does: for each row of the task that is
// not deleted yet, in list order, removes the picture's file from the project folder and, once
// the file is gone (removed now, or already missing), marks the row deleted and writes it back.
// A row whose file cannot be removed stays as it is. taskId 0 stands for every task, as the
// picture views' task filter does.
//
// The progress gets the number of rows, then one step per row: accepted when the row was marked
// deleted, rejected when its file or row could not be changed. Cancel is honoured before each
// row. Returns 0 when cancelled (the rows done so far stay deleted), else 1, also when the task
// has no pictures. Runs on the caller's thread; the list's order and task filter are untouched.
[[nodiscard]] int DeleteTaskPictures(CPictureBase& base, const std::string& projectFolder,
                                     int32_t taskId, CRowProgress& progress);

}  // namespace snap
