#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "crawl/crawlevents.h"
#include "crawl/crawlsetup.h"
#include "crawl/crawlstats.h"
#include "crawl/downloadthread.h"
#include "crawl/linkbase.h"
#include "crawl/picturequota.h"
#include "net/progressrow.h"

namespace snap {

// The control thread of a crawl: starts the workers, wakes them while links are queued, and
// ends the crawl when every worker is idle and the queue has stayed empty for a while, or when
// a stop is requested. It tells its owner through ended, called once on the control thread.
class CCtrlThread {
public:
    static constexpr int kMaxWorkers = 50;

    // Events of the control thread for its owner.
    struct Events {
        // The workers are gone: the owner runs its end handling (on its own thread).
        std::function<void()> ended;
        // No worker could be made.
        std::function<void(const std::string&)> message;
        // The setup's picture limit was reached (on a worker's thread): the crawl should pause.
        std::function<void()> pictureLimitReached;
    };

    // One worker per progress row (at most kMaxWorkers).
    CCtrlThread(CLinkBase& links, CrawlStats& stats, const CrawlSetup& setup,
                std::vector<ProgressRow*> rows, Events events);
    ~CCtrlThread();
    CCtrlThread(const CCtrlThread&) = delete;
    CCtrlThread& operator=(const CCtrlThread&) = delete;

    // Starts the thread; false when it cannot be made.
    [[nodiscard]] bool Start();
    // From the owner's thread: closes the store and stops every worker, breaking off their
    // transfers and scripts. Returns at once; the end comes as the ended event.
    void RequestStop();
    // Waits for the control thread to end.
    void Join();

    [[nodiscard]] bool stopped() const { return stopped_; }
    [[nodiscard]] int workerCount() const { return static_cast<int>(rows_.size()); }
    // The setup's picture limit was reached during this crawl.
    [[nodiscard]] bool pictureLimitReached() const { return quota_.reached(); }

private:
    void Run();
    void WakeWorkers(std::chrono::milliseconds gap);
    // From a worker: new links are queued; idle workers look at the store now.
    void WakeIdleWorkers();
    void EndWorkers();

    CLinkBase& links_;
    CrawlStats& stats_;
    const CrawlSetup& setup_;
    std::vector<ProgressRow*> rows_;
    Events events_;
    CSignalHub hub_;
    CEvent stopRequested_{hub_};
    std::timed_mutex recordMutex_;
    CPageStems pageStems_;
    CByteBudget thumbnailMemory_{CDownloadThread::kThumbnailMemory};
    CPictureQuota quota_;
    // The list while it grows, against RequestStop and the workers; with stopped_ checked
    // under it, so that no worker misses a stop.
    std::mutex workersLock_;
    std::vector<std::unique_ptr<CDownloadThread>> workers_;
    std::atomic<bool> stopped_{false};  // a stop was requested, or the crawl ended
    std::thread thread_;
};

}  // namespace snap
