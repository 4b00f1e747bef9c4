#pragma once

namespace snap {

// Codes of the URL and transfer layers. HTTP statuses are kept apart from these.
enum NetError : int {
    kNetOk = 0,
    kErrUrlTooLong = 10002,       // a URL component or the derived directory is too long
    kErrUrlUnsplittable = 10003,  // the URL cannot be split, or its scheme is not served
    kErrNoConnection = 10005,     // cannot connect, request not sent, or a 4xx status not below
    kErrNotFound = 10007,         // status 404
    kErrAccessDenied = 10008,     // status 401, 403 or 407
    kErrWriteFile = 10009,        // writing a local file failed
    kErrNoSession = 10012,        // the transfer's session handle could not be made
    kErrServer = 10014,           // status 500 or above
    kErrReadData = 10015,         // reading the response failed or was interrupted
    kErrCreateFile = 10017,       // a local file could not be created
    kErrPictureTaken = 11007,     // the picture is already in the project (the store's code)
};

}  // namespace snap
