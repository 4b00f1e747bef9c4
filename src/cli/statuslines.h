#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "crawl/crawlmonitor.h"

namespace snap::cli {

// A terminal's size in character cells.
struct TerminalSize {
    int columns = 80;
    int rows = 24;
};

// The rows of the live status for a terminal of the given size: a heading, one row per worker
// and the monitor's figures. Every row stays clear of the last column (some terminals wrap as
// soon as it is written), and the block leaves the terminal's last line free: workers that do
// not fit are counted in one row.
[[nodiscard]] std::vector<std::string> LiveStatusRows(const std::vector<std::string>& workers,
                                                      const MonitorTexts& texts, TerminalSize size);

// The status as one plain line, for a log or a terminal that cannot redraw.
[[nodiscard]] std::string PlainStatusLine(const MonitorTexts& texts);

// The figures of a crawl that has ended, shown in the summary block.
struct CrawlSummary {
    int64_t picturesStored = 0;
    int64_t picturesFiltered = 0;
    int64_t picturesDuplicate = 0;
    int64_t picturesFailed = 0;
    int64_t pagesDownloaded = 0;
    int64_t pagesFailed = 0;
    int64_t bytes = 0;
    int64_t elapsedMs = 0;
    std::string projectFolder;
    // The command that resumes a paused crawl; empty when it was not paused.
    std::string resumeCommand;
};

// The summary block, one "Label: value" line each.
[[nodiscard]] std::vector<std::string> SummaryLines(const CrawlSummary& summary);

// The word as a POSIX shell reads it back: unchanged when it holds only characters without a
// meaning to the shell, else between single quotes.
[[nodiscard]] std::string ShellWord(const std::string& word);

}  // namespace snap::cli
