/*
 * Drives a crawl from the command line. CStopSignals counts SIGINT and SIGTERM in a global. Worker
 * threads write their progress into CConsoleRow objects and their stored-picture and failure lines
 * into the journal. CCrawlConsole::Run, on the main thread, polls every 50 ms, turns signals and
 * pause requests into monitor calls, ticks the monitor once a second and draws the status. Output
 * is serialised by outputLock_ and the journal by journalLock_, and the journal is always taken
 * before outputLock_ is held, never inside it. ShowMessage erases the live block, and the next
 * ShowStatus redraws it; ShowSummary follows Run, which records the times it reports.
 */
#include "cli/crawlconsole.h"

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <thread>

#include "cli/terminalsession.h"
#include "common/displaytext.h"
#include "common/fixedtext.h"
#include "common/paths.h"

namespace snap::cli {
namespace {

// The handler is a plain function, so the count and the saved handlers live in globals; a new
// CStopSignals resets the count and overwrites the saved handlers.
std::atomic<int> gSignals{0};
struct sigaction gOldInt {};
struct sigaction gOldTerm {};

// Does no more than count; the main loop decides what each count means.
void OnStopSignal(int) {
    gSignals.fetch_add(1);
}

// Without a live terminal the status goes out as one line this often.
constexpr int kLogLineTicks = 5;

// Text from a page or a record, made safe to print on a terminal.
std::string Printable(std::string_view bytes) {
    return WithVisibleControls(DisplayText(bytes));
}

// The notices of a crawl's end, which are no errors: a quiet crawl keeps them to itself (its
// exit status tells how it ended).
bool IsEndNotice(std::string_view text) {
    return text == "Download Completed." || text == "Download Aborted." ||
           text == "Download Paused.";
}

}  // namespace

CStopSignals::CStopSignals() {
    // Restarts the count, so signals from an earlier crawl do not pause this one.
    gSignals = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    // No flags are set, so SA_RESTART is off; the previous handlers are kept for the destructor to
    // put back.
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &gOldInt);
    sigaction(SIGTERM, &action, &gOldTerm);
}

CStopSignals::~CStopSignals() {
    sigaction(SIGINT, &gOldInt, nullptr);
    sigaction(SIGTERM, &gOldTerm, nullptr);
}

int CStopSignals::count() {
    return gSignals.load();
}

void CConsoleRow::ShowProgress(std::string_view text, std::optional<int> position) {
    std::lock_guard lock(lock_);
    text_.assign(text);
    // A call without a position keeps the last percentage: after 42, a new text given with none
    // still shows "[42%]".
    if (position) position_ = *position;
}

std::string CConsoleRow::Line() {
    std::lock_guard lock(lock_);
    const std::string waiting = ProgressText(kProgressWaiting, {});
    // An empty text and the waiting text both show as the waiting text, with no percentage.
    if (text_.empty() || text_ == waiting) return waiting;
    // The text names an address found on a page: shown without the terminal commands it may hold.
    return "[" + std::to_string(position_) + "%] " + Printable(text_);
}

// live_ holds only when output is neither quiet nor JSON and the terminal can redraw; with JSON,
// messages go to stderr so stdout carries the result alone.
CCrawlConsole::CCrawlConsole(CProjectFile& project, const ConsoleOptions& options)
    : project_(project),
      options_(options),
      live_(!options.quiet && !options.json && CTerminalSession::LiveCapable()),
      messages_(options.json ? stderr : stdout) {}

CCrawlConsole::~CCrawlConsole() = default;

ProgressRow* CCrawlConsole::AddConnectionRow() {
    rows_.push_back(std::make_unique<CConsoleRow>());
    return rows_.back().get();
}

void CCrawlConsole::RemoveConnectionRows() {
    // The journal is taken before outputLock_ is held, so the two locks never nest; pending lines
    // are written after the block is erased, and rows are freed under outputLock_, which
    // ShowStatus holds while reading them.
    const std::vector<std::string> lines = TakeJournal();
    std::lock_guard hold(outputLock_);
    Write(stdout, block_.Erase());
    for (const std::string& line : lines) Write(messages_, line + "\n");
    rows_.clear();
}

bool CCrawlConsole::ContinueWithoutLog() {
    ShowMessage("Can't create log file,do you want continue?");
    ShowMessage("(continuing without a log)");
    return true;
}

void CCrawlConsole::ShowMessage(std::string_view text) {
    std::lock_guard hold(outputLock_);
    if (options_.quiet) {
        // Quiet output sends everything but the end notices to stderr.
        if (!IsEndNotice(text)) Write(stderr, std::string(text) + "\n");
        return;
    }
    // The live block is erased first so the message is not drawn over it; the next ShowStatus
    // redraws the block below.
    Write(stdout, block_.Erase());
    Write(messages_, std::string(text) + "\n");
}

CrawlStartDialogs::SaveResult CCrawlConsole::SaveProject() {
    return project_.Save() ? SaveResult::Saved : SaveResult::Failed;
}

bool CCrawlConsole::ResumePausedCrawl() {
    // A set resumeAnswer is used without asking; failed input also resumes, and otherwise an empty
    // answer or one starting with y or Y resumes while anything else restarts.
    if (resumeAnswer) return *resumeAnswer;
    // Without a terminal to ask on, resuming loses nothing.
    if (::isatty(STDIN_FILENO) == 0) return true;
    std::fprintf(stderr,
                 "This project had been paused last run.\npress 'Yes' to resume it,or press 'No' "
                 "to restart it. [Y/n] ");
    std::string answer;
    if (!std::getline(std::cin, answer)) return true;
    return answer.empty() || answer[0] == 'y' || answer[0] == 'Y';
}

