// The grab verb and the crawl's honest results end to end: a real process harvesting a site on
// 127.0.0.1, the exact picture limit, the exit status of a crawl whose start addresses all
// failed, refused addresses and a report page that no program opens.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli/clirunner.h"
#include "crawl/testsite.h"

namespace snap::test {
namespace {

namespace fs = std::filesystem;

// A port on 127.0.0.1 that nothing listens on: bound once by the system's choice, then freed.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(fd);
    return ntohs(address.sin_port);
}

size_t Occurrences(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++count;
    }
    return count;
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

class GrabCliTest : public CliTestBase {
protected:
    // One page linking the pictures 0 .. links-1 of which the first `present` exist.
    void BuildSite(int links, int present, int delayMs = 0) {
        std::string html = "<title>Pictures</title>";
        for (int i = 0; i < links; ++i) {
            html += "<a href=\"" + PicturePath(i) + "\">picture " + std::to_string(i) + "</a>";
        }
        site.Page("/index.html", html);
        AddPictures(0, present, delayMs);
        ASSERT_TRUE(site.Start());
    }

    void AddPictures(int from, int to, int delayMs = 0) {
        for (int i = from; i < to; ++i) {
            site.Picture(PicturePath(i), TestJpeg(64, 48, 600 + i), "image/jpeg", delayMs);
        }
    }

    static std::string PicturePath(int i) { return "/p/" + std::to_string(i) + ".jpg"; }

    // A grab of the site's page into the work folder's "pics", quick and with its counters.
    CliResult Grab(std::vector<std::string> more = {}) {
        std::vector<std::string> words = {
            "grab", site.Url("/index.html"), "--into", work.File("pics"), "--delay", "0", "--json"};
        words.insert(words.end(), more.begin(), more.end());
        return Run(words);
    }

    std::string Project() const { return work.File("pics/127.0.0.1.SGP"); }

    int StoredPictures() {
        return static_cast<int>(
            Json({"pictures", Project(), "--per-page", "500", "--json"})["pictures"]
                .toArray()
                .size());
    }

    CTestSite site;
};

// The first run makes the project, its task and its profile; the second, after the site grew,
// reuses all three and adds only the new pictures, the stored ones known as duplicates.
TEST_F(GrabCliTest, ASecondRunAddsOnlyWhatTheSiteGainedMeanwhile) {
    BuildSite(6, 4);
    const CliResult first = Grab({"--types", "jpg", "--min-size", "32x32"});
    ASSERT_EQ(first.status, 0) << first.err;
    QJsonObject counters = first.json().object();
    EXPECT_EQ(counters["ended"].toString(), "completed");
    EXPECT_EQ(counters["picturesDownloaded"].toInt(), 4);
    EXPECT_EQ(counters["project"].toString().toStdString(), Project());
    EXPECT_TRUE(fs::is_directory(work.File("pics/127.0.0.1.files")));
    EXPECT_EQ(StoredPictures(), 4);

    AddPictures(4, 6);
    const std::string list = work.File("addresses.txt");
    std::ofstream(list) << "# the same page again\n\n  " << site.Url("/index.html") << "  \n";
    const CliResult second = Grab({"--types", "jpg", "--min-size", "32x32", "-i", list});
    ASSERT_EQ(second.status, 0) << second.err;
    counters = second.json().object();
    EXPECT_EQ(counters["picturesDownloaded"].toInt(), 2);
    EXPECT_EQ(counters["picturesDuplicate"].toInt(), 4);
    EXPECT_EQ(StoredPictures(), 6);

    const QJsonArray tasks = Run({"task", "list", Project(), "--json"}).json().array();
    ASSERT_EQ(tasks.size(), 2);  // the root and the one task
    const QJsonObject options = tasks[1].toObject()["options"].toObject();
    EXPECT_EQ(options["pageScope"].toObject()["code"].toInt(), 1);
    EXPECT_EQ(options["pictureScope"].toObject()["code"].toInt(), 1);
    EXPECT_EQ(options["levels"].toInt(), -1);
    EXPECT_TRUE(options["scripts"].toBool());
    EXPECT_TRUE(options["modern"].toBool());
    const QJsonArray profiles = Run({"profile", "list", "--json"}).json().array();
    ASSERT_EQ(profiles.size(), 2);  // the root and the one made for the wishes
    const QJsonObject wished = profiles[1].toObject();
    EXPECT_EQ(wished["name"].toString(), "grab min 32x32 jpg");
    EXPECT_EQ(wished["minWidth"].toInt(), 32);
    EXPECT_TRUE(wished["getJpg"].toBool());
    EXPECT_FALSE(wished["getPng"].toBool());
    EXPECT_EQ(options["profile"].toInt(), wished["id"].toInt());
}

// Without --into the project goes into a folder named after the host, in the current folder.
TEST_F(GrabCliTest, WithoutIntoTheFolderIsNamedAfterTheHost) {
    BuildSite(2, 2);
    const fs::path before = fs::current_path();
    fs::current_path(work.path());
    const CliResult r = Run({"grab", site.Url("/index.html"), "--delay", "0", "--quiet"});
    fs::current_path(before);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(work.File("127.0.0.1/127.0.0.1.SGP")));
    EXPECT_EQ(
        fs::directory_iterator(work.File("127.0.0.1/127.0.0.1.files/")) == fs::directory_iterator(),
        false);
}

