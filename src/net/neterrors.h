#pragma once

namespace snap {

// Codes of the URL and transfer layers. HTTP statuses are kept apart from these.
enum NetError : int {
    kNetOk = 0,
    kErrUrlTooLong = 10002,       // a URL component or the derived directory is too long
    kErrUrlUnsplittable = 10003,  // the URL cannot be split, or its scheme is not served
};

}  // namespace snap