void CCrawlConsole::SetTotal(int64_t total) {
    if (!options_.quiet)
        std::fprintf(messages_, "Loading paused links... (%lld)\n", static_cast<long long>(total));
}

bool CCrawlConsole::Cancelled() {
    // Any signal counted so far cancels the loading of paused links.
    return CStopSignals::count() > 0;
}

void CCrawlConsole::PictureStored(std::string_view address, const PictureFileRecord& record) {
    if (!options_.verbose) return;
    std::string line = "Stored " + Printable(address) + " as " +
                       Printable(RecordPathToFs(GetText(record.savedName)).string());
    std::lock_guard hold(journalLock_);
    journal_.push_back(std::move(line));
}

void CCrawlConsole::FailureLogged(std::string_view address, std::string_view reason) {
    if (!options_.verbose) return;
    std::string line = "Failed " + Printable(address) + ": " + Printable(reason);
    std::lock_guard hold(journalLock_);
    journal_.push_back(std::move(line));
}

std::vector<std::string> CCrawlConsole::TakeJournal() {
    std::lock_guard hold(journalLock_);
    return std::exchange(journal_, {});
}

void CCrawlConsole::Write(FILE* to, const std::string& bytes) {
    if (bytes.empty()) return;
    std::fwrite(bytes.data(), 1, bytes.size(), to);
    // Flushed at once, so lines appear without delay even when the stream is a pipe or a file.
    std::fflush(to);
}

void CCrawlConsole::ShowStatus(bool tick) {
    const std::vector<std::string> lines = TakeJournal();
    // Without a tick there is nothing to draw unless the journal had lines.
    if (options_.quiet || (lines.empty() && !tick)) return;
    std::lock_guard hold(outputLock_);
    if (live_ && terminal_) {
        if (terminal_->Continued()) block_.Forget();
        std::vector<std::string> rows;
        // Worker rows are drawn only once a tick has filled texts_.
        if (texts_) {
            std::vector<std::string> workers;
            for (auto& row : rows_) workers.push_back(row->Line());
            rows = LiveStatusRows(workers, *texts_, terminal_->Size());
        }
        Write(stdout, block_.Draw(lines, rows));
        return;
    }
    for (const std::string& line : lines) Write(messages_, line + "\n");
    // ++ticks_ runs only when the earlier conditions hold, so with one tick a second the plain
    // line goes out on ticks 5, 10, 15 and so on.
    if (tick && !options_.json && texts_ && ++ticks_ % kLogLineTicks == 0) {
        Write(stdout, PlainStatusLine(*texts_) + "\n");
    }
}

MonitorState CCrawlConsole::Run(CCrawlMonitor& monitor) {
    using namespace std::chrono;
    started_ = steady_clock::now();
    if (live_) terminal_ = std::make_unique<CTerminalSession>();
    auto nextTick = started_ + seconds(1);
    int handledSignals = 0;
    while (!ended_) {
        std::this_thread::sleep_for(milliseconds(50));
        const int signals = CStopSignals::count();
        if (signals > handledSignals) {
            // The first signal pauses; any further one, even one that came with it, aborts.
            if (handledSignals == 0) monitor.Pause();
            if (signals > 1) monitor.Abort();
            handledSignals = signals;
        }
        // exchange clears the request, so each request from the control thread pauses once.
        if (pauseRequested_.exchange(false)) monitor.Pause();
        const bool tick = steady_clock::now() >= nextTick;
        if (tick) {
            // Adding a second to the due time rather than to now keeps ticks on whole seconds from
            // the start; a late loop catches up by one tick per pass.
            nextTick += seconds(1);
            texts_ = monitor.Tick();
        }
        ShowStatus(tick);
    }
    finished_ = steady_clock::now();
    monitor.HandleCrawlEnded();
    // The terminal session ends before any summary is printed.
    terminal_.reset();
    return endedHow_;
}

void CCrawlConsole::ShowSummary(const CCrawlMonitor& monitor, MonitorState how,
                                const std::string& resumeCommand) {
    if (options_.quiet || options_.json) return;
    const CrawlStats& s = monitor.stats;
    CrawlSummary summary;
    summary.picturesStored = s.picturesDownloaded;
    summary.picturesFiltered = s.picturesFiltered;
    summary.picturesDuplicate = s.picturesDuplicate;
    summary.picturesFailed = s.picturesFailed;
    summary.pagesDownloaded = s.pagesDownloaded;
    summary.pagesFailed = s.pagesFailed;
    // The kilobytes counted so far and the bytes of the interval the monitor had not yet added.
    summary.bytes = std::llround(s.totalKilobytes * 1024.0) + s.bytesInInterval.load();
    summary.elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(finished_ - started_).count();
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(project_.folder(), error);
    // Falls back to the folder as stored when it cannot be made absolute.
    summary.projectFolder = error ? project_.folder() : folder.string();
    if (how == MonitorState::Pausing) summary.resumeCommand = resumeCommand;
    std::string block;
    for (const std::string& line : SummaryLines(summary)) block += Printable(line) + "\n";
    std::lock_guard hold(outputLock_);
    Write(stdout, block);
}

}  // namespace snap::cli
