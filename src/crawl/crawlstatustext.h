#pragma once

#include <cstdint>
#include <string>

#include "crawl/crawlstats.h"

namespace snap {

// The status-bar text of a running crawl, refreshed on each one-second tick:
// "%.2lfKB AVG Speed:%.2lfKB/sec Downloaded:%ld/%ld Queued:%ld/%ld" with the kilobytes
// downloaded, those kilobytes divided by the whole seconds the crawl has run (0.00 before the
// first whole second), the pictures downloaded, the pictures plus the pages downloaded, the
// pictures queued and the pictures plus the pages queued. elapsedMs is the time since
// stats.startTime. Read on the monitor's thread, which owns the kilobytes.
[[nodiscard]] std::string CrawlStatusText(const CrawlStats& stats, int64_t elapsedMs);

}  // namespace snap
