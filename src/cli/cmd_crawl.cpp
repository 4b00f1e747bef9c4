// The crawl verb: runs every enabled task of a project to the end, a pause or an abort.

#include <string>

#include "cli/commands.h"
#include "cli/crawlconsole.h"
#include "cli/crawlrun.h"
#include "cli/projectaccess.h"
#include "records/appsettings.h"
#include "settings/inisettingsstore.h"
#include "store/apppaths.h"

namespace snap::cli {
namespace {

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
    CrawlRunOptions options;
    options.quiet = output.quiet;
    options.json = output.json;
    options.verbose = output.verbose;
    if (resume || restart) options.resumeAnswer = resume;
    const CrawlRunResult result = RunProjectCrawl(project, settings, store, options);
    if (output.json && result.status != 1) Print(result.counters, true);
    return result.status;
}

}  // namespace snap::cli
