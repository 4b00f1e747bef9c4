// The crawl verb's output end to end: the live status on a pseudo-terminal of 40 and 200
// columns (replayed on a screen model), the plain lines without a terminal, -v, --quiet and
// the summary block.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/clirunner.h"
#include "cli/screenmodel.h"
#include "crawl/testsite.h"

extern char** environ;

namespace snap::test {
namespace {

using namespace std::chrono;

struct TerminalRun {
    int status = -1;
    std::string output;
    bool echoAfter = false;
};

class StatusCliTest : public CliTestBase {
protected:
    // A page linking pictures under a long path, each answered after delayMs, and one missing.
    void BuildSite(int pictures, int delayMs) {
        const std::string folder =
            "/galleries/2024/summer-holiday-at-the-sea/second-week/"
            "the-evening-walk-along-the-harbour-wall/";
        std::string html = "<title>Pictures</title><a href=\"/missing/gone.jpg\">gone</a>";
        for (int i = 0; i < pictures; ++i) {
            const std::string path = folder + "picture-" + std::to_string(i) + ".jpg";
            site.Picture(path, TestJpeg(64, 48, 700 + i), "image/jpeg", delayMs);
            html += "<a href=\"" + path + "\">" + std::to_string(i) + "</a>";
            paths.push_back(path);
        }
        site.Page("/index.html", html);
        ASSERT_TRUE(site.Start());
        project = work.File("Site.SGP");
        ASSERT_EQ(Run({"new", project}).status, 0);
        ASSERT_EQ(Run({"task", "add", project, "--url", site.Url("/index.html")}).status, 0);
    }

    // Runs the tool on a new pseudo-terminal of the given size, with TERM set to term (unset
    // when empty); typed goes to the terminal once the output shows "Connections".
    TerminalRun RunOnTerminal(const std::vector<std::string>& words, unsigned short columns,
                              const std::string& term, const std::string& typed = {}) {
        winsize size{};
        size.ws_col = columns;
        size.ws_row = 24;
        int master = -1;
        int slave = -1;
        EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
        // Everything the child needs is made before the fork: the test site's threads run.
        std::vector<std::string> env = {"SNAPGARNER_HOME=" + home.path().string()};
        if (!term.empty()) env.push_back("TERM=" + term);
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("TERM=", 0) != 0 && entry.rfind("SNAPGARNER_HOME=", 0) != 0) {
                env.push_back(entry);
            }
        }
        std::vector<std::string> args = {SNAPGARNER_CLI};
        args.insert(args.end(), words.begin(), words.end());
        std::vector<char*> argv;
        std::vector<char*> envp;
        for (std::string& a : args) argv.push_back(a.data());
        for (std::string& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::setsid() < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0) ::_exit(126);
            ::dup2(slave, STDIN_FILENO);
            ::dup2(slave, STDOUT_FILENO);
            ::dup2(slave, STDERR_FILENO);
            ::close(master);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        TerminalRun run;
        bool typedYet = typed.empty();
        int status = 0;
        const auto deadline = steady_clock::now() + seconds(60);
        for (bool exited = false; !exited && steady_clock::now() < deadline;) {
            exited = ::waitpid(pid, &status, WNOHANG) == pid;
            pollfd ready{master, POLLIN, 0};
            while (::poll(&ready, 1, exited ? 0 : 50) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n <= 0) break;
                run.output.append(buffer, static_cast<size_t>(n));
            }
            if (!typedYet && run.output.find("Connections") != std::string::npos) {
                EXPECT_EQ(::write(master, typed.data(), typed.size()),
                          static_cast<ssize_t>(typed.size()));
                typedYet = true;
            }
        }
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        termios modes{};
        run.echoAfter = ::tcgetattr(slave, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
        ::close(master);
        ::close(slave);
        return run;
    }

    [[nodiscard]] std::string ProjectFolder() const {
        return std::filesystem::absolute(work.File("Site.files")).string() + "/";
    }

    CTestSite site;
    std::string project;
    std::vector<std::string> paths;
};

bool StartsWith(const std::string& line, const std::string& start) {
    return line.rfind(start, 0) == 0;
}

// A row of the live block: none may stay on the screen once the crawl has ended.
bool IsStatusRow(const std::string& line) {
    for (const char* start : {"Connections", "  [", "  Waiting...", "  ... and", "Pages    queued",
                              "Pictures queued"}) {
        if (StartsWith(line, start)) return true;
    }
    return false;
}

class LiveStatusOnATerminal : public StatusCliTest,
                              public ::testing::WithParamInterface<unsigned short> {};

