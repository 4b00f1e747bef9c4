// The crawl verb end to end: a real process crawling a site on 127.0.0.1, paused by SIGINT,
// killed by SIGKILL, resumed and restarted.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "cli/clirunner.h"
#include "crawl/pausefile.h"
#include "crawl/testsite.h"
#include "net/picturefile.h"

namespace snap::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Where and how a spawned tool runs.
struct SpawnOptions {
    std::string folder;                  // its current folder; empty: the test's
    rlim_t largestFile = RLIM_INFINITY;  // the largest file it may write
};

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
    pid_t Spawn(const std::vector<std::string>& words, const SpawnOptions& options = {}) {
        std::string command =
            "exec env SNAPGARNER_HOME=" + Quote(home.path().string()) + " " + SNAPGARNER_CLI;
        for (const std::string& w : words) command += " " + Quote(w);
        command += " >" + Quote(work.File("out.txt")) + " 2>" + Quote(work.File("err.txt")) +
                   " </dev/null";
        const pid_t pid = ::fork();
        if (pid == 0) {  // only calls that are safe in the child of a threaded process
            const rlimit limit{options.largestFile, options.largestFile};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
            if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0) ::_exit(126);
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        EXPECT_GT(pid, 0);
        return pid;
    }

    // The tool's standard output of the last spawned run.
    [[nodiscard]] QJsonObject SpawnedJson() const {
        const auto out = ReadBytes(work.File("out.txt"));
        return QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(out.data()),
                                                  static_cast<qsizetype>(out.size())))
            .object();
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

    // The files in the picture folders: name -> size.
    std::map<std::string, uintmax_t> PictureFiles() const {
        std::map<std::string, uintmax_t> files;
        for (const auto& entry : fs::recursive_directory_iterator(work.File("Site.files"))) {
            if (entry.is_regular_file() &&
                entry.path().parent_path().filename().string().size() == 1) {
                files[entry.path().filename().string()] = entry.file_size();
            }
        }
        return files;
    }

    static size_t PartialFiles(const std::map<std::string, uintmax_t>& files) {
        size_t count = 0;
        for (const auto& [name, size] : files) count += IsPartialPictureName(name) ? 1 : 0;
        return count;
    }

    CTestSite site;
    std::string project;
};

TEST_F(CrawlCliTest, CrawlsToTheEndAndPrintsItsCounters) {
    BuildSite(6, 0);
    // Without an end wait: a worker goes idle only when its page is read whole, so nothing can
    // be queued after every worker went idle on an empty queue.
    const CliResult r =
        Run({"crawl", project, "--delay", "0", "--min-pause", "0", "--end-wait", "0", "--json"});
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
    EXPECT_EQ(Run({"crawl", project, "--end-wait", "10001"}).status, 2);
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
    const auto out = ReadBytes(work.File("out.txt"));
    EXPECT_NE(std::string(out.begin(), out.end())
                  .find("\nResume with:      snapgarner-cli crawl " + project + " --resume\n"),
              std::string::npos);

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
        const int id = row["id"].toInt();
        EXPECT_EQ(
            Run({"thumbnail-of", project, std::to_string(id), "--out", work.File("t.jpg")}).status,
            0)
            << id;
    }
    const CliResult restarted = Run({"crawl", project, "--delay", "0", "--restart", "--json"});
    ASSERT_EQ(restarted.status, 0) << restarted.err;
    const QJsonObject counters = restarted.json().object();
    const int downloaded = counters["picturesDownloaded"].toInt();
    const int duplicates = counters["picturesDuplicate"].toInt();
    // Every picture is fetched again: exactly the recorded ones are duplicates now. A file
    // written but not yet recorded when the crawl was killed is none: it is replaced.
    EXPECT_EQ(downloaded + duplicates, 40);
    EXPECT_EQ(duplicates, before.size());
    EXPECT_EQ(Pictures().size(), 40);
    EXPECT_EQ(PictureFiles().size(), 40u);
}

