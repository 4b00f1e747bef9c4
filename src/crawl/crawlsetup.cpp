/*
 * Lookups into the shared crawl setup and the timings derived from its settings; an absent entry
 * list or site map yields null or an empty site.
 */
#include "crawl/crawlsetup.h"

#include <algorithm>

namespace snap {

const CrawlEntry* CrawlSetup::FindEntry(int32_t taskId) const {
    if (!entries) return nullptr;
    const auto at =
        std::find_if(entries->begin(), entries->end(),
                     [taskId](const CrawlEntry& entry) { return entry.taskId == taskId; });
    return at == entries->end() ? nullptr : &*at;
}

std::string CrawlSetup::AccountSite(int32_t taskId) const {
    if (!accountSites) return {};
    const auto found = accountSites->find(taskId);
    return found == accountSites->end() ? std::string() : found->second;
}

int CrawlSetup::delayMs() const {
    // Examples: delay 2 gives 2000 ms; delay 0 (or negative) with minPause 300 gives 300 ms; a
    // negative minPause gives 0.
    return settings.delay > 0 ? settings.delay * 1000 : std::max(settings.minPause, 0);
}

std::chrono::milliseconds CrawlSetup::endWait() const {
    return std::chrono::milliseconds(std::max(settings.endWait, 0));
}

int CrawlSetup::retryLimit() const {
    // Zero or a negative retry count still gives one attempt.
    return std::max(settings.retries, 1);
}

}  // namespace snap