TEST_P(LiveStatusOnATerminal, RedrawsInPlaceWithinTheWidthAndLeavesTheSummary) {
    const unsigned short columns = GetParam();
    BuildSite(16, 300);
    const std::string typed = "typed while crawling\r";
    const TerminalRun run = RunOnTerminal({"crawl", project, "--delay", "0", "--min-pause", "0",
                                           "--end-wait", "0", "--threads", "2", "-v"},
                                          columns, "xterm", typed);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.echoAfter);
    EXPECT_NE(run.output.find("\x1b[2K  ["), std::string::npos) << "no live status drawn";
    for (const std::string& path : paths) {
        EXPECT_NE(run.output.find("Stored " + site.Url(path) + " as "), std::string::npos) << path;
    }
    EXPECT_NE(run.output.find("Failed " + site.Url("/missing/gone.jpg") + ": "), std::string::npos);

    CScreenModel screen(columns, 24);
    screen.Feed(run.output);
    EXPECT_EQ(screen.unknown(), 0);
    // Only the lines above the block, which keep their whole address, and the summary's
    // folder may be wider.
    for (const std::string& line : screen.wrapped()) {
        EXPECT_TRUE(StartsWith(line, "Stored ") || StartsWith(line, "Failed ") ||
                    StartsWith(line, "Project folder:"))
            << line;
    }
    std::vector<std::string> everything = screen.history();
    const std::vector<std::string> lines = screen.Lines();
    everything.insert(everything.end(), lines.begin(), lines.end());
    for (const std::string& line : everything) {
        EXPECT_FALSE(IsStatusRow(line)) << "debris: " << line;
        EXPECT_EQ(line.find("typed"), std::string::npos) << "echoed: " << line;
    }
    const auto has = [&](const std::string& wanted) {
        return std::find(lines.begin(), lines.end(), wanted) != lines.end();
    };
    EXPECT_TRUE(has("Download Completed."));
    EXPECT_TRUE(has("Pictures stored:  16"));
    EXPECT_TRUE(has("Failed:           1"));
    EXPECT_TRUE(has("Pages:            1 (0 failed)"));
    if (columns > ProjectFolder().size() + 18) {
        EXPECT_TRUE(has("Project folder:   " + ProjectFolder()));
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, LiveStatusOnATerminal, ::testing::Values(40, 200));

TEST_F(StatusCliTest, ADumbTerminalGetsPlainLines) {
    BuildSite(3, 0);
    for (const std::string& term : {std::string("dumb"), std::string()}) {
        const TerminalRun run = RunOnTerminal(
            {"crawl", project, "--delay", "0", "--min-pause", "0", "--end-wait", "0", "--restart"},
            80, term);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << term;
        EXPECT_NE(run.output.find("Project folder:   " + ProjectFolder()), std::string::npos);
        EXPECT_TRUE(run.echoAfter);
    }
}

// Without a terminal: a plain status line every few seconds, the -v lines, the summary.
TEST_F(StatusCliTest, WithoutATerminalEverythingIsPlainLines) {
    BuildSite(6, 1000);
    const CliResult r = Run({"crawl", project, "--delay", "0", "--min-pause", "0", "--end-wait",
                             "0", "--threads", "1", "-v"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = "\n" + r.out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    EXPECT_NE(out.find(" stored, "), std::string::npos) << "no status line:\n" << out;
    for (const std::string& path : paths) {
        EXPECT_NE(out.find("\nStored " + site.Url(path) + " as "), std::string::npos) << path;
    }
    EXPECT_NE(out.find("\nFailed " + site.Url("/missing/gone.jpg") + ": "), std::string::npos);
    const size_t summary = out.find("\nPictures stored:  6\n");
    ASSERT_NE(summary, std::string::npos) << out;
    EXPECT_NE(out.find("\nProject folder:   " + ProjectFolder() + "\n"), std::string::npos);
    EXPECT_EQ(out.find("Resume with:"), std::string::npos);
    EXPECT_EQ(out.find("Stored ", summary), std::string::npos) << "a -v line after the summary";
}

TEST_F(StatusCliTest, QuietSaysNothingAndJsonKeepsStandardOutputForTheResult) {
    BuildSite(3, 0);
    const CliResult quiet =
        Run({"crawl", project, "--delay", "0", "--min-pause", "0", "--end-wait", "0", "--quiet"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(Run({"crawl", project, "--quiet", "-v"}).status, 2);

    const CliResult json = Run({"crawl", project, "--delay", "0", "--min-pause", "0", "--end-wait",
                                "0", "--restart", "-v", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.json().object()["ended"].toString(), "completed") << json.out;
    EXPECT_NE(json.err.find("Failed " + site.Url("/missing/gone.jpg")), std::string::npos);
    EXPECT_EQ(json.out.find("Pictures stored:"), std::string::npos);
}

}  // namespace
}  // namespace snap::test
