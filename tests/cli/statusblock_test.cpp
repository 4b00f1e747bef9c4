// The live status without a terminal: display columns, cutting rows to the width, the redraw
// in place replayed on a screen model, the plain line and the summary block.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/screenmodel.h"
#include "cli/statusblock.h"
#include "cli/statuslines.h"
#include "cli/textcolumns.h"

namespace snap::test {
namespace {

using cli::CutAddress;
using cli::DisplayColumns;
using cli::FitLine;

// Plain ASCII at one byte per column and more than 60 columns long, so every width the tests use
// forces a cut. The Stored lines built from it let the redraw test count wraps by byte size.
const std::string kLongAddress =
    "http://pictures.example.com/galleries/2024/summer-holiday/at-the-sea/second-week/"
    "evening/IMG_20240812_193512.jpg";
// Two columns per character, three bytes each.
const std::string kWideAddress =
    "http://\xE5\x86\x99\xE7\x9C\x9F.example/\xE5\x86\x99\xE7\x9C\x9F/\xE5\x86\x99\xE7\x9C\x9F/"
    "\xE5\x86\x99\xE7\x9C\x9F/\xE5\x86\x99\xE7\x9C\x9F\xE5\x86\x99\xE7\x9C\x9F.jpg";

// Each case pairs a text with its expected width on screen. Only the empty and plain entries have
// as many columns as bytes.
TEST(TextColumns, CountsColumnsNotBytes) {
    const struct {
        std::string text;
        int columns;
    } cases[] = {
        {"", 0},
        {"plain", 5},
        {"gr\xC3\xBC\xC3\x9F", 4},        // two 2-byte letters
        {"\xE5\x86\x99\xE7\x9C\x9F", 4},  // two wide characters
        {"e\xCC\x81", 1},                 // a letter and a combining accent
        {"\xF0\x9F\x98\x80", 2},          // an emoji
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayColumns(c.text), c.columns) << c.text;
}

TEST(TextColumns, AnAddressCutInTheMiddleKeepsHostAndFileName) {
    // At 60 columns the cut must fill exactly 60, keep the scheme and host in front, mark the gap
    // with "...", and end with the whole file name.
    const std::string cut = CutAddress(kLongAddress, 60);
    EXPECT_EQ(DisplayColumns(cut), 60);
    // rfind with a start position of 0 can only match at position 0, so comparing the result with
    // 0 tests that the text starts with the prefix.
    EXPECT_EQ(cut.rfind("http://pictures.example.com/", 0), 0u) << cut;
    EXPECT_NE(cut.find("..."), std::string::npos);
    // 23 is the byte length of the file name, so the last 23 bytes must be the name itself.
    EXPECT_EQ(cut.substr(cut.size() - 23), "IMG_20240812_193512.jpg") << cut;
    // Too narrow for both: each gets a share, the file name's end (its type) stays.
    const std::string narrow = CutAddress(kLongAddress, 20);
    EXPECT_EQ(narrow.rfind("http://", 0), 0u) << narrow;
    EXPECT_EQ(narrow.substr(narrow.size() - 4), ".jpg") << narrow;
    // An address of 16 columns already fits in 40 and comes back unchanged.
    EXPECT_EQ(CutAddress("http://a.b/c.jpg", 40), "http://a.b/c.jpg");
}

// Every text is cut at every width from 0 to 130 by each of the three cutting functions, so both
// the empty result and the no-cut case are covered.
TEST(TextColumns, NoCutIsWiderThanAskedAndNoCharacterIsSplit) {
    const std::vector<std::string> texts = {
        kLongAddress,
        kWideAddress,
        "[42%] Downloading <" + kLongAddress + ">",
        "[7%] Downloading <" + kWideAddress + ">",
        "Connect to " + kLongAddress,
        "Pictures queued 1234  downloaded 5678  errors 0  filtered 12  duplicate 3"};
    for (const std::string& text : texts) {
        for (int width = 0; width <= 130; ++width) {
            for (const std::string& cut :
                 {FitLine(text, width), CutAddress(text, width), cli::CutToColumns(text, width)}) {
                EXPECT_LE(DisplayColumns(cut), width) << text << " at " << width;
                // Only whole UTF-8 sequences: no lead byte without its continuation bytes.
                EXPECT_EQ(DisplayColumns(cut + "x"), DisplayColumns(cut) + 1) << cut;
            }
        }
    }
}

TEST(TextColumns, ARowCutsItsAddressBeforeItsText) {
    // In a worker row the address between the angle brackets is shortened, not the leading
    // percentage and verb. The row keeps its front up to the scheme and its closing ".jpg>".
    const std::string row = FitLine("[42%] Downloading <" + kLongAddress + ">", 40);
    EXPECT_EQ(DisplayColumns(row), 40);
    EXPECT_EQ(row.rfind("[42%] Downloading <http://", 0), 0u) << row;
    EXPECT_EQ(row.substr(row.size() - 5), ".jpg>") << row;
    // A row without an address is cut at its end: 5 columns hold "Wa" and three dots.
    EXPECT_EQ(FitLine("Waiting...", 5), "Wa...");
}

// Derives every figure from n, so each redraw shows different numbers. For n = 2,
// picturesDownloaded is "22" and pagesDownloaded is "4", which the plain-line test looks for.
MonitorTexts Figures(int n) {
    MonitorTexts t;
    t.connections = std::to_string(n % 5);
    t.kilobytes = std::to_string(n * 37) + ".25";
    t.speed = "12.50";
    t.elapsed = ElapsedText(n * 1000);
    t.pagesQueued = std::to_string(n);
    t.pagesDownloaded = std::to_string(n * 2);
    t.pagesFailed = "0";
    t.picturesQueued = std::to_string(n * 3);
    t.picturesDownloaded = std::to_string(n * 11);
    t.picturesFailed = "1";
    t.picturesFiltered = "2";
    t.picturesDuplicate = "3";
    return t;
}

std::vector<std::string> Workers(int n) {
    std::vector<std::string> workers;
    // There are 1 + (n * 7) % 9 workers, between 1 and 9, so the block grows and shrinks. n = 1
    // gives 8 workers and n = 2 gives 6.
    for (int i = 0; i < 1 + (n * 7) % 9; ++i) {
        // (n + i) % 3 picks the row kind: 0 waits, 1 downloads the long ASCII address, and 2
        // downloads the wide one.
        if ((n + i) % 3 == 0) {
            workers.push_back("Waiting...");
        } else {
            const std::string& address = (n + i) % 3 == 1 ? kLongAddress : kWideAddress;
            // The "?n=" suffix makes a row's text change from one redraw to the next even when the
            // address and slot stay the same.
            workers.push_back("[" + std::to_string((n * 13 + i) % 101) + "%] Downloading <" +
                              address + "?n=" + std::to_string(n) + ">");
        }
    }
    return workers;
}

// The lines a terminal without debris would show: every line written above the block, cut
// into the terminal's width, then the block.
std::vector<std::string> CleanScreen(const std::vector<std::string>& above,
                                     const std::vector<std::string>& rows, int width) {
    std::vector<std::string> lines;
    for (const std::string& line : above) {
        // Splits each line into slices of width bytes, which equals columns only because every
        // line written above the block is ASCII. Testing at == 0 gives an empty line one empty
        // slice. A 95-byte line at width 40 gives slices of 40, 40 and 15.
        for (size_t at = 0; at == 0 || at < line.size(); at += static_cast<size_t>(width)) {
            lines.push_back(line.substr(at, static_cast<size_t>(width)));
        }
    }
    lines.insert(lines.end(), rows.begin(), rows.end());
    return lines;
}

class LiveStatusRedraw : public ::testing::TestWithParam<int> {};

// A hundred redraws with blocks that grow and shrink, rows with long and wide addresses, and
// now and then lines above the block, some longer than the terminal is wide: after each one
// the screen shows exactly the lines above and the new block, and no row wrapped.
TEST_P(LiveStatusRedraw, LeavesNoDebrisAndNoRowWiderThanTheTerminal) {
    // The parameter is the terminal's width; the height is always 24 rows.
    const cli::TerminalSize size{GetParam(), 24};
    CScreenModel screen(size.columns, size.rows);
    cli::CStatusBlock block;
    std::vector<std::string> allAbove;
    // Counts one for each line above the block that is longer than the terminal's width, however
    // many screen lines it spans. The model's wrapped() list must end with exactly this many
    // entries, so no row of the block may wrap.
    size_t expectedWraps = 0;
    for (int n = 0; n < 100; ++n) {
        std::vector<std::string> above;
        // The Stored line is about 126 columns, so it wraps at width 40 but not at 200. The Failed
        // line is about 31 columns and never wraps, so at width 200 expectedWraps stays 0.
        if (n % 4 == 1) above.push_back("Stored " + kLongAddress + " as A/" + std::to_string(n));
        if (n % 10 == 3) above.push_back("Failed http://x.example/" + std::to_string(n) + ": 404");
        for (const std::string& line : above) {
            // ASCII: one column per byte.
            expectedWraps += line.size() > static_cast<size_t>(size.columns) ? 1 : 0;
        }
        allAbove.insert(allAbove.end(), above.begin(), above.end());
        const std::vector<std::string> rows = cli::LiveStatusRows(Workers(n), Figures(n), size);
        // The block must stay shorter than the terminal's height.
        ASSERT_LT(rows.size(), static_cast<size_t>(size.rows));
        // Draw takes the new lines for above the block together with the new rows. Its returned
        // output is replayed on the screen model, which keeps everything drawn before.
        screen.Feed(block.Draw(above, rows));

        const std::vector<std::string> clean = CleanScreen(allAbove, rows, size.columns);
        const std::vector<std::string> lines = screen.Lines();
        // The cursor's row is taken as the number of filled lines. Lines above it must be the last
        // top lines of the clean screen, and every line from it down must be empty.
        const size_t top = static_cast<size_t>(screen.row());
        ASSERT_LE(top, clean.size());
        for (size_t r = 0; r < lines.size(); ++r) {
            const std::string expected = r < top ? clean[clean.size() - top + r] : "";
            std::string wanted = expected;
            // Screen lines are compared without trailing spaces. For an empty line
            // find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole string is
            // erased.
            wanted.erase(wanted.find_last_not_of(' ') + 1);
            ASSERT_EQ(lines[r], wanted) << "redraw " << n << ", line " << r;
        }
        // Every row must be at least one column narrower than the terminal.
        for (const std::string& row : rows) ASSERT_LT(DisplayColumns(row), size.columns) << row;
    }
    EXPECT_EQ(screen.wrapped().size(), expectedWraps);
    EXPECT_EQ(screen.unknown(), 0);

    // Erasing leaves the lines above and nothing of the block.
    screen.Feed(block.Erase());
    const std::vector<std::string> lines = screen.Lines();
    for (size_t r = static_cast<size_t>(screen.row()); r < lines.size(); ++r) {
        EXPECT_EQ(lines[r], "") << r;
    }
    // Once the block is erased there is nothing left to remove, so a second Erase writes nothing.
    EXPECT_EQ(block.Erase(), "");
}

// 40 columns is narrower than the addresses and the Stored lines; 200 is wider than every line
// written above the block.
INSTANTIATE_TEST_SUITE_P(Widths, LiveStatusRedraw, ::testing::Values(40, 200));

TEST(LiveStatusRows, WorkersThatDoNotFitAreCountedAndTinyTerminalsGetTheFigures) {
    std::vector<std::string> workers(20, "Waiting...");
    // With 20 workers on 10 rows the result has 9 rows: a header, four workers, a count of the
    // other 16, and three rows of figures starting with "Connections: ".
    const auto rows = cli::LiveStatusRows(workers, Figures(1), {80, 10});
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0], "Connections");
    EXPECT_EQ(rows[5], "  ... and 16 more");
    EXPECT_EQ(rows[6].rfind("Connections: ", 0), 0u);

