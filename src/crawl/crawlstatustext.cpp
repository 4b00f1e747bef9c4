/*
 * Builds a crawl's status-bar line from its counters and the elapsed time.
 */
#include "crawl/crawlstatustext.h"

#include <cstdio>

namespace snap {

std::string CrawlStatusText(const CrawlStats& stats, int64_t elapsedMs) {
    const int64_t seconds = elapsedMs / 1000;
    const double kilobytes = stats.totalKilobytes;
    // Only whole seconds count: 2500 ms gives 2, so 300 KB shows as 150.00KB/sec, and below 1000
    // ms the speed is 0.
    const double speed = seconds > 0 ? kilobytes / static_cast<double>(seconds) : 0.0;
    // Each counter is read once into a long to match %ld, so each printed total is the sum of the
    // values printed beside it.
    const long picturesDownloaded = stats.picturesDownloaded.load();
    const long pagesDownloaded = stats.pagesDownloaded.load();
    const long picturesQueued = stats.picturesQueued.load();
    const long pagesQueued = stats.pagesQueued.load();
    char text[160];
    std::snprintf(text, sizeof text,
                  "%.2fKB AVG Speed:%.2fKB/sec Downloaded:%ld/%ld Queued:%ld/%ld", kilobytes, speed,
                  picturesDownloaded, picturesDownloaded + pagesDownloaded, picturesQueued,
                  picturesQueued + pagesQueued);
    return text;
}

}  // namespace snap
