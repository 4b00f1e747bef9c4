/*
 * Builds the texts the command line shows about a crawl: the rows of the live status block, one
 * plain status line for output that cannot redraw, the summary lines after a crawl, and words
 * quoted for a shell. LiveStatusRows fits the worker list and the monitor's figures into the
 * terminal's height, then cuts each row to its width with FitLine. SummaryLines groups counts with
 * commas and adds the resume line only when a resume command is set.
 */
#include "cli/statuslines.h"

#include <algorithm>

#include "cli/textcolumns.h"

namespace snap::cli {
namespace {

std::vector<std::string> FigureRows(const MonitorTexts& t) {
    return {
        "Connections: " + t.connections + "  " + t.kilobytes + " KB at " + t.speed + " KB/sec  " +
            t.elapsed,
        "Pages    queued " + t.pagesQueued + "  downloaded " + t.pagesDownloaded + "  errors " +
            t.pagesFailed,
        "Pictures queued " + t.picturesQueued + "  downloaded " + t.picturesDownloaded +
            "  errors " + t.picturesFailed + "  filtered " + t.picturesFiltered + "  duplicate " +
            t.picturesDuplicate,
    };
}

// "1,234,567": the digits of a count in groups of three.
std::string Grouped(int64_t number) {
    std::string digits = std::to_string(number);
    const size_t first = number < 0 ? 1 : 0;
    // Commas go in from the right every three digits and stop before the sign: -1234567 gives
    // "-1,234,567", and a count of three digits or fewer stays as it is.
    for (size_t at = digits.size(); at > first + 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

}  // namespace

std::vector<std::string> LiveStatusRows(const std::vector<std::string>& workers,
                                        const MonitorTexts& texts, TerminalSize size) {
    // One column and one row are held back; a size of 1 or less still leaves one of each.
    const int width = std::max(size.columns - 1, 1);
    const size_t height = static_cast<size_t>(std::max(size.rows - 1, 1));
    std::vector<std::string> figures = FigureRows(texts);
    std::vector<std::string> rows;
    // The worker list needs its heading, at least one row and the figure rows; on a shorter
    // terminal only figures are shown.
    if (height >= figures.size() + 2) {
        rows.push_back("Connections");
        const size_t room = height - figures.size() - 1;
        // When workers overflow, one row of room goes to the count of the rest: height 10 gives
        // room 6, so 8 workers show 5 and "... and 3 more".
        const size_t shown = workers.size() <= room ? workers.size() : room - 1;
        for (size_t i = 0; i < shown; ++i) rows.push_back("  " + workers[i]);
        if (shown < workers.size()) {
            rows.push_back("  ... and " + std::to_string(workers.size() - shown) + " more");
        }
    }
    // On a very short terminal the figures are cut from the bottom to fit the height.
    const size_t figuresShown = std::min(figures.size(), height);
    rows.insert(rows.end(), figures.begin(), figures.begin() + static_cast<long>(figuresShown));
    for (std::string& row : rows) row = FitLine(row, width);
    return rows;
}

std::string PlainStatusLine(const MonitorTexts& t) {
    return t.elapsed + "  pictures: " + t.picturesDownloaded + " stored, " + t.picturesQueued +
           " queued, " + t.picturesFailed + " failed, " + t.picturesFiltered + " filtered, " +
           t.picturesDuplicate + " duplicate  pages: " + t.pagesDownloaded + " downloaded, " +
           t.pagesQueued + " queued, " + t.pagesFailed + " failed  " + t.kilobytes + " KB at " +
           t.speed + " KB/sec  connections: " + t.connections;
}

std::vector<std::string> SummaryLines(const CrawlSummary& s) {
    std::vector<std::string> lines = {
        "Pictures stored:  " + Grouped(s.picturesStored),
        "Filtered:         " + Grouped(s.picturesFiltered),
        "Duplicates:       " + Grouped(s.picturesDuplicate),
        "Failed:           " + Grouped(s.picturesFailed),
        "Pages:            " + Grouped(s.pagesDownloaded) + " (" + Grouped(s.pagesFailed) +
            " failed)",
        "Bytes:            " + Grouped(s.bytes),
        "Time:             " + ElapsedText(s.elapsedMs),
        "Project folder:   " + s.projectFolder,
    };
    if (!s.resumeCommand.empty()) lines.push_back("Resume with:      " + s.resumeCommand);
    return lines;
}

std::string ShellWord(const std::string& word) {
    // An empty word is not plain, so it becomes '' and stays one argument.
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("_-+./,:@%=").find(c) != std::string_view::npos;
    });
    if (plain) return word;
    std::string quoted = "'";
    // Each single quote closes the quotes, adds an escaped quote and reopens them: it's becomes
    // 'it'\''s'.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace snap::cli
