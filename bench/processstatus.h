#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace snap::bench {

// A kilobyte figure of this process's status ("VmRSS:", "VmHWM:"), or 0 when it cannot be read.
inline long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    }
    return 0;
}

// The resident memory of this process in kilobytes.
inline long ResidentKilobytes() {
    return StatusKilobytes("VmRSS:");
}

}  // namespace snap::bench
