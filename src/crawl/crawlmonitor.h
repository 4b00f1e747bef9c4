#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "crawl/crawlsetup.h"
#include "crawl/crawlstats.h"
#include "crawl/ctrlthread.h"
#include "crawl/linkbase.h"
#include "net/progressrow.h"

namespace snap {

// What ended, or is ending, the crawl.
enum class MonitorState : int { Idle = 0, Running = 1, Aborting = 2, Pausing = 3 };

// The front end of a crawl: the monitor's connection rows, its messages and its questions.
// Every call but ControlThreadEnded and PauseRequested comes on the front end's own thread.
class CrawlListener {
public:
    virtual ~CrawlListener() = default;
    // A new connection row for one worker; null when none can be made.
    virtual ProgressRow* AddConnectionRow() = 0;
    // Removes every connection row; the rows handed out are no longer used.
    virtual void RemoveConnectionRows() = 0;
    // "Can't create log file,do you want continue?": true to crawl without a log.
    virtual bool ContinueWithoutLog() = 0;
    virtual void ShowMessage(std::string_view text) = 0;
    // From the control thread: the workers are gone. The front end calls HandleCrawlEnded on its
    // own thread (a queued call in the GUI, the main loop in the CLI).
    virtual void ControlThreadEnded() = 0;
    // From a limit check: pause as if the user had asked to (the front end calls Pause).
    virtual void PauseRequested() = 0;
    // The end has been handled; how the crawl ended.
    virtual void CrawlEnded(MonitorState how) = 0;
};

// The twelve numbers and the time of the monitor's statistics panel, as shown.
struct MonitorTexts {
    std::string connections;
    std::string kilobytes;
    std::string speed;
    std::string elapsed;
    std::string pagesQueued;
    std::string pagesDownloaded;
    std::string pagesFailed;
    std::string picturesQueued;
    std::string picturesDownloaded;
    std::string picturesFailed;
    std::string picturesFiltered;
    std::string picturesDuplicate;
};

// "%d:%02d:%02d" of a duration in milliseconds; hours are not limited to 24.
[[nodiscard]] std::string ElapsedText(int64_t milliseconds);

// Megabytes the free-space check compares with FREESPACE: the space available on the picture
// folder's disk less room for the pause file of the queued links.
[[nodiscard]] int64_t SpareMegabytes(uint64_t availableBytes, int32_t queuedCount);

// The paused-link files' base name ("Pause") in a project's picture folder.
[[nodiscard]] inline std::string PauseBaseIn(const std::string& pictureFolder) {
    return pictureFolder + "Pause";
}

// The crawl's lifecycle and statistics as the download monitor runs them, free of any window:
// starting the control thread, pausing, aborting, handling the end, and the one-second tick
// that formats the statistics and checks the limits. Owned by the front end's thread; owns the
// crawl's link store and statistics.
class CCrawlMonitor {
public:
    // Ticks between byte-statistics updates, and between limit checks.
    static constexpr int kByteTicks = 3;
    static constexpr int kLimitTicks = 6;

    explicit CCrawlMonitor(CrawlListener& listener);
    ~CCrawlMonitor();
    CCrawlMonitor(const CCrawlMonitor&) = delete;
    CCrawlMonitor& operator=(const CCrawlMonitor&) = delete;

    // Starts the control thread with min(wanted, 50) workers on the prepared store. Returns 1,
    // or 0 when the log was refused, no row could be made or the thread could not start.
    int StartCrawl(int wanted, CrawlSetup setup);
    // Ask the crawl to stop; the end handling follows when the control thread has ended.
    void Pause();
    void Abort();
    // The end of the crawl, on the front end's thread after ControlThreadEnded.
    void HandleCrawlEnded();
    // The one-second tick while a crawl runs: the statistics texts, and every sixth tick the
    // limit checks.
    [[nodiscard]] MonitorTexts Tick();

    [[nodiscard]] MonitorState state() const { return state_; }
    [[nodiscard]] bool crawling() const { return static_cast<bool>(control_); }
    [[nodiscard]] const CrawlSetup& setup() const { return setup_; }
    // The paused-link files' base name in the picture folder of the crawl started last.
    [[nodiscard]] std::string pauseBase() const { return PauseBaseIn(setup_.pictureFolder); }

    CrawlStats stats;
    CLinkBase links{stats};
    // Bytes available to the user on the disk of a folder; replaceable for tests.
    std::function<uint64_t(const std::string& folder)> availableSpace;
    bool diskLimitReached = false;
    bool pictureLimitReached = false;

private:
    void Stop(MonitorState state);
    void CheckLimits();
    void DeletePauseFiles() const;

    CrawlListener& listener_;
    CrawlSetup setup_;
    std::unique_ptr<CCtrlThread> control_;
    MonitorState state_ = MonitorState::Idle;
    int byteTick_ = 0;
    int limitTick_ = 0;
    MonitorTexts texts_;
};

}  // namespace snap
