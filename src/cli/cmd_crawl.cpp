// The crawl verb: runs every enabled task of a project to the end, a pause or an abort.

#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/commands.h"
#include "cli/crawlconsole.h"
#include "cli/projectaccess.h"
#include "cli/statuslines.h"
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

// Options that override a setting for this run only.
void ApplyOverrides(CArgs& args, AppSettings& settings) {
    struct Override {
        const char* option;
        int32_t AppSettings::*field;
        long long min;
        long long max;
    };
    static const Override kOverrides[] = {
        {"--threads", &AppSettings::threads, 1, 50},
        {"--delay", &AppSettings::delay, 0, 999},
        {"--min-pause", &AppSettings::minPause, 0, 1000},
        {"--end-wait", &AppSettings::endWait, 0, 10000},
        {"--retries", &AppSettings::retries, 0, 99},
        {"--timeout", &AppSettings::timeout, 1, 999},
        {"--max-pictures", &AppSettings::maxPictures, 0, 999999},
        {"--free-space", &AppSettings::freeSpace, 0, 999},
    };
    for (const Override& entry : kOverrides) {
        if (const auto value = args.Number(entry.option, entry.min, entry.max)) {
            settings.*entry.field = static_cast<int32_t>(*value);
        }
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

// The command that resumes the paused crawl of the project, wherever it is typed.
std::string ResumeCommand(const std::string& projectPath) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(projectPath, error);
    return "snapgarner-cli crawl " + ShellWord(error ? projectPath : absolute.string()) +
           " --resume";
}

}  // namespace

int RunCrawl(CArgs& args) {
    const auto password = args.Option("--password");
    const bool resume = args.Flag("--resume");
    const bool restart = args.Flag("--restart");
    ConsoleOptions output;
    output.quiet = args.Flag("--quiet");
    output.json = args.Flag("--json");
    output.verbose = args.Flag("--verbose");
    output.verbose = args.Flag("-v") || output.verbose;
    CIniSettingsStore store(SettingsFilePath());
    AppSettings settings;
    if (!LoadSettings(settings, store)) throw Failure("The settings file cannot be read.");
    ApplyOverrides(args, settings);
    const auto words = args.Positionals(1, 1);
    if (resume && restart) throw UsageError("--resume and --restart exclude each other");
    if (output.quiet && output.verbose) throw UsageError("--quiet and -v exclude each other");

    CProjectFile project;
    OpenProject(project, words[0], password);
    CProfileList profiles;
    LoadProfiles(profiles);

    CProjectPictureSink sink(project.pictures);
    CrawlSetup setup = MakeProjectCrawlSetup(settings, store, project, sink);

    CCrawlConsole console(project, output);
    setup.journal = &console;
    if (resume || restart) console.resumeAnswer = resume;
    CStopSignals stopSignals;
    CCrawlMonitor monitor(console);
    if (StartProjectCrawl(project, profiles, monitor, setup, settings.threads, console) == 0) {
        return 1;
    }
    const MonitorState how = console.Run(monitor);
    if (output.json) Print(Counters(monitor, how), true);
    console.ShowSummary(monitor, how, ResumeCommand(project.path()));
    switch (how) {
        case MonitorState::Pausing:
            return kExitPaused;
        case MonitorState::Aborting:
            return kExitAborted;
        default:
            return 0;
    }
}

}  // namespace snap::cli