// A paused crawl resumed from another folder continues from the project's pause files: the
// start page is not fetched again, exactly the paused links are, and pause files lying in the
// current folder are no business of the project's.
TEST_F(CrawlCliTest, APausedCrawlResumesFromItsProjectWhateverTheCurrentFolder) {
    BuildSite(20, 200);
    TempDir elsewhere;
    const pid_t pid =
        Spawn({"crawl", project, "--delay", "0", "--threads", "2"}, {elsewhere.path().string()});
    WaitForRecords(3);
    ::kill(pid, SIGINT);
    ASSERT_EQ(WaitExit(pid), 3);
    const auto m02 = ReadBytes(work.File("Site.files/Pause.m02"));
    std::set<std::string> paused;
    for (size_t at = 4; at + pause_file::kRecordSize <= m02.size(); at += pause_file::kRecordSize) {
        paused.insert(pause_file::DecodeLink(std::span<const uint8_t, pause_file::kRecordSize>(
                                                 m02.data() + at, pause_file::kRecordSize))
                          .url);
    }
    EXPECT_EQ(static_cast<int64_t>(paused.size()) + RecordsOnDisk(), 20);
    std::map<std::string, int> hitsBefore;
    for (int i = 0; i < 20; ++i) {
        const std::string path = "/p/" + std::to_string(i) + ".jpg";
        hitsBefore[path] = site.Hits(path);
    }
    // Stray pause files in the current folder that would send the crawl elsewhere.
    LinkItem stray;
    stray.url = site.Url("/stray.jpg");
    stray.taskId = 1;
    stray.level = 1;
    stray.referrer = site.Url("/index.html");
    std::vector<uint8_t> strayQueue(4 + pause_file::kRecordSize, 0);
    strayQueue[0] = 1;
    pause_file::EncodeLink(stray, std::span<uint8_t, pause_file::kRecordSize>(
                                      strayQueue.data() + 4, pause_file::kRecordSize));
    WriteBytes(elsewhere.File("Pause.m02"), strayQueue);
    WriteBytes(elsewhere.File("Pause.m01"), {});

    const pid_t resumed = Spawn({"crawl", project, "--delay", "0", "--resume", "--json"},
                                {elsewhere.path().string()});
    ASSERT_EQ(WaitExit(resumed), 0);
    EXPECT_EQ(SpawnedJson()["picturesDuplicate"].toInt(), 0);
    EXPECT_EQ(Pictures().size(), 20);
    EXPECT_EQ(site.Hits("/index.html"), 1);
    EXPECT_EQ(site.Hits("/stray.jpg"), 0);
    for (const auto& [path, hits] : hitsBefore) {
        EXPECT_EQ(site.Hits(path) - hits, static_cast<int>(paused.count(site.Url(path)))) << path;
    }
    EXPECT_FALSE(fs::exists(work.File("Site.files/Pause.m02")));
    EXPECT_EQ(ReadBytes(elsewhere.File("Pause.m02")), strayQueue);
}

// A crawl killed while its workers are in the middle of pictures leaves partial files only;
// the next crawl clears them and records every picture whole.
TEST_F(CrawlCliTest, PicturesCutByAKillAreFetchedWholeByTheNextCrawl) {
    std::string html;
    SiteResource held;
    held.contentType = "image/jpeg";
    held.heldAfter = 12000;
    for (int i = 0; i < 8; ++i) {
        const std::string path = "/p/" + std::to_string(i) + ".jpg";
        std::vector<uint8_t> bytes = TestJpeg(64, 48, 400 + i);
        bytes.resize(30000, 0);
        held.body.assign(bytes.begin(), bytes.end());
        site.Resource(path, held);
        html += "<a href=\"" + path + "\">" + std::to_string(i) + "</a>";
    }
    site.Page("/index.html", html);
    ASSERT_TRUE(site.Start());
    project = work.File("Site.SGP");
    ASSERT_EQ(Run({"new", project}).status, 0);
    ASSERT_EQ(Run({"task", "add", project, "--url", site.Url("/index.html")}).status, 0);

    const pid_t pid = Spawn({"crawl", project, "--delay", "0", "--threads", "4"});
    const auto deadline = steady_clock::now() + seconds(30);
    while ((site.HeldNow() < 4 || PictureFiles().size() < 4) && steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(20));
    }
    ASSERT_EQ(PictureFiles().size(), 4u);
    ::kill(pid, SIGKILL);
    WaitExit(pid);
    EXPECT_EQ(PartialFiles(PictureFiles()), 4u);
    EXPECT_EQ(RecordsOnDisk(), 0);

    site.ReleaseHeld();
    const CliResult restarted = Run({"crawl", project, "--delay", "0", "--restart", "--json"});
    ASSERT_EQ(restarted.status, 0) << restarted.err;
    const QJsonObject counters = restarted.json().object();
    EXPECT_EQ(counters["picturesDownloaded"].toInt(), 8);
    EXPECT_EQ(counters["picturesDuplicate"].toInt(), 0);
    EXPECT_EQ(Pictures().size(), 8);
    const auto files = PictureFiles();
    EXPECT_EQ(files.size(), 8u);
    EXPECT_EQ(PartialFiles(files), 0u);
    for (const auto& [name, size] : files) EXPECT_EQ(size, 30000u) << name;
}

