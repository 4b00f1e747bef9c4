#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "crawl/crawlmonitor.h"
#include "crawl/crawlstart.h"
#include "crawl/linkbase.h"
#include "net/progressrow.h"

namespace snap::cli {

// One worker's row as the terminal shows it; written by the worker, read by the main loop.
class CConsoleRow : public ProgressRow {
public:
    void ShowProgress(std::string_view text, std::optional<int> position) override;
    [[nodiscard]] std::string Line();

private:
    std::mutex lock_;
    std::string text_ = "Waiting...";
    int position_ = 0;
};

// The crawl's front end on a terminal or a log: connection rows, messages, the resume question
// and the signals that pause or abort. Everything but the two thread-safe notices runs on the
// main thread.
class CCrawlConsole : public CrawlListener, public CrawlStartDialogs, public CPauseLoad {
public:
    CCrawlConsole(CProjectFile& project, bool quiet, bool json);

    // How a paused project is resumed when the question cannot be asked.
    std::optional<bool> resumeAnswer;

    // Runs the crawl's main loop until its end has been handled: ticks the monitor once a
    // second, shows the status, turns signals into Pause and Abort. Returns how it ended.
    MonitorState Run(CCrawlMonitor& monitor);

    // CrawlListener
    ProgressRow* AddConnectionRow() override;
    void RemoveConnectionRows() override;
    bool ContinueWithoutLog() override;
    void ShowMessage(std::string_view text) override;
    void ControlThreadEnded() override { ended_ = true; }
    void PauseRequested() override { pauseRequested_ = true; }
    void CrawlEnded(MonitorState how) override { endedHow_ = how; }

    // CrawlStartDialogs
    SaveResult SaveProject() override;
    bool ResumePausedCrawl() override;
    CPauseLoad& PauseLoading() override { return *this; }

    // CPauseLoad
    void SetTotal(int64_t total) override;
    void Report(bool) override {}
    bool Cancelled() override;

private:
    void ShowStatus(const MonitorTexts& texts);
    void ClearStatus();

    CProjectFile& project_;
    bool quiet_;
    bool json_;
    bool live_;  // a terminal: one status block redrawn in place
    FILE* messages_;
    std::vector<std::unique_ptr<CConsoleRow>> rows_;
    size_t shownLines_ = 0;
    std::mutex outputLock_;  // messages may come from the control thread
    std::atomic<bool> ended_{false};
    std::atomic<bool> pauseRequested_{false};
    MonitorState endedHow_ = MonitorState::Idle;
};

// Turns SIGINT and SIGTERM into counted requests for the crawl's main loop; restores the old
// handlers when it goes.
class CStopSignals {
public:
    CStopSignals();
    ~CStopSignals();
    CStopSignals(const CStopSignals&) = delete;
    CStopSignals& operator=(const CStopSignals&) = delete;
    // Signals received so far.
    [[nodiscard]] static int count();
};

}  // namespace snap::cli
