// Feeds arbitrary bytes to the profile file reader and writes the result back.

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/fileio.h"
#include "store/profilelist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The memory-image parse runs first on the raw bytes, and its result is dropped.
    int32_t nextId = 0;
    std::vector<snap::ProfileRecord> records;
    (void)snap::ParseProfileImage({data, size}, nextId, records);

    // mkdtemp makes the folder once per process, and every input reuses it.
    static const std::string folder = [] {
        char pattern[] = "/tmp/profilefuzz.XXXXXX";
        return std::string(::mkdtemp(pattern));
    }();
    const std::string path = folder + "/Snapgarner.prf";
    // When this write fails, the input skips the file load and save.
    if (!snap::WriteFileReplacing(path, {data, size})) return 0;
    snap::CProfileList list;
    list.LoadProfiles(path);
    list.modified = true;
    (void)list.SaveProfiles(path);
    return 0;
}
