#pragma once

namespace snap {

// Codes kept in the stores' lastError fields. They are held for callers; the user sees the
// program's message texts instead.
enum StoreError : int {
    kErrNone = 0,
    kErrOpenFile = 11001,     // a file cannot be opened, created or reopened
    kErrMagic = 11002,        // wrong magic
    kErrSizes = 11003,        // wrong record or header size
    kErrShortHeader = 11004,  // a fixed header block cannot be read whole
    kErrNoMemory = 11005,     // out of memory
    kErrWrite = 11006,        // a seek, write or flush fails
    kErrDuplicate = 11007,    // the picture is already in the project
    kErrLocked = 11008,       // the project is open in another program
    kErrNoPictureId = 11009,  // the picture counter is at the largest id, or damaged
};

}  // namespace snap
