#include "cli/crawlconsole.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "common/displaytext.h"

namespace snap::cli {
namespace {

std::atomic<int> gSignals{0};
struct sigaction gOldInt {};
struct sigaction gOldTerm {};

void OnStopSignal(int) {
    gSignals.fetch_add(1);
}

// Without a terminal the status goes out as one line this often.
constexpr int kLogLineTicks = 5;

}  // namespace

CStopSignals::CStopSignals() {
    gSignals = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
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
    if (position) position_ = *position;
}

std::string CConsoleRow::Line() {
    std::lock_guard lock(lock_);
    // The text names an address found on a page: shown without the terminal commands it may hold.
    return "[" + std::to_string(position_) + "%] " + WithVisibleControls(DisplayText(text_));
}

CCrawlConsole::CCrawlConsole(CProjectFile& project, bool quiet, bool json)
    : project_(project),
      quiet_(quiet),
      json_(json),
      live_(!quiet && !json && ::isatty(STDOUT_FILENO) != 0),
      messages_(json ? stderr : stdout) {}

ProgressRow* CCrawlConsole::AddConnectionRow() {
    rows_.push_back(std::make_unique<CConsoleRow>());
    return rows_.back().get();
}

void CCrawlConsole::RemoveConnectionRows() {
    std::lock_guard hold(outputLock_);
    ClearStatus();
    rows_.clear();
}

bool CCrawlConsole::ContinueWithoutLog() {
    ShowMessage("Can't create log file,do you want continue?");
    ShowMessage("(continuing without a log)");
    return true;
}

void CCrawlConsole::ShowMessage(std::string_view text) {
    std::lock_guard hold(outputLock_);
    ClearStatus();
    std::fprintf(messages_, "%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(messages_);
}

CrawlStartDialogs::SaveResult CCrawlConsole::SaveProject() {
    return project_.Save() ? SaveResult::Saved : SaveResult::Failed;
}

bool CCrawlConsole::ResumePausedCrawl() {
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
    if (!quiet_)
        std::fprintf(messages_, "Loading paused links... (%lld)\n", static_cast<long long>(total));
}

bool CCrawlConsole::Cancelled() {
    return CStopSignals::count() > 0;
}

void CCrawlConsole::ClearStatus() {
    if (!live_ || shownLines_ == 0) return;
    std::printf("\x1b[%zuA\x1b[J", shownLines_);
    shownLines_ = 0;
}

void CCrawlConsole::ShowStatus(const MonitorTexts& t) {
    if (quiet_ || json_) return;
    std::string block;
    if (live_) {
        block += "Connections\n";
        for (auto& row : rows_) block += "  " + row->Line() + "\n";
    }
    block += "Connections: " + t.connections + "  " + t.kilobytes + " KB at " + t.speed +
             " KB/sec  " + t.elapsed + "\n";
    block += "Pages    queued " + t.pagesQueued + "  downloaded " + t.pagesDownloaded +
             "  errors " + t.pagesFailed + "\n";
    block += "Pictures queued " + t.picturesQueued + "  downloaded " + t.picturesDownloaded +
             "  errors " + t.picturesFailed + "  filtered " + t.picturesFiltered + "  duplicate " +
             t.picturesDuplicate + "\n";
    std::lock_guard hold(outputLock_);
    ClearStatus();
    std::fputs(block.c_str(), stdout);
    std::fflush(stdout);
    if (live_) {
        shownLines_ = 0;
        for (char c : block) shownLines_ += c == '\n';
    }
}

MonitorState CCrawlConsole::Run(CCrawlMonitor& monitor) {
    using namespace std::chrono;
    auto nextTick = steady_clock::now() + seconds(1);
    int handledSignals = 0;
    int ticks = 0;
    while (!ended_) {
        std::this_thread::sleep_for(milliseconds(50));
        const int signals = CStopSignals::count();
        if (signals > handledSignals) {
            // The first signal pauses; any further one, even one that came with it, aborts.
            if (handledSignals == 0) monitor.Pause();
            if (signals > 1) monitor.Abort();
            handledSignals = signals;
        }
        if (pauseRequested_.exchange(false)) monitor.Pause();
        if (steady_clock::now() >= nextTick) {
            nextTick += seconds(1);
            const MonitorTexts texts = monitor.Tick();
            if (live_ || ++ticks % kLogLineTicks == 0) ShowStatus(texts);
        }
    }
    monitor.HandleCrawlEnded();
    return endedHow_;
}

}  // namespace snap::cli
