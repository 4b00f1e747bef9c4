// Feeds arbitrary bytes to the project file reader, both as a memory image and through a
// real file opened the way the program opens projects.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/fileio.h"
#include "store/projectfile.h"
#include "store/projectlayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snap::ProjectHeader header;
    std::vector<snap::TaskRecord> records;
    (void)snap::ParseProjectImage({data, size}, header, records);

    static const std::string folder = [] {
        char pattern[] = "/tmp/projectfuzz.XXXXXX";
        return std::string(::mkdtemp(pattern));
    }();
    const std::string path = folder + "/Fuzz.SGP";
    if (!snap::WriteFileReplacing(path, {data, size})) return 0;
    snap::CProjectFile project;
    if (project.Open(path, [](const snap::Md5Digest&) { return true; })) {
        (void)project.Save();
    }
    return 0;
}
