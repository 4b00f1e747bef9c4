/*
 * Runs a project's crawl for the command line and turns its end into an exit status and counters.
 * RunProjectCrawl loads the profiles, builds the crawl setup around the project's picture sink,
 * and uses the console as the crawl's journal, start dialogs and listener. CStopSignals is created
 * before the crawl starts and lives until the function returns, so SIGINT and SIGTERM are counted,
 * and pause or abort the crawl, instead of acting through the handlers held before. After Run, the
 * summary is printed and the end state is mapped to the paused, aborted or nothing-fetched
 * statuses.
 */
#include "cli/crawlrun.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/crawlconsole.h"
#include "cli/projectaccess.h"
#include "cli/statuslines.h"
#include "crawl/crawlmonitor.h"
#include "crawl/crawlstart.h"
#include "crawl/picturesink.h"
#include "crawl/projectcrawlsetup.h"

namespace snap::cli {
namespace {

Value Counters(const CrawlStats& s, MonitorState how) {
    // The monitor's Running state at the end is reported as "completed".
    const char* ended = how == MonitorState::Running    ? "completed"
                        : how == MonitorState::Pausing  ? "paused"
                        : how == MonitorState::Aborting ? "aborted"
                                                        : "idle";
    Value result{Value::Object{}};
    // The counters are atomics, read with load.
    result.Add("ended", ended)
        .Add("pagesQueued", s.pagesQueued.load())
        .Add("pagesDownloaded", s.pagesDownloaded.load())
        .Add("pagesFailed", s.pagesFailed.load())
        .Add("picturesQueued", s.picturesQueued.load())
        .Add("picturesDownloaded", s.picturesDownloaded.load())
        .Add("picturesFailed", s.picturesFailed.load())
        .Add("picturesFiltered", s.picturesFiltered.load())
        .Add("picturesDuplicate", s.picturesDuplicate.load());
    return result;
}

// Whether the crawl fetched any page or picture: a duplicate or a filtered picture was fetched
// too. A crawl only starts from its tasks' start addresses, so nothing fetched means that each
// of them failed (or was refused by its own task's rules).
bool FetchedAnything(const CrawlStats& s) {
    return s.pagesDownloaded > 0 || s.picturesDownloaded > 0 || s.picturesDuplicate > 0 ||
           s.picturesFiltered > 0;
}

// The command that resumes the paused crawl of the project, wherever it is typed.
std::string ResumeCommand(const std::string& projectPath) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(projectPath, error);
    // Made absolute and quoted by ShellWord so the command works from any directory; if the path
    // cannot be made absolute, it is used as given.
    return "snapgarner-cli crawl " + ShellWord(error ? projectPath : absolute.string()) +
           " --resume";
}

}  // namespace

CrawlRunResult RunProjectCrawl(CProjectFile& project, const AppSettings& settings,
                               const SettingsStore& store, const CrawlRunOptions& options) {
    CProfileList profiles;
    LoadProfiles(profiles);
    CProjectPictureSink sink(project.pictures);
    CrawlSetup setup = MakeProjectCrawlSetup(settings, store, project, sink);
    setup.pictureLimit = settings.maxPictures;

    CCrawlConsole console(project, ConsoleOptions{options.quiet, options.json, options.verbose});
    setup.journal = &console;
    console.resumeAnswer = options.resumeAnswer;
    CStopSignals stopSignals;
    CCrawlMonitor monitor(console);
    // A zero from StartProjectCrawl means nothing started: a default result is returned without
    // the main loop or a summary.
    if (StartProjectCrawl(project, profiles, monitor, setup, settings.threads, console) == 0) {
        return {};
    }
    const MonitorState how = console.Run(monitor);
    // The resume command is always built, but ShowSummary shows it only for a paused crawl.
    console.ShowSummary(monitor, how, ResumeCommand(project.path()));
    CrawlRunResult result{0, Counters(monitor.stats, how)};
    switch (how) {
        case MonitorState::Pausing:
            result.status = kExitPaused;
            break;
        case MonitorState::Aborting:
            result.status = kExitAborted;
            break;
        default:
            // Any other end, completed or idle, that fetched nothing exits with
            // kExitNothingFetched and a note on stderr.
            if (!FetchedAnything(monitor.stats)) {
                std::fprintf(stderr,
                             "Nothing was fetched: the start address of every task failed.\n");
                result.status = kExitNothingFetched;
            }
            break;
    }
    return result;
}

}  // namespace snap::cli
