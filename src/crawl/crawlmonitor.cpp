/*
 * Runs one crawl's lifecycle for a front end. StartCrawl builds a CCtrlThread over the monitor's
 * own link store and statistics; Pause and Abort only record a state and ask the thread to stop.
 * HandleCrawlEnded, called on the front end's thread after ControlThreadEnded, joins the thread
 * and acts on that recorded state, clearing the queue or saving it as pause files. Tick, called
 * once a second, formats the statistics, folds the byte counter into the totals every third tick
 * and checks the disk and picture limits every sixth.
 */
#include "crawl/crawlmonitor.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace snap {
namespace {

// The steady clock, so the elapsed time is unaffected by changes to the wall clock.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string Number(int32_t value) {
    return std::to_string(value);
}

std::string Fixed2(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace

// Example: 3,725,000 ms is 3725 s, shown as "1:02:05".
std::string ElapsedText(int64_t milliseconds) {
    const int64_t seconds = milliseconds / 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%" PRId64 ":%02d:%02d", seconds / 3600,
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

// One megabyte is held back per 1024 queued links, rounded down: 2,147,483,648 bytes is 2048 MB,
// and 5000 queued links take 4 of them, leaving 2044.
int64_t SpareMegabytes(uint64_t availableBytes, int32_t queuedCount) {
    const double megabytes = static_cast<double>(availableBytes / 1024) / 1024.0;
    return static_cast<int64_t>(megabytes - static_cast<double>(queuedCount / 1024));
}

CCrawlMonitor::CCrawlMonitor(CrawlListener& listener) : listener_(listener) {
    availableSpace = [](const std::string& folder) -> uint64_t {
        std::error_code error;
        const auto space = std::filesystem::space(folder, error);
        // Unknown space never pauses a crawl.
        return error ? UINT64_MAX : space.available;
    };
}

CCrawlMonitor::~CCrawlMonitor() {
    // The control thread is stopped and joined so it is not left running past the monitor whose
    // links and statistics it was given.
    if (control_) {
        control_->RequestStop();
        control_->Join();
    }
}

int CCrawlMonitor::StartCrawl(int wanted, CrawlSetup setup) {
    // The worker count is clamped to at least 1 and at most kMaxWorkers, so 0 asks for one worker.
    const int workers = std::min(std::max(wanted, 1), CCtrlThread::kMaxWorkers);
    setup_ = std::move(setup);
    // OpenLog returns 0 when the error log in the picture folder cannot be made; the crawl then
    // goes on only if the listener agrees to run without it.
    if (links.OpenLog(setup_.pictureFolder + CErrorLog::kFileName) == 0 &&
        !listener_.ContinueWithoutLog()) {
        return 0;
    }
    state_ = MonitorState::Running;
    // Rows of the previous crawl go first; the loop stops at the first null row, so fewer workers
    // than asked may run.
    listener_.RemoveConnectionRows();
    std::vector<ProgressRow*> rows;
    for (int i = 0; i < workers; ++i) {
        ProgressRow* row = listener_.AddConnectionRow();
        if (!row) break;
        rows.push_back(row);
    }
    // Without a single row the running state and the log opened above are undone.
    if (rows.empty()) {
        state_ = MonitorState::Idle;
        links.CloseLog();
        return 0;
    }
    CCtrlThread::Events events;
    // These run on the control thread, which is why ControlThreadEnded and PauseRequested are the
    // listener calls that do not come on the front end's thread.
    events.ended = [this] { listener_.ControlThreadEnded(); };
    events.message = [this](const std::string& text) { listener_.ShowMessage(text); };
    events.pictureLimitReached = [this] { listener_.PauseRequested(); };
    control_ =
        std::make_unique<CCtrlThread>(links, stats, setup_, std::move(rows), std::move(events));

    // The counters are reset after the thread object exists but before it starts; the queued
    // counts are not touched here, the caller resets them before queuing links.
    stats.connections = 0;
    stats.pagesDownloaded = 0;
    stats.pagesFailed = 0;
    stats.picturesFailed = 0;
    stats.picturesDownloaded = 0;
    stats.picturesFiltered = 0;
    stats.picturesDuplicate = 0;
    stats.bytesInInterval = 0;
    stats.totalKilobytes = 0;
    stats.currentSpeed = 0;
    stats.startTime = NowMs();
    diskLimitReached = false;
    pictureLimitReached = false;
    // The tick counters restart so the first byte update comes three ticks, and the first limit
    // check six ticks, after the start.
    byteTick_ = 0;
    limitTick_ = 0;
    // A thread that cannot start undoes everything made above: the thread object, the state, the
    // log and the rows.
    if (!control_->Start()) {
        control_.reset();
        state_ = MonitorState::Idle;
        links.CloseLog();
        listener_.RemoveConnectionRows();
        return 0;
    }
    return 1;
}

void CCrawlMonitor::Stop(MonitorState state) {
    // The state is recorded even without a thread, so that HandleCrawlEnded can tell why the crawl
    // ended.
    state_ = state;
    if (!control_) return;
    control_->RequestStop();
}

void CCrawlMonitor::Pause() {
    // A second request while a pause or abort is under way changes nothing.
    if (state_ == MonitorState::Running) Stop(MonitorState::Pausing);
}

void CCrawlMonitor::Abort() {
    // An abort may override a pause under way, in which case the queue is cleared instead of being
    // saved.
    if (state_ == MonitorState::Running || state_ == MonitorState::Pausing) {
        Stop(MonitorState::Aborting);
    }
}

// Errors are ignored, so pause files that do not exist are no failure.
void CCrawlMonitor::DeletePauseFiles() const {
    std::error_code ignored;
    std::filesystem::remove(pauseBase() + ".m01", ignored);
    std::filesystem::remove(pauseBase() + ".m02", ignored);
}

void CCrawlMonitor::HandleCrawlEnded() {
    if (control_) {
        // The thread is joined before its picture-limit flag is read, so its final value is seen;
        // the flag is only ever raised here, so a true set earlier by CheckLimits stays.
        control_->Join();
        if (control_->pictureLimitReached()) pictureLimitReached = true;
        control_.reset();
    }
    listener_.RemoveConnectionRows();
    const MonitorState how = state_;
    // Completed and aborted crawls clear the queue and remove the pause files; a pause saves the
    // queue first, where a nonzero result from SavePaused means it was saved.
    switch (how) {
        case MonitorState::Running:
            links.Clear();
            listener_.ShowMessage("Download Completed.");
            DeletePauseFiles();
            break;
        case MonitorState::Aborting:
            links.Clear();
            listener_.ShowMessage("Download Aborted.");
            DeletePauseFiles();
            break;
        case MonitorState::Pausing: {
            const bool saved = links.SavePaused(pauseBase()) != 0;
            links.Clear();
            // Only one reason is shown: the picture limit before the disk limit before a plain
            // pause.
            if (pictureLimitReached) {
                listener_.ShowMessage(
                    "Reach the max picture limit define in system option(Options in View "
                    "menu).\n\nDownload paused.");
            } else if (diskLimitReached) {
                listener_.ShowMessage("Disk space less than the limit,download Paused.");
            } else {
                listener_.ShowMessage("Download Paused.");
            }
            // Saying nothing would let the user believe the queue can be resumed.
            if (!saved) listener_.ShowMessage("The paused links could not be saved.");
            break;
        }
        case MonitorState::Idle:
            break;
    }
    // The listener is told while state() still reports how the crawl ended; only afterwards does
    // the log close and the state return to Idle.
    listener_.CrawlEnded(how);
    links.CloseLog();
    state_ = MonitorState::Idle;
}

MonitorTexts CCrawlMonitor::Tick() {
    texts_.connections = Number(stats.connections);
    texts_.picturesDownloaded = Number(stats.picturesDownloaded);
    texts_.picturesFailed = Number(stats.picturesFailed);
    texts_.picturesFiltered = Number(stats.picturesFiltered);
    texts_.picturesQueued = Number(stats.picturesQueued);
    texts_.pagesDownloaded = Number(stats.pagesDownloaded);
    texts_.pagesFailed = Number(stats.pagesFailed);
    texts_.pagesQueued = Number(stats.pagesQueued);
    texts_.picturesDuplicate = Number(stats.picturesDuplicate);
    texts_.elapsed = ElapsedText(NowMs() - stats.startTime);
    // Kilobytes and speed are formatted on the first tick so the panel is not blank until the
    // first byte update; after that they change only every kByteTicks ticks.
    if (texts_.kilobytes.empty()) {
        texts_.kilobytes = Fixed2(stats.totalKilobytes);
        texts_.speed = Fixed2(stats.currentSpeed);
    }
    if (++byteTick_ >= kByteTicks) {
        byteTick_ = 0;
        // exchange(0) takes and clears the counter in one step, so bytes added by workers in
        // between are not lost; 3072 is 3 ticks of one second times 1024, so 30,720 bytes adds 30
        // KB to the total and shows 10.00 KB/s.
        const int32_t bytes = stats.bytesInInterval.exchange(0);
        stats.totalKilobytes += bytes / 1024.0;
        stats.currentSpeed = bytes / 3072.0;
        texts_.kilobytes = Fixed2(stats.totalKilobytes);
        texts_.speed = Fixed2(stats.currentSpeed);
    }
    if (++limitTick_ >= kLimitTicks) {
        limitTick_ = 0;
        // Limits are checked only while running, so no further pause requests come once a pause or
        // abort is under way.
        if (state_ == MonitorState::Running) CheckLimits();
    }
    return texts_;
}

void CCrawlMonitor::CheckLimits() {
    // Both checks can request a pause on the same tick; the picture check fires once more than
    // maxPictures are downloaded (101 with a limit of 100), and a limit of 0 or less is never
    // checked.
    if (SpareMegabytes(availableSpace(setup_.pictureFolder), links.queuedCount) <
        setup_.settings.freeSpace) {
        diskLimitReached = true;
        listener_.PauseRequested();
    }
    if (setup_.settings.maxPictures > 0 && stats.picturesDownloaded > setup_.settings.maxPictures) {
        pictureLimitReached = true;
        listener_.PauseRequested();
    }
}

}  // namespace snap
