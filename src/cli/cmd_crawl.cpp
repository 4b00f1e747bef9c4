// The crawl verb: runs every enabled task of a project to the end, a pause or an abort.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/crawlconsole.h"
#include "cli/projectaccess.h"
#include "cli/verboptions.h"
#include "crawl/crawlmonitor.h"
#include "crawl/crawlstart.h"
#include "crawl/picturesink.h"
#include "crawl/projectcrawlsetup.h"
#include "records/appsettings.h"
#include "settings/inisettingsstore.h"
#include "store/apppaths.h"

namespace snap::cli {
namespace {

// Exit statuses of a crawl that started.
constexpr int kExitPaused = 3;
constexpr int kExitAborted = 4;

struct CrawlOptions {
    std::string path;
    std::optional<std::string> password;
    bool resume = false;
    bool restart = false;
    bool quiet = false;
    bool json = false;
    // Settings overridden for this run only.
    std::optional<int32_t> threads;
    std::optional<int32_t> delay;
    std::optional<int32_t> minPause;
    std::optional<int32_t> endWait;
    std::optional<int32_t> retries;
    std::optional<int32_t> timeout;
    std::optional<int32_t> maxPictures;
    std::optional<int32_t> freeSpace;
};

// Each option that overrides a setting: its name, where the parser puts it, the setting, the
// setting's range and its help.
struct Override {
    const char* option;
    std::optional<int32_t> CrawlOptions::*given;
    int32_t AppSettings::*setting;
    long long min;
    long long max;
    const char* help;
};

const Override kOverrides[] = {
    {"--threads", &CrawlOptions::threads, &AppSettings::threads, 1, 50, "download workers"},
    {"--delay", &CrawlOptions::delay, &AppSettings::delay, 0, 999,
     "seconds a worker pauses after each link"},
    {"--min-pause", &CrawlOptions::minPause, &AppSettings::minPause, 0, 1000,
     "milliseconds a worker pauses after each link when --delay is 0"},
    {"--end-wait", &CrawlOptions::endWait, &AppSettings::endWait, 0, 10000,
     "milliseconds the queue must stay empty, every worker idle, before the crawl completes"},
    {"--retries", &CrawlOptions::retries, &AppSettings::retries, 0, 99,
     "retries of a failed download"},
    {"--timeout", &CrawlOptions::timeout, &AppSettings::timeout, 1, 999,
     "time-out of a connection (seconds)"},
    {"--max-pictures", &CrawlOptions::maxPictures, &AppSettings::maxPictures, 0, 999999,
     "stops after this many pictures (0 no limit)"},
    {"--free-space", &CrawlOptions::freeSpace, &AppSettings::freeSpace, 0, 999,
     "stops when the disk has less free space left (MB)"},
};

void ApplyOverrides(const CrawlOptions& options, AppSettings& settings) {
    for (const Override& entry : kOverrides) {
        if (const auto value = options.*entry.given) settings.*entry.setting = *value;
    }
}

Value Counters(const CCrawlMonitor& monitor, MonitorState how) {
    const CrawlStats& s = monitor.stats;
    const char* ended = how == MonitorState::Running    ? "completed"
                        : how == MonitorState::Pausing  ? "paused"
                        : how == MonitorState::Aborting ? "aborted"
                                                        : "idle";
    Value result{Value::Object{}};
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

int RunCrawl(const CrawlOptions& options) {
    CIniSettingsStore store(SettingsFilePath());
    AppSettings settings;
    if (!LoadSettings(settings, store)) throw Failure("The settings file cannot be read.");
    ApplyOverrides(options, settings);

    CProjectFile project;
    OpenProject(project, options.path, options.password);
    CProfileList profiles;
    LoadProfiles(profiles);

    CProjectPictureSink sink(project.pictures);
    CrawlSetup setup = MakeProjectCrawlSetup(settings, store, project, sink);

    CCrawlConsole console(project, options.quiet, options.json);
    if (options.resume || options.restart) console.resumeAnswer = options.resume;
    CStopSignals stopSignals;
    CCrawlMonitor monitor(console);
    if (StartProjectCrawl(project, profiles, monitor, setup, settings.threads, console) == 0) {
        return 1;
    }
    const MonitorState how = console.Run(monitor);
    if (options.json) Print(Counters(monitor, how), true);
    switch (how) {
        case MonitorState::Pausing:
            return kExitPaused;
        case MonitorState::Aborting:
            return kExitAborted;
        default:
            return 0;
    }
}

}  // namespace

void AddCrawlVerb(CLI::App& tool, VerbRun& chosen) {
    auto options = std::make_shared<CrawlOptions>();
    CLI::App* verb = AddVerb(tool, chosen, "crawl", "Crawls every enabled task of a project",
                             [options] { return RunCrawl(*options); });
    AddRequiredWord(*verb, "FILE.SGP", options->path, "the project file");
    for (const Override& entry : kOverrides) {
        AddNumber(*verb, entry.option, (*options).*entry.given, entry.min, entry.max, entry.help);
    }
    CLI::Option* resume =
        verb->add_flag("--resume", options->resume, "resumes a paused project without asking");
    verb->add_flag("--restart", options->restart, "restarts a paused project without asking")
        ->excludes(resume);
    verb->add_flag("--quiet", options->quiet, "prints no progress");
    AddPasswordOption(*verb, options->password);
    AddJsonFlag(*verb, options->json);
    verb->footer(
        "The numbers override the settings for this run only. Ctrl-C pauses, a second Ctrl-C "
        "aborts. Exit 0 completed, 3 paused, 4 aborted, 1 could not start.");
}

}  // namespace snap::cli
