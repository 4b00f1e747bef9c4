#pragma once

// delete, copy and move of the checked pictures of a task, the way the picture views' bulk
// commands do them; the picture verbs choose them with --checked.

#include <cstdint>
#include <optional>
#include <string>

#include "store/picturefiles.h"

namespace snap::cli {

struct CheckedPicturesOptions {
    std::string path;
    std::optional<std::string> password;
    std::optional<int32_t> task;  // every task when not given
    std::string folder;           // copy and move: where the files go
    bool json = false;
};

// Runs the bulk command and prints its report; returns the exit status (1 when a picture
// failed, 3 when Ctrl-C cancelled the run).
int RunCheckedPictures(const CheckedPicturesOptions& options, BulkCommand command);

}  // namespace snap::cli
