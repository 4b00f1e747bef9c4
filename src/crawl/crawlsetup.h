#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "records/appsettings.h"
#include "records/records.h"

namespace snap {

class CCookieShare;
class CrawlJournal;
class CPictureBase;
class PictureSink;

// What every worker of one crawl shares: read-only once the crawl has started.
struct CrawlSetup {
    // The project's picture folder, with its trailing separator.
    std::string pictureFolder;
    // The settings the crawl runs with (a run may override some of the stored values).
    AppSettings settings;
    bool insecureTls = false;
    // The crawl's copies of its tasks; looked up by task id, first match wins.
    std::shared_ptr<const std::vector<CrawlEntry>> entries;
    // Task id -> the site (SiteKeyOf) of the task's start address, the one site its account
    // is offered to.
    std::shared_ptr<const std::map<int32_t, std::string>> accountSites;
    std::shared_ptr<CCookieShare> cookies;
    // The project's pictures, for the duplicate lookup of the transfers; may be absent.
    CPictureBase* pictureBase = nullptr;
    // Receives every saved picture.
    PictureSink* pictureSink = nullptr;
    // Hears of stored pictures and logged failures; may be absent.
    CrawlJournal* journal = nullptr;
    // Pictures this crawl records at most, exactly (0: no limit): once they are recorded the
    // workers take no further link and the front end is asked to pause. The desktop program
    // leaves it 0 and relies on the monitor's periodic MAXPICTURE check instead.
    int32_t pictureLimit = 0;

    // The first entry of the task, or null.
    [[nodiscard]] const CrawlEntry* FindEntry(int32_t taskId) const;
    // The site the task's account may go to; empty when none.
    [[nodiscard]] std::string AccountSite(int32_t taskId) const;
    // The pause after each link and between attempts, in milliseconds: DELAY seconds, or the
    // minimum pause when DELAY is 0.
    [[nodiscard]] int delayMs() const;
    // How long the queue must stay empty, with every worker idle, before the crawl completes:
    // ENDWAIT milliseconds, none when it is 0 or less.
    [[nodiscard]] std::chrono::milliseconds endWait() const;
    // Attempts per link: RETRY, where 0 and 1 both mean one.
    [[nodiscard]] int retryLimit() const;
};

}  // namespace snap
