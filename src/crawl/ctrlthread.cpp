#include "crawl/ctrlthread.h"

namespace snap {

CCtrlThread::CCtrlThread(CLinkBase& links, CrawlStats& stats, const CrawlSetup& setup,
                         std::vector<ProgressRow*> rows, Events events)
    : links_(links),
      stats_(stats),
      setup_(setup),
      rows_(std::move(rows)),
      events_(std::move(events)),
      quota_(setup.pictureLimit, [this] {
          if (events_.pictureLimitReached) events_.pictureLimitReached();
      }) {
    if (rows_.size() > static_cast<size_t>(kMaxWorkers)) rows_.resize(kMaxWorkers);
}

CCtrlThread::~CCtrlThread() {
    if (thread_.joinable()) {
        RequestStop();
        thread_.join();
    }
}

bool CCtrlThread::Start() {
    try {
        thread_ = std::thread([this] { Run(); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void CCtrlThread::Join() {
    if (thread_.joinable()) thread_.join();
}

void CCtrlThread::WakeWorkers(std::chrono::milliseconds gap) {
    for (auto& worker : workers_) {
        worker->startEvent.Set();
        // The gap spreads the first requests of the workers over time.
        (void)stopRequested_.Wait(gap);
    }
}

void CCtrlThread::WakeIdleWorkers() {
    std::lock_guard lock(workersLock_);  // the list may still be growing
    for (auto& worker : workers_) {
        if (worker->idleEvent.IsSet()) worker->startEvent.Set();
    }
}

void CCtrlThread::Run() {
    for (ProgressRow* row : rows_) {
        if (stopped_) break;
        auto worker = std::make_unique<CDownloadThread>(hub_, links_, stats_, setup_, recordMutex_,
                                                        quota_, pageStems_, thumbnailMemory_, row,
                                                        [this] { WakeIdleWorkers(); });
        if (!worker->Start()) break;
        std::lock_guard lock(workersLock_);
        workers_.push_back(std::move(worker));
        // A stop requested before the worker was listed did not reach it.
        if (stopped_) workers_.back()->RequestStop();
    }
    if (workers_.empty()) {
        // None could be made; a stop before the first one is no failure.
        if (!stopped_ && events_.message) {
            events_.message("Can't create download thread,perhaps memory not enough.");
        }
    } else {
        WakeWorkers(std::chrono::milliseconds(10));
        std::vector<CEvent*> idle;
        for (auto& worker : workers_) idle.push_back(&worker->idleEvent);
        for (;;) {
            // A stop request ends the wait too: workers that end on it go idle for the last
            // time, and an idle state reset after that would never come back.
            (void)WaitAll(idle, kWaitForever, &stopRequested_);
            if (stopped_ || stopRequested_.IsSet()) break;
            for (CEvent* event : idle) event->Reset();
            if (stopped_) break;
            if (links_.queuedCount > 0) {
                WakeWorkers(std::chrono::milliseconds(50));
                continue;
            }
            (void)stopRequested_.Wait(setup_.endWait());
            if (stopped_ || links_.queuedCount <= 0) break;
        }
        EndWorkers();
    }
    stopped_ = true;
    links_.closed = true;
    if (events_.ended) events_.ended();
}

void CCtrlThread::EndWorkers() {
    for (auto& worker : workers_) {
        worker->stopFlag = true;
        worker->stopEvent.Set();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (auto& worker : workers_) worker->Join();
}

void CCtrlThread::RequestStop() {
    links_.closed = true;
    if (stopped_.exchange(true)) return;
    stopRequested_.Set();
    // The workers listed so far; one listed later sees stopped_ when it is added.
    std::lock_guard lock(workersLock_);
    for (auto& worker : workers_) worker->RequestStop();
}

}  // namespace snap