// The limit is exact however many workers finish a picture at once; the crawl pauses, and the
// next grab resumes the paused harvest rather than starting it again.
TEST_F(GrabCliTest, MaxPicturesStoresExactlyThatManyAndPausesForAResume) {
    BuildSite(30, 30, 30);
    const CliResult limited = Grab({"--max-pictures", "3", "--threads", "6"});
    ASSERT_EQ(limited.status, 3) << limited.err;
    EXPECT_EQ(limited.json().object()["picturesDownloaded"].toInt(), 3);
    EXPECT_EQ(StoredPictures(), 3);
    EXPECT_TRUE(fs::exists(work.File("pics/127.0.0.1.files/Pause.m02")));

    const CliResult resumed = Grab({"--threads", "6"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(StoredPictures(), 30);
    EXPECT_EQ(site.Hits("/index.html"), 1);
}

TEST_F(GrabCliTest, CrawlMaxPicturesIsExactToo) {
    BuildSite(30, 30, 30);
    const std::string project = work.File("Site.SGP");
    ASSERT_EQ(Run({"new", project}).status, 0);
    ASSERT_EQ(Run({"task", "add", project, "--url", site.Url("/index.html")}).status, 0);
    const CliResult r =
        Run({"crawl", project, "--delay", "0", "--threads", "6", "--max-pictures", "3", "--json"});
    ASSERT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.json().object()["ended"].toString(), "paused");
    const QJsonArray pictures =
        Json({"pictures", project, "--per-page", "500", "--json"})["pictures"].toArray();
    EXPECT_EQ(pictures.size(), 3);
    EXPECT_NE(r.err.find("Reach the max picture limit"), std::string::npos);
}

// Every start address failed: exit 5, and each address with its reason once on stderr, though
// a link that cannot connect is tried three times.
TEST_F(GrabCliTest, ACrawlWhoseStartAddressesAllFailedEndsWithFive) {
    ASSERT_TRUE(site.Start());  // every path is missing
    const std::string missing = site.Url("/missing.html");
    const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/gone.html";
    const std::string project = work.File("Site.SGP");
    ASSERT_EQ(Run({"new", project}).status, 0);
    ASSERT_EQ(Run({"task", "add", project, "--url", missing}).status, 0);
    ASSERT_EQ(Run({"task", "add", project, "--url", refused}).status, 0);
    const CliResult r = Run({"crawl", project, "--delay", "0", "--retries", "3"});
    EXPECT_EQ(r.status, 5) << r.err;
    EXPECT_EQ(Occurrences(r.err, missing), 1u) << r.err;
    EXPECT_EQ(Occurrences(r.err, refused), 1u) << r.err;
    EXPECT_NE(r.err.find("the start address of every task failed"), std::string::npos);

    const CliResult grabbed = Run({"grab", refused, "--into", work.File("pics"), "--delay", "0"});
    EXPECT_EQ(grabbed.status, 5) << grabbed.err;
}

TEST_F(GrabCliTest, WrongCommandLinesAndAddressesAreRefused) {
    const std::string project = work.File("Site.SGP");
    ASSERT_EQ(Run({"new", project}).status, 0);
    const std::string url = "http://127.0.0.1:1/index.html";
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string firstLine;  // how stderr begins
    };
    const Case cases[] = {
        {{"grab"}, 2, "snapgarner-cli grab: no address to grab"},
        {{"grab", "-i", "-"}, 2, "snapgarner-cli grab: no address to grab"},
        {{"grab", "ftp://127.0.0.1/a.jpg"}, 2, "snapgarner-cli grab: not a web address: ftp://"},
        {{"grab", url, "file:///etc/passwd"}, 2, "snapgarner-cli grab: not a web address: file:"},
        {{"grab", url, "--scope", "galaxy"},
         2,
         "snapgarner-cli grab: --scope: 'galaxy' is not one of"},
        {{"grab", url, "--types", "jpg,heic"}, 2, "snapgarner-cli grab: unknown picture type heic"},
        {{"grab", url, "--min-size", "640"}, 2, "snapgarner-cli grab: --min-size wants"},
        {{"grab", url, "--levels", "-2"},
         2,
         "snapgarner-cli grab: --levels: '-2' is not a whole number"},
        {{"grab", "-i", work.File("none.txt")}, 1, "The address list "},
        {{"task", "add", project, "--url", "javascript:alert(1)"},
         2,
         "snapgarner-cli task add: not a web address: javascript:"},
        {{"task", "add", project, "--url", "example.test/gallery"},
         2,
         "snapgarner-cli task add: not a web address"},
        {{"task", "add", project, "--url", "http://"},
         2,
         "snapgarner-cli task add: not a web address"},
        {{"task", "set", project, "0", "--url", "mailto:a@b"},
         2,
         "snapgarner-cli task set: not a web address"},
        {{"crawl", project, "--max-pictures", "-1"}, 2, "snapgarner-cli crawl: --max-pictures"},
    };
    for (const Case& c : cases) {
        const CliResult r = Run(c.words);
        EXPECT_EQ(r.status, c.status) << c.words.back();
        EXPECT_EQ(FirstLine(r.err).rfind(c.firstLine, 0), 0u) << r.err;
    }
    EXPECT_EQ(Json({"info", project, "--json"})["taskCount"].toInt(), 0);
    EXPECT_FALSE(fs::exists(work.File("127.0.0.1")));
}

// report --open tries the desktop's openers in turn and says so when none worked.
TEST_F(GrabCliTest, ReportOpenFailsWhenNoOpenerWorks) {
    const std::string project = work.File("Site.SGP");
    ASSERT_EQ(Run({"new", project}).status, 0);
    TempDir bin;
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", bin.path().c_str(), 1);
    const CliResult none = Run({"report", project, "--open"});
    const auto writeOpener = [&](const std::string& name, const std::string& body) {
        const std::string path = bin.File(name);
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
    };
    writeOpener("xdg-open", "exit 3");
    writeOpener("gio", "echo \"$2\" > '" + bin.File("opened.txt") + "'");
    const CliResult second = Run({"report", project, "--open"});
    ::setenv("PATH", savedPath.c_str(), 1);

    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(FirstLine(none.err).rfind("The report page could not be opened", 0), 0u) << none.err;
    EXPECT_EQ(second.status, 0) << second.err;
    std::ifstream opened(bin.File("opened.txt"));
    std::string address;
    std::getline(opened, address);
    EXPECT_EQ(address.rfind("file:///", 0), 0u);
    EXPECT_NE(address.find("Report.htm"), std::string::npos);
}

}  // namespace
}  // namespace snap::test
