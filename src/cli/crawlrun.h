#pragma once

#include <optional>

#include "cli/value.h"
#include "records/appsettings.h"
#include "records/settingsstore.h"
#include "store/projectfile.h"

namespace snap::cli {

// Exit statuses of a crawl that started (1 is a crawl that could not start).
constexpr int kExitPaused = 3;
constexpr int kExitAborted = 4;
// The crawl completed without fetching anything: the start address of every task failed.
constexpr int kExitNothingFetched = 5;

// How a crawl of the open project is shown and resumed.
struct CrawlRunOptions {
    bool quiet = false;
    bool json = false;
    bool verbose = false;  // a line for every stored picture and every logged failure
    // How a paused project is resumed (true) or restarted (false); unset: asked on a
    // terminal, else resumed.
    std::optional<bool> resumeAnswer;
};

struct CrawlRunResult {
    int status = 1;
    // The crawl's final counters ("ended" and the monitor's numbers); null when it did not start.
    Value counters;
};

// Crawls every enabled task of the open project with the crawl console and its live status,
// the settings given (the stored ones with this run's overrides). MAXPICTURE is exact here:
// the crawl records at most that many pictures and then pauses. Exit status: 0 completed with
// something fetched, 5 completed with nothing fetched (each failed start address was explained
// on stderr as it failed), 3 paused, 4 aborted, 1 could not start.
[[nodiscard]] CrawlRunResult RunProjectCrawl(CProjectFile& project, const AppSettings& settings,
                                             const SettingsStore& store,
                                             const CrawlRunOptions& options);

}  // namespace snap::cli