// A crawl limited in the size of the files it may write is not killed by the system: the
// picture that does not fit is logged as a write failure, the others are recorded.
TEST_F(CrawlCliTest, AFileSizeLimitFailsThePictureThatPassesIt) {
    std::string html = "<title>Pictures</title>";
    for (int i = 0; i < 3; ++i) {
        const std::string path = "/p/" + std::to_string(i) + ".jpg";
        site.Picture(path, TestJpeg(64, 48, 500 + i));
        html += "<a href=\"" + path + "\">" + std::to_string(i) + "</a>";
    }
    std::vector<uint8_t> big = TestJpeg(64, 48, 510);
    big.resize(400000, 0);
    site.Picture("/p/big.jpg", big);
    html += "<a href=\"/p/big.jpg\">big</a>";
    site.Page("/index.html", html);
    ASSERT_TRUE(site.Start());
    project = work.File("Site.SGP");
    ASSERT_EQ(Run({"new", project}).status, 0);
    ASSERT_EQ(Run({"task", "add", project, "--url", site.Url("/index.html")}).status, 0);

    SpawnOptions limited;
    limited.largestFile = 200000;
    const pid_t pid =
        Spawn({"crawl", project, "--delay", "0", "--min-pause", "0", "--json"}, limited);
    ASSERT_EQ(WaitExit(pid), 0);
    const QJsonObject counters = SpawnedJson();
    EXPECT_EQ(counters["picturesDownloaded"].toInt(), 3);
    EXPECT_EQ(counters["picturesFailed"].toInt(), 1);
    EXPECT_EQ(Pictures().size(), 3);
    const auto files = PictureFiles();
    EXPECT_EQ(files.size(), 3u);
    EXPECT_EQ(PartialFiles(files), 0u);
    const auto log = ReadBytes(work.File("Site.files/Project.log"));
    EXPECT_NE(std::string(log.begin(), log.end()).find("Can't write local file"),
              std::string::npos);
}

// A start address that is itself a picture is fetched, recorded, and counted as the page it
// was queued as.
TEST_F(CrawlCliTest, AStartAddressThatIsAPictureKeepsTheQueueCountersInStep) {
    site.Picture("/photo.jpg", TestJpeg(64, 48, 520));
    ASSERT_TRUE(site.Start());
    project = work.File("Site.SGP");
    ASSERT_EQ(Run({"new", project}).status, 0);
    ASSERT_EQ(Run({"task", "add", project, "--url", site.Url("/photo.jpg")}).status, 0);
    const CliResult r = Run({"crawl", project, "--delay", "0", "--min-pause", "0", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject counters = r.json().object();
    EXPECT_EQ(counters["picturesQueued"].toInt(), 0);
    EXPECT_EQ(counters["pagesQueued"].toInt(), 0);
    EXPECT_EQ(counters["picturesDownloaded"].toInt(), 1);
    EXPECT_EQ(Pictures().size(), 1);
}

}  // namespace
}  // namespace snap::test
