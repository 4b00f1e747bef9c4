#pragma once

#include <cstdint>
#include <string>

namespace snap {

// One link waiting to be fetched. Copied by value in and out of the link store.
struct LinkItem {
    std::string url;          // absolute address
    std::string description;  // text beside the link on its page; "[S]" ends a guessed one
    std::string postData;     // form body of a form submission, else empty
    std::string referrer;     // the page the link was found on; empty for start addresses
    int32_t taskId = 0;       // 0 or less names no task (an empty store answers -2 or -1)
    int32_t kind = 0;         // 0 undecided, 1 page, 2 picture
    int32_t level = 0;        // 0 for a start address, one more than the page it was found on
};

// The link kinds the acceptance rule answers with.
enum LinkKind : int32_t { kRefused = 0, kPage = 1, kPicture = 2 };

}  // namespace snap
