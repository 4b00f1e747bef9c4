#pragma once

#include <atomic>
#include <cstdint>

namespace snap {

// The counters of a running crawl. Crawl threads change them only by atomic operations and
// readers (the monitor, status lines) take no lock. The floating-point values and the start
// time belong to the monitor alone.
struct CrawlStats {
    std::atomic<int32_t> connections{0};
    std::atomic<int32_t> pagesQueued{0};
    std::atomic<int32_t> picturesQueued{0};
    std::atomic<int32_t> pagesDownloaded{0};
    std::atomic<int32_t> pagesFailed{0};
    std::atomic<int32_t> picturesFailed{0};
    std::atomic<int32_t> picturesDownloaded{0};
    std::atomic<int32_t> picturesFiltered{0};
    std::atomic<int32_t> picturesDuplicate{0};
    std::atomic<int32_t> bytesInInterval{0};
    double totalKilobytes = 0;
    double currentSpeed = 0;  // kilobytes per second
    int64_t startTime = 0;    // milliseconds of the steady clock
};

}  // namespace snap
