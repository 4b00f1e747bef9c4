#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "crawl/crawlstats.h"
#include "crawl/errorlog.h"
#include "crawl/fingerprintset.h"
#include "crawl/linkrules.h"
#include "records/linkitem.h"

namespace snap {

// What LoadPaused reports while it reads a ".m02" file, and where it learns of a cancel.
// Called on the loading thread with the queue lock held: implementations must not call back
// into the link store.
class CPauseLoad {
public:
    virtual ~CPauseLoad() = default;
    virtual void SetTotal(int64_t total) = 0;
    // One record read: valid (queued) or filtered (refused by the acceptance rule).
    virtual void Report(bool valid) = 0;
    // Polled before each record; the GUI lets its dialog handle pending events here.
    [[nodiscard]] virtual bool Cancelled() = 0;
};

// The crawl's one link store, shared by every crawl thread: the queue of links to fetch
// (pictures at the front, newest first; pages at the back in the order found), the
// fingerprints of every link accepted during the crawl, the acceptance rule and the error log.
//
// Locks: queueLock guards the queue, the fingerprints, queuedCount and the rule's caches;
// the error log has its own logLock; no operation takes both.
class CLinkBase {
public:
    explicit CLinkBase(CrawlStats& stats) : stats_(stats) {}
    CLinkBase(const CLinkBase&) = delete;
    CLinkBase& operator=(const CLinkBase&) = delete;

    // Empties the queue and the fingerprints and resets the rule's caches.
    void Clear();
    // 1 when the link was queued; 0 when refused, already seen, or the store is closed.
    int AddLink(const LinkItem& link);
    // The front link, or an item whose taskId is -2 (empty or closed store) or -1 (failure).
    [[nodiscard]] LinkItem TakeLink();
    // Returns an interrupted link to the front, also while the store is closed.
    void PutBack(const LinkItem& link);
    // Writes "<base>.m01" (fingerprints) and "<base>.m02" (the queue). 1, or 0 on failure.
    [[nodiscard]] int SavePaused(const std::string& base);
    // Reads them back: 1 loaded, 2 cancelled (what was read stays), 0 a file cannot be opened.
    [[nodiscard]] int LoadPaused(const std::string& base, CPauseLoad& progress);

    // Hands the store the crawl-entry table of the crawl that is starting.
    void SetCrawlEntries(std::vector<CrawlEntry> entries);

    // The error log of the crawl.
    [[nodiscard]] int OpenLog(const std::string& path) { return log_.OpenLog(path); }
    int LogError(const LinkItem& link, int outcomeCode) { return log_.LogError(link, outcomeCode); }
    void CloseLog() { log_.CloseLog(); }

    std::atomic<bool> closed{true};
    std::atomic<int32_t> queuedCount{0};
    std::mutex queueLock;

private:
    void CountQueued(bool picture, int delta);
    void ClearLocked();

    CrawlStats& stats_;
    std::deque<LinkItem> queue_;
    CFingerprintSet visited_;
    CLinkRules rules_;
    CErrorLog log_;
};

}  // namespace snap