    // Two workers fit in 24 rows: the header, the two workers indented by two spaces, then the
    // three rows of figures.
    const auto fitting = cli::LiveStatusRows({"Waiting...", "Waiting..."}, Figures(1), {80, 24});
    EXPECT_EQ(fitting.size(), 6u);
    EXPECT_EQ(fitting[1], "  Waiting...");

    // On a 3-row terminal only 2 rows remain, each narrower than its 10 columns.
    const auto tiny = cli::LiveStatusRows(workers, Figures(1), {10, 3});
    ASSERT_EQ(tiny.size(), 2u);
    for (const std::string& row : tiny) EXPECT_LE(DisplayColumns(row), 9) << row;
}

TEST(StatusLines, ThePlainLineHoldsTheFiguresAndNoTerminalCommand) {
    // Figures(2) gives picturesDownloaded "22", shown as "22 stored", and pagesDownloaded "4",
    // shown as "4 downloaded".
    const std::string line = cli::PlainStatusLine(Figures(2));
    EXPECT_EQ(line.find('\x1b'), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_NE(line.find("22 stored"), std::string::npos) << line;
    EXPECT_NE(line.find("4 downloaded"), std::string::npos) << line;
}

TEST(StatusLines, TheSummaryNamesEveryFigureAndTheResumeCommandOnlyWhenPaused) {
    // Labels are padded to 18 columns and counts grouped by thousands with commas. 3723000 ms is 1
    // hour, 2 minutes and 3 seconds, shown as "1:02:03".
    cli::CrawlSummary summary;
    summary.picturesStored = 1234567;
    summary.picturesFiltered = 2;
    summary.picturesDuplicate = 3;
    summary.picturesFailed = 4;
    summary.pagesDownloaded = 5;
    summary.pagesFailed = 6;
    summary.bytes = 1000;
    summary.elapsedMs = 3723000;
    summary.projectFolder = "/home/me/Cats.files/";
    const std::vector<std::string> expected = {
        "Pictures stored:  1,234,567",
        "Filtered:         2",
        "Duplicates:       3",
        "Failed:           4",
        "Pages:            5 (6 failed)",
        "Bytes:            1,000",
        "Time:             1:02:03",
        "Project folder:   /home/me/Cats.files/",
    };
    EXPECT_EQ(cli::SummaryLines(summary), expected);
    // Only a set resumeCommand adds the "Resume with:" line, and it is the last line.
    summary.resumeCommand = "snapgarner-cli crawl /home/me/Cats.SGP --resume";
    EXPECT_EQ(cli::SummaryLines(summary).back(),
              "Resume with:      snapgarner-cli crawl /home/me/Cats.SGP --resume");
}

// A word without special characters stays bare. Any other word is wrapped in single quotes, with
// an inner quote written as '\'' (close, escaped quote, reopen). An empty word becomes '' so the
// shell still sees one argument.
TEST(StatusLines, ShellWordsReadBackAsGiven) {
    const struct {
        std::string word;
        std::string shell;
    } cases[] = {
        {"/home/me/Cats.SGP", "/home/me/Cats.SGP"},
        {"/home/me/My Pictures/a.SGP", "'/home/me/My Pictures/a.SGP'"},
        {"it's", "'it'\\''s'"},
        {"$(rm -rf x)", "'$(rm -rf x)'"},
        {"", "''"},
    };
    for (const auto& c : cases) EXPECT_EQ(cli::ShellWord(c.word), c.shell) << c.word;
}

}  // namespace
}  // namespace snap::test
