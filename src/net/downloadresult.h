#pragma once

#include <cstdint>

namespace snap {

// What a download returns in place of a byte count when it took no body.
enum DownloadResult : int64_t {
    kDownloadFailed = -1,     // the transfer failed (see the transfer's lastError)
    kDownloadDuplicate = -2,  // the picture is already in the project
    kDownloadRefused = -3,    // the profile refuses the picture
};

}  // namespace snap
