// The crawl verb: runs every enabled task of a project to the end, a pause or an abort.

#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/crawlconsole.h"
#include "cli/crawlrun.h"
#include "cli/projectaccess.h"
#include "cli/verboptions.h"
#include "records/appsettings.h"
#include "settings/inisettingsstore.h"
#include "store/apppaths.h"

namespace snap::cli {
namespace {

// The parser writes into these fields. An override left unset keeps the value loaded from the
// settings file.
struct CrawlOptions {
    std::string path;
    std::optional<std::string> password;
    bool resume = false;
    bool restart = false;
    bool quiet = false;
    bool verbose = false;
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
    // The two member pointers let one table row both bind a parser option to a CrawlOptions field
    // and copy that field into the matching AppSettings field.
    const char* option;
    std::optional<int32_t> CrawlOptions::*given;
    int32_t AppSettings::*setting;
    long long min;
    long long max;
    const char* help;
};

// This table drives both AddCrawlVerb, which registers each option with its min and max, and
// ApplyOverrides. A new row adds an option and its override together.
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
     "pauses once this many pictures are stored (0 no limit)"},
    {"--free-space", &CrawlOptions::freeSpace, &AppSettings::freeSpace, 0, 999,
     "stops when the disk has less free space left (MB)"},
};

void ApplyOverrides(const CrawlOptions& options, AppSettings& settings) {
    for (const Override& entry : kOverrides) {
        if (const auto value = options.*entry.given) settings.*entry.setting = *value;
    }
}

// Order matters: the settings are loaded first and the overrides applied after, so the command
// line wins. The overrides change only this in-memory AppSettings; the store is passed on
// separately.
int RunCrawl(const CrawlOptions& given) {
    CIniSettingsStore store(SettingsFilePath());
    AppSettings settings;
    if (!LoadSettings(settings, store)) throw Failure("The settings file cannot be read.");
    ApplyOverrides(given, settings);

    CProjectFile project;
    OpenProject(project, given.path, given.password);
    CrawlRunOptions options;
    options.quiet = given.quiet;
    options.json = given.json;
    options.verbose = given.verbose;
    // resumeAnswer stays unset when neither flag is given. "--resume" sets it to true and
    // "--restart" to false, and the parser forbids giving both.
    if (given.resume || given.restart) options.resumeAnswer = given.resume;
    const CrawlRunResult result = RunProjectCrawl(project, settings, store, options);
    // Status 1 means the crawl could not start, so no counters are printed for it.
    if (given.json && result.status != 1) Print(result.counters, true);
    return result.status;
}

}  // namespace

void AddCrawlVerb(CLI::App& tool, VerbRun& chosen) {
    // The options live in a shared_ptr because the parser writes into them during parsing and the
    // lambda reads them later, after this function has returned.
    auto options = std::make_shared<CrawlOptions>();
    CLI::App* verb = AddVerb(tool, chosen, "crawl", "Crawls every enabled task of a project",
                             [options] { return RunCrawl(*options); });
    AddRequiredWord(*verb, "FILE.SGP", options->path, "the project file");
    for (const Override& entry : kOverrides) {
        // Each override option is bound directly to its optional field through the row's member
        // pointer, with the row's range.
        AddNumber(*verb, entry.option, (*options).*entry.given, entry.min, entry.max, entry.help);
    }
    CLI::Option* resume =
        verb->add_flag("--resume", options->resume,
                       "resumes a paused project without asking (not with --restart)");
    // excludes makes the parser reject "--resume" and "--restart" together.
    verb->add_flag("--restart", options->restart,
                   "restarts a paused project without asking (not with --resume)")
        ->excludes(resume);
    AddOutputFlags(*verb, options->quiet, options->verbose);
    AddPasswordOption(*verb, options->password);
    AddJsonFlag(*verb, options->json);
    verb->footer(
        "The numbers override the settings for this run only. Ctrl-C pauses, a second Ctrl-C "
        "aborts. Exit 0 completed, 5 completed but every start address failed, 3 paused, "
        "4 aborted, 1 could not start.");
}

}  // namespace snap::cli
