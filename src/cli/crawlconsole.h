#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cli/statusblock.h"
#include "cli/statuslines.h"
#include "crawl/crawljournal.h"
#include "crawl/crawlmonitor.h"
#include "crawl/crawlstart.h"
#include "crawl/linkbase.h"
#include "net/progressrow.h"

namespace snap::cli {

class CTerminalSession;

// One worker's row as the terminal shows it; written by the worker, read by the main loop.
class CConsoleRow : public ProgressRow {
public:
    void ShowProgress(std::string_view text, std::optional<int> position) override;
    // "[42%] Downloading <...>", or "Waiting..." while the worker has no transfer.
    [[nodiscard]] std::string Line();

private:
    std::mutex lock_;
    std::string text_;
    int position_ = 0;
};

// How the crawl's front end speaks.
struct ConsoleOptions {
    bool quiet = false;    // nothing but errors
    bool json = false;     // standard output is kept for the JSON result; the rest goes to stderr
    bool verbose = false;  // a line for every stored picture and every logged failure
};

// The crawl's front end on a terminal or a log: connection rows, messages, the resume question
// and the signals that pause or abort. On a terminal that can redraw, the status is one block
// of rows redrawn in place; elsewhere a plain status line goes out every few seconds. Every
// call runs on the main thread, but for ControlThreadEnded, PauseRequested, the journal's
// calls (workers) and ShowMessage (also the control thread).
class CCrawlConsole : public CrawlListener,
                      public CrawlStartDialogs,
                      public CPauseLoad,
                      public CrawlJournal {
public:
    CCrawlConsole(CProjectFile& project, const ConsoleOptions& options);
    ~CCrawlConsole() override;

    // How a paused project is resumed when the question cannot be asked.
    std::optional<bool> resumeAnswer;

    // Runs the crawl's main loop until its end has been handled: ticks the monitor once a
    // second, shows the status, turns signals into Pause and Abort. Returns how it ended.
    MonitorState Run(CCrawlMonitor& monitor);
    // After Run: the summary block of the crawl (not with quiet or JSON output). resumeCommand
    // is shown when the crawl was paused.
    void ShowSummary(const CCrawlMonitor& monitor, MonitorState how,
                     const std::string& resumeCommand);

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

    // CrawlJournal
    void PictureStored(std::string_view address, const PictureFileRecord& record) override;
    void FailureLogged(std::string_view address, std::string_view reason) override;

private:
    // Writes the journal's lines and, on a live terminal, the status block below them.
    void ShowStatus(bool tick);
    [[nodiscard]] std::vector<std::string> TakeJournal();
    void Write(FILE* to, const std::string& bytes);

    CProjectFile& project_;
    ConsoleOptions options_;
    bool live_;  // a terminal that redraws: one status block in place
    FILE* messages_;
    std::vector<std::unique_ptr<CConsoleRow>> rows_;
    std::unique_ptr<CTerminalSession> terminal_;  // while Run draws the live status
    CStatusBlock block_;
    std::optional<MonitorTexts> texts_;  // the monitor's last figures
    int ticks_ = 0;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point finished_;
    std::mutex outputLock_;  // messages may come from the control thread
    std::mutex journalLock_;
    std::vector<std::string> journal_;  // lines of stored pictures and failures, not yet shown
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
