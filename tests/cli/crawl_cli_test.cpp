// The crawl verb end to end: a real process crawling a site on 127.0.0.1, paused by SIGINT,
// killed by SIGKILL, resumed and restarted.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "cli/clirunner.h"
#include "crawl/testsite.h"

extern char** environ;

namespace snap::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

class CrawlCliTest : public CliTestBase {
protected:
    // One page of pictures, each answered after delayMs.
    void BuildSite(int pictures, int delayMs) {
        std::string html = "<title>Pictures</title>";
        for (int i = 0; i < pictures; ++i) {
            const std::string path = "/p/" + std::to_string(i) + ".jpg";
            site.Picture(path, TestJpeg(64, 48, 300 + i), "image/jpeg", delayMs);
            html += "<a href=\"" + path + "\">picture " + std::to_string(i) + "</a>";
        }
        site.Page("/index.html", html);
        ASSERT_TRUE(site.Start());
        project = work.File("Site.SGP");
        ASSERT_EQ(Run({"new", project}).status, 0);
        ASSERT_EQ(Run({"task", "add", project, "--url", site.Url("/index.html")}).status, 0);
    }

    // Starts the tool in the background; its output goes to files in the work folder.
    pid_t Spawn(const std::vector<std::string>& words) {
        std::string command = "exec env SNAPGARNER_HOME=" + Quote(home.path().string()) + " " +
                              SNAPGARNER_CLI;
        for (const std::string& w : words) command += " " + Quote(w);
        command += " >" + Quote(work.File("out.txt")) + " 2>" + Quote(work.File("err.txt")) + " </dev/null";
        const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        return pid;
    }

    static int WaitExit(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Recorded pictures, from the size of the picture database.
    int64_t RecordsOnDisk() const {
        std::error_code error;
        const auto size = fs::file_size(work.File("Site.files/SnapInfo.dat"), error);
        return error || size < 19 ? 0 : static_cast<int64_t>((size - 19) / 436);
    }

    void WaitForRecords(int64_t count) const {
        const auto deadline = steady_clock::now() + seconds(30);
        while (RecordsOnDisk() < count && steady_clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(20));
        }
    }

    QJsonArray Pictures() {
        return Json({"pictures", project, "--per-page", "500", "--json"})["pictures"].toArray();
    }

    CTestSite site;
    std::string project;
};

TEST_F(CrawlCliTest, CrawlsToTheEndAndPrintsItsCounters) {
    BuildSite(6, 0);
    const CliResult r = Run({"crawl", project, "--delay", "0", "--min-pause", "0", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject counters = r.json().object();
    EXPECT_EQ(counters["ended"].toString(), "completed");
    EXPECT_EQ(counters["picturesDownloaded"].toInt(), 6);
    EXPECT_EQ(counters["pagesDownloaded"].toInt(), 1);
    EXPECT_EQ(Pictures().size(), 6);
    EXPECT_NE(r.err.find("Download Completed."), std::string::npos);
}

TEST_F(CrawlCliTest, QuietCrawlOfPagesWithScriptsPrintsNothingOnStandardError) {
    site.Picture("/p/found.jpg", TestJpeg(64, 48, 7));
    site.Page("/index.html",
              "<script>function f() { b = 2; let b; } try { f(); } catch (e) {}"
              "var c = d; var d = 1; console.error('from the page');"
              "location = '/p/found.jpg';</script>");
    ASSERT_TRUE(site.Start());
    project = work.File("Site.SGP");
    ASSERT_EQ(Run({"new", project}).status, 0);
    ASSERT_EQ(Run({"task", "add", project, "--url", site.Url("/index.html")}).status, 0);
    ::unsetenv("QT_LOGGING_RULES");
    const CliResult r = Run({"crawl", project, "--delay", "0", "--min-pause", "0", "--quiet"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(site.Hits("/p/found.jpg"), 1);
}

TEST_F(CrawlCliTest, BadCommandLinesAndProjectsDoNotStart) {
    BuildSite(1, 0);
    EXPECT_EQ(Run({"crawl", project, "--threads", "51"}).status, 2);
    EXPECT_EQ(Run({"crawl", project, "--resume", "--restart"}).status, 2);
    EXPECT_EQ(Run({"crawl", work.File("missing.SGP")}).status, 1);
    ASSERT_EQ(Run({"task", "disable", project, "1"}).status, 0);
    const CliResult r = Run({"crawl", project});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("There are no enabled tasks in this project"), std::string::npos);
}

TEST_F(CrawlCliTest, SigintPausesAndAResumedCrawlFinishesTheRest) {
    BuildSite(30, 200);
    const pid_t pid = Spawn({"crawl", project, "--delay", "0", "--threads", "2"});
    WaitForRecords(3);
    ::kill(pid, SIGINT);
    ASSERT_EQ(WaitExit(pid), 3);
    EXPECT_TRUE(fs::exists(work.File("Site.files/Pause.m01")));
    EXPECT_TRUE(fs::exists(work.File("Site.files/Pause.m02")));
    const int64_t paused = RecordsOnDisk();
    EXPECT_LT(paused, 30);

    const CliResult resumed = Run({"crawl", project, "--delay", "0", "--threads", "4", "--json"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(Pictures().size(), 30);
    EXPECT_EQ(RecordsOnDisk(), 30);  // nothing recorded twice
    EXPECT_FALSE(fs::exists(work.File("Site.files/Pause.m02")));
}

TEST_F(CrawlCliTest, SecondSigintAborts) {
    BuildSite(30, 300);
    const pid_t pid = Spawn({"crawl", project, "--delay", "0", "--threads", "1"});
    WaitForRecords(1);
    ::kill(pid, SIGINT);
    // Soon enough to find the pause under way, late enough not to merge with the first.
    std::this_thread::sleep_for(milliseconds(30));
    ::kill(pid, SIGINT);
    EXPECT_EQ(WaitExit(pid), 4);
    EXPECT_FALSE(fs::exists(work.File("Site.files/Pause.m02")));
}

TEST_F(CrawlCliTest, AKilledCrawlLeavesAProjectThatReopensAndARestartCompletes) {
    BuildSite(40, 100);
    const pid_t pid = Spawn({"crawl", project, "--delay", "0", "--threads", "4"});
    WaitForRecords(5);
    ::kill(pid, SIGKILL);
    WaitExit(pid);

    const QJsonArray before = Pictures();
    ASSERT_GE(before.size(), 5);
    for (const auto& picture : before) {
        const QJsonObject row = picture.toObject();
        const int id = row["pictureId"].toInt();
        EXPECT_EQ(Run({"thumbnail-of", project, std::to_string(id), "--out", work.File("t.jpg")}).status, 0)
            << id;
    }
    const CliResult restarted = Run({"crawl", project, "--delay", "0", "--restart", "--json"});
    ASSERT_EQ(restarted.status, 0) << restarted.err;
    const QJsonObject counters = restarted.json().object();
    const int downloaded = counters["picturesDownloaded"].toInt();
    const int duplicates = counters["picturesDuplicate"].toInt();
    // Every picture is fetched again: the recorded ones are duplicates now, and so is a file
    // that was written but not yet recorded when the crawl was killed (one per worker at most).
    EXPECT_EQ(downloaded + duplicates, 40);
    EXPECT_LE(duplicates - before.size(), 4);
    EXPECT_EQ(Pictures().size(), before.size() + downloaded);
}

}  // namespace
}  // namespace snap::test
