// Whole crawls in the test process against a site on 127.0.0.1: what is found, saved, logged
// and counted under different task rules, and how pausing, resuming and aborting behave.

#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>

#include "common/fixedtext.h"
#include "crawl/crawlfixture.h"
#include "picture/headerfixtures.h"

namespace snap::test {
namespace {

namespace fs = std::filesystem;
using Names = std::multiset<std::string>;

class CrawlTest : public CrawlFixture {
protected:
    // index -> g1 (a.jpg, a duplicate of it, a missing picture, the redirect) -> g2 (b.jpg)
    // -> g3 (c.jpg); the redirect leads to g4 (d.jpg). A small picture and a page too long
    // for the page buffer hang off the index.
    void BuildGallery() {
        site.Page("/index.html",
                  "<html><title>Gallery</title><body><a href=\"g1.html\">first</a>"
                  "<img src=\"thumbs/small.jpg\"><a href=\"huge.html\">huge</a></body></html>");
        site.Page("/g1.html",
                  "<a href=\"pics/a.jpg\">a</a><a href=\"copies/a-again.jpg\">again</a>"
                  "<a href=\"pics/missing.jpg\">gone</a><a href=\"moved.html\">moved</a>"
                  "<a href=\"g2.html\">next</a>");
        site.Page("/g2.html", "<a href=\"pics/b.jpg\">b</a><a href=\"g3.html\">next</a>");
        site.Page("/g3.html", "<a href=\"pics/c.jpg\">c</a>");
        site.Page("/g4.html", "<img src=\"pics/d.jpg\">");
        site.Redirect("/moved.html", "/g4.html");
        site.Page("/huge.html",
                  "<html>" + std::string(300000, ' ') + "<a href=\"pics/e.jpg\">e</a></html>");
        const auto a = TestJpeg(200, 150, 1);
        site.Picture("/pics/a.jpg", a);
        site.Picture("/copies/a-again.jpg", a);
        site.Picture("/pics/b.jpg", TestJpeg(300, 200, 2));
        site.Picture("/pics/c.jpg", TestJpeg(120, 160, 3));
        site.Picture("/pics/d.jpg", TestJpeg(150, 150, 4));
        site.Picture("/pics/e.jpg", TestJpeg(150, 150, 5));
        site.Picture("/thumbs/small.jpg", TestJpeg(40, 30, 6));
        ASSERT_TRUE(site.Start());
    }
};

TEST_F(CrawlTest, HarvestsEveryLinkedPictureOnceWithRecordAndThumbnail) {
    BuildGallery();
    AddTask(site.Url("/index.html"));
    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(messages, std::vector<std::string>{"Download Completed."});

    // a.jpg and its copy arrive in either order; the one that comes second is the duplicate.
    Names names = RecordedNames();
    EXPECT_EQ(names.erase("a.jpg") + names.erase("a-again.jpg"), 1u);
    EXPECT_EQ(names, (Names{"b.jpg", "c.jpg", "d.jpg", "small.jpg"}));
    EXPECT_EQ(PictureFilesOnDisk(), 5u);
    for (const PictureRecord& row : project.pictures.rows.AllRows()) {
        EXPECT_GT(row.thumbOffset, 0) << GetText(row.fileName);
        const auto path = PictureFilePath(project.folder(), GetText(row.savedName));
        ASSERT_TRUE(path);
        EXPECT_TRUE(fs::exists(*path));
        EXPECT_EQ(row.taskId, 1);
    }
    // The copy of a.jpg is a duplicate; the missing picture and the page too long for the
    // buffer are logged; the redirect is followed and not logged.
    EXPECT_EQ(lastStats.picturesDownloaded, 5);
    EXPECT_EQ(lastStats.picturesDuplicate, 1);
    EXPECT_EQ(lastStats.picturesFailed, 1);
    EXPECT_EQ(lastStats.pagesFailed, 1);
    EXPECT_EQ(lastStats.pagesDownloaded, 5);  // index, g1, g2, g3, g4
    EXPECT_EQ(lastStats.connections, 0);
    const auto log = LogRows();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_NE(
        std::find(log.begin(), log.end(), site.Url("/pics/missing.jpg") + ",404:Object not found"),
        log.end());
    EXPECT_EQ(site.Hits("/pics/a.jpg"), 1);
    EXPECT_EQ(site.Hits("/g4.html"), 1);
    EXPECT_EQ(site.Hits("/huge.html"), 1);  // logged at once, not retried
    EXPECT_FALSE(fs::exists(PauseBase() + ".m01"));
}

TEST_F(CrawlTest, TaskRulesDecideWhatIsFetched) {
    struct Case {
        const char* name;
        std::function<void(TaskRecord&)> edit;
        Names expected;
    };
    const Case cases[] = {
        {"this page only", [](TaskRecord& t) { t.options.levels = 0; }, {"small.jpg"}},
        // Pictures found on a page of the last level are still taken.
        {"one level", [](TaskRecord& t) { t.options.levels = 1; }, {"small.jpg", "a.jpg"}},
        {"pictures under pics only",
         [](TaskRecord& t) { SetText(t.options.pictureInclude, "pics/"); },
         {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}},
    };
    BuildGallery();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.Reset();
        TempDir folder;
        ASSERT_EQ(project.Create(folder.File("Rules.SGP")), 1);
        AddTask(site.Url("/index.html"), c.edit);
        ASSERT_EQ(Crawl(), MonitorState::Running);
        // a.jpg and its copy are one picture: whichever arrives first is recorded.
        Names names;
        for (const std::string& name : RecordedNames())
            names.insert(name == "a-again.jpg" ? "a.jpg" : name);
        EXPECT_EQ(names, c.expected);
    }
}

TEST_F(CrawlTest, ProfileLimitsFilterPicturesWithoutLeavingFiles) {
    BuildGallery();
    // A task's own profile counts once the list holds the root and two more.
    ProfileRecord wide = DefaultProfile();
    wide.id = 1;
    (void)profiles.AddProfile(wide);
    wide.minWidth = 150;
    const int32_t profileId = profiles.AddProfile(wide);
    AddTask(site.Url("/index.html"), [&](TaskRecord& t) { t.options.profileId = profileId; });
    ASSERT_EQ(Crawl(), MonitorState::Running);
    Names names = RecordedNames();
    EXPECT_EQ(names.erase("a.jpg") + names.erase("a-again.jpg"), 1u);
    EXPECT_EQ(names, (Names{"b.jpg", "d.jpg"}));
    EXPECT_EQ(lastStats.picturesFiltered, 2);  // small.jpg and c.jpg
    EXPECT_EQ(PictureFilesOnDisk(), 3u);
    EXPECT_EQ(LogRows().size(), 2u);  // filtering is not a failure
}

TEST_F(CrawlTest, SequenceSearchFollowsANumberedSeriesSilently) {
    site.Page("/index.html", "<a href=\"s/pic09.jpg\">nine</a>");
    for (int n = 7; n <= 12; ++n) {
        char path[32];
        std::snprintf(path, sizeof path, "/s/pic%02d.jpg", n);
        site.Picture(path, TestJpeg(100, 100, 20 + n));
    }
    ASSERT_TRUE(site.Start());
    AddTask(site.Url("/index.html"), [](TaskRecord& t) { t.options.sequencePictures = 1; });
    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(RecordedNames(), (Names{"pic07.jpg", "pic08.jpg", "pic09.jpg", "pic10.jpg",
                                      "pic11.jpg", "pic12.jpg"}));
    // pic06.jpg and pic13.jpg do not exist: neither logged nor counted.
    EXPECT_EQ(site.Hits("/s/pic13.jpg"), 1);
    EXPECT_TRUE(LogRows().empty());
    EXPECT_EQ(lastStats.picturesFailed, 0);
    for (const PictureRecord& row : project.pictures.rows.AllRows()) {
        if (std::string(GetText(row.fileName)) != "pic09.jpg") {
            EXPECT_EQ(GetText(row.notes), "nine[S]");
        }
    }
}

TEST_F(CrawlTest, SequenceSearchSkipsNumbersItsPageLinksUnderAnotherNameOrCase) {
    // s0001.jpg, s0002.png, ... s0006.png, S0007.JPG on the page; S0008.JPG only on the site.
    std::string html;
    for (int n = 1; n <= 8; ++n) {
        char path[32];
        std::snprintf(path, sizeof path,
                      n >= 7  ? "s/S%04d.JPG"
                      : n % 2 ? "s/s%04d.jpg"
                              : "s/s%04d.png",
                      n);
        if (n <= 7) html += std::string("<a href=\"") + path + "\">p</a>";
        site.Picture(std::string("/") + path, TestJpeg(90, 90, 50 + n));
    }
    site.Page("/index.html", html);
    ASSERT_TRUE(site.Start());
    // One worker: the page's links are all noted before its first picture is taken.
    settings.threads = 1;
    settings.endWait = 0;
    AddTask(site.Url("/index.html"), [](TaskRecord& t) { t.options.sequencePictures = 1; });
    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(RecordedNames().size(), 8u);
    // The page and its seven links, S0008.JPG guessed from S0007.JPG, and S0009.JPG after it;
    // no other extension or case of a linked number.
    EXPECT_EQ(site.Hits("/s/S0008.JPG"), 1);
    EXPECT_EQ(site.Hits("/s/S0009.JPG"), 1);
    for (const char* guess : {"/s/s0002.jpg", "/s/s0007.png", "/s/S0006.JPG", "/s/s0001.png"}) {
        EXPECT_EQ(site.Hits(guess), 0) << guess;
    }
    EXPECT_EQ(site.TotalHits(), 10);
    EXPECT_TRUE(LogRows().empty());
}

// Takes the hand-overs of a crawl: each record's bytes and whether it came with a thumbnail,
// by file name; shows says whether it displays thumbnails.
class HandOverSink : public PictureSink {
public:
    struct Picture {
        std::string record;
        bool thumbnail = false;
        bool operator==(const Picture&) const = default;
    };
    explicit HandOverSink(bool shows) : shows_(shows) {}
    void PictureSaved(const CThumbBmp* thumbnail, std::span<const uint8_t>,
                      const PictureFileRecord& record) override {
        std::lock_guard hold(lock_);
        pictures[std::string(GetText(record.fileName))] = {
            std::string(reinterpret_cast<const char*>(&record), sizeof record),
            thumbnail != nullptr};
    }
    bool ShowsThumbnails() const override { return shows_; }
    std::map<std::string, Picture> pictures;

private:
    bool shows_;
    std::mutex lock_;
};

TEST_F(CrawlTest, ThumbnailsAreMadeOnlyWhenStoredOrShown) {
    site.Page("/index.html", "<img src=\"a.jpg\"><img src=\"b.jpg\"><img src=\"c.jpg\">");
    site.Picture("/a.jpg", TestJpeg(200, 150, 60));
    site.Picture("/b.jpg", TestJpeg(90, 300, 61));
    site.Picture("/c.jpg", TestJpeg(64, 64, 62));
    ASSERT_TRUE(site.Start());
    struct Case {
        const char* name;
        bool stored;
        bool shown;
        bool made;
    };
    const Case cases[] = {
        {"stored", true, false, true},
        {"neither stored nor shown", false, false, false},
        {"shown", false, true, true},
    };
    settings.endWait = 0;
    std::optional<std::map<std::string, std::string>> firstRecords;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.Reset();
        TempDir folder;
        ASSERT_EQ(project.Create(folder.File("Thumbs.SGP")), 1);
        project.pictures.saveThumbnails = c.stored;
        HandOverSink sink(c.shown);
        pictureSink = &sink;
        AddTask(site.Url("/index.html"));
        ASSERT_EQ(Crawl(), MonitorState::Running);
        ASSERT_EQ(sink.pictures.size(), 3u);
        // A thumbnail handed over is one decoded; these pictures all decode.
        std::map<std::string, std::string> records;
        for (const auto& [name, picture] : sink.pictures) {
            EXPECT_EQ(picture.thumbnail, c.made) << name;
            records[name] = picture.record;
        }
        // The records do not depend on whether a thumbnail was made.
        if (firstRecords)
            EXPECT_TRUE(records == *firstRecords);
        else
            firstRecords = records;
    }
    pictureSink = nullptr;
}

TEST_F(CrawlTest, ScriptBuiltLinksAreFollowedWhenTheTaskAllowsScripts) {
    site.Page(
        "/index.html",
        "<a href=\"javascript:void(0)\" onclick=\"window.open('pop/a.jpg','w');return "
        "false;\">a</a>"
        "<form name=\"f\"><select name=\"s\" "
        "onchange=\"location=this.options[this.selectedIndex].value\">"
        "<option value=\"one.html\">one</option><option "
        "value=\"two.html\">two</option></select></form>"
        "<script>var n = 3; document.write('<a href=\"pic' + n + '.jpg\">three</a>');</script>");
    site.Page("/one.html", "<img src=\"b.jpg\">");
    site.Page("/two.html", "<img src=\"c.jpg\">");
    site.Picture("/pop/a.jpg", TestJpeg(100, 80, 40));
    site.Picture("/b.jpg", TestJpeg(100, 80, 41));
    site.Picture("/c.jpg", TestJpeg(100, 80, 42));
    site.Picture("/pic3.jpg", TestJpeg(100, 80, 43));
    ASSERT_TRUE(site.Start());

    AddTask(site.Url("/index.html"));
    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(RecordedNames(), (Names{"a.jpg", "b.jpg", "c.jpg", "pic3.jpg"}));

    project.Reset();
    TempDir other;
    ASSERT_EQ(project.Create(other.File("NoScripts.SGP")), 1);
    AddTask(site.Url("/index.html"), [](TaskRecord& t) {
        t.options.scripts = 0;
        SetReadsTodaysPages(t, false);
    });
    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_TRUE(RecordedNames().empty());

    // Without scripts, reading today's pages finds the quoted picture address of the handler,
    // but nothing that only running the scripts builds.
    project.Reset();
    TempDir third;
    ASSERT_EQ(project.Create(third.File("TextOnly.SGP")), 1);
    AddTask(site.Url("/index.html"), [](TaskRecord& t) { t.options.scripts = 0; });
    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(RecordedNames(), (Names{"a.jpg"}));
}

// A page whose external scripts stall holds its worker for one transfer time-out at most,
// however many of them it names; the scripts that arrived before the time ran out still count.
TEST_F(CrawlTest, StallingScriptsOfAPageShareOneTimeOut) {
    const auto script = [&](const std::string& path, const std::string& text, int delayMs) {
        site.Picture(path, std::vector<uint8_t>(text.begin(), text.end()), "application/javascript",
                     delayMs);
    };
    script("/a.js", "document.write('<a href=\"a.jpg\">a</a>');", 0);
    script("/b.js", "document.write('<a href=\"b.jpg\">b</a>');", 0);
    std::string page = "<script src=\"a.js\"></script><script src=\"b.js\"></script>";
    for (int i = 0; i < 12; ++i) {
        const std::string path = "/stall" + std::to_string(i) + ".js";
        script(path, "document.write('<a href=\"never.jpg\">never</a>');", 600000);
        page += "<script src=\"" + path + "\"></script>";
    }
    site.Page("/index.html", page);
    site.Picture("/a.jpg", TestJpeg(100, 80, 60));
    site.Picture("/b.jpg", TestJpeg(100, 80, 61));
    ASSERT_TRUE(site.Start());
    settings.timeout = 1;
    settings.threads = 1;

    AddTask(site.Url("/index.html"));
    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(RecordedNames(), (Names{"a.jpg", "b.jpg"}));
    int stallingFetches = 0;
    for (int i = 0; i < 12; ++i) stallingFetches += site.Hits("/stall" + std::to_string(i) + ".js");
    // The first stalling script uses up the page's time: none of the other eleven is asked for.
    EXPECT_GE(stallingFetches, 1);
    EXPECT_LE(stallingFetches, 2);
}

TEST_F(CrawlTest, OnePictureAtManyAddressesFetchedAtOnceIsStoredOnce) {
    const auto picture = TestJpeg(120, 90, 50);
    std::string html;
    for (int i = 0; i < 6; ++i) {
        const std::string path = "/copy" + std::to_string(i) + "/same.jpg";
        site.Picture(path, picture, "image/jpeg", 300);  // all six arrive together
        html += "<a href=\"" + path + "\">copy</a>";
    }
    site.Page("/index.html", html);
    ASSERT_TRUE(site.Start());
    settings.threads = 6;
    AddTask(site.Url("/index.html"));
    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(RecordedNames(), Names{"same.jpg"});
    EXPECT_EQ(PictureFilesOnDisk(), 1u);
    EXPECT_EQ(lastStats.picturesDuplicate, 5);
}

TEST_F(CrawlTest, UnreachableStartAddressIsTriedRetryTimesAndLoggedOnce) {
    settings.retries = 3;
    AddTask("http://127.0.0.1:9/index.html");  // the discard port: nothing listens
    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(LogRows(), std::vector<std::string>{
                             "http://127.0.0.1:9/index.html,Can't connect to the server"});
    EXPECT_EQ(lastStats.pagesFailed, 1);
    EXPECT_EQ(messages, std::vector<std::string>{"Download Completed."});
}

TEST_F(CrawlTest, NoEnabledTaskStartsNothing) {
    AddTask("http://127.0.0.1:9/", [](TaskRecord& t) { t.disabled = 1; });
    EXPECT_EQ(Crawl(), MonitorState::Idle);
    EXPECT_EQ(messages,
              std::vector<std::string>{
                  "There are no enabled tasks in this project,please new or enable a task first."});
}

// Pictures of which no thumbnail can be made (a PNG that cannot be decoded, any video) are
// recorded without one, counted, and known as duplicates by the next crawl.
TEST_F(CrawlTest, PicturesWithoutAThumbnailAreRecordedWithoutOne) {
    std::vector<uint8_t> png = MakePng(60000, 60000, 8, 2);
    png.resize(40000, 0x5A);  // no image data follows the header
    const std::string aviText =
        std::string("RIFF\x10\0\0\0AVI LIST", 16) + std::string(20000, '\0');
    const std::vector<uint8_t> avi(aviText.begin(), aviText.end());
    site.Picture("/huge.png", png, "image/png");
    site.Picture("/clip", avi, "video/x-msvideo");  // known by its content: ".avi" is not followed
    site.Picture("/fine.jpg", TestJpeg(120, 90, 60));
    site.Page("/index.html",
              "<a href=\"huge.png\">p</a><a href=\"clip\">v</a><a href=\"fine.jpg\">j</a>");
    ASSERT_TRUE(site.Start());
    ProfileRecord withVideo = DefaultProfile();
    withVideo.id = 1;
    (void)profiles.AddProfile(withVideo);
    withVideo.getAvi = 1;
    const int32_t profileId = profiles.AddProfile(withVideo);
    AddTask(site.Url("/index.html"), [&](TaskRecord& t) { t.options.profileId = profileId; });

    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(RecordedNames(), (Names{"huge.png", "clip", "fine.jpg"}));
    EXPECT_EQ(lastStats.picturesDownloaded, 3);
    for (const PictureRecord& row : project.pictures.rows.AllRows()) {
        const std::string name(GetText(row.fileName));
        SCOPED_TRACE(name);
        EXPECT_EQ(row.thumbOffset > 0, name == "fine.jpg");
        if (name == "huge.png") {
            EXPECT_EQ(row.type, 9);
            EXPECT_EQ(row.width, 60000);
            EXPECT_EQ(row.size, 40000);
        } else if (name == "clip") {
            EXPECT_EQ(row.type, 2);
            EXPECT_EQ(row.size, static_cast<int32_t>(avi.size()));
        }
    }

    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(lastStats.picturesDuplicate, 3);
    EXPECT_EQ(project.pictures.rows.size(), 3u);
}

TEST_F(CrawlTest, APictureCounterWithNoIdLeftStartsNothing) {
    BuildGallery();
    AddTask(site.Url("/index.html"));
    project.pictures.pictureCount =
        std::numeric_limits<int32_t>::max();  // as a damaged file holds it
    EXPECT_EQ(Crawl(), MonitorState::Idle);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("no picture id left"), std::string::npos) << messages[0];
    EXPECT_EQ(site.TotalHits(), 0);
    EXPECT_EQ(project.pictures.rows.size(), 0u);
}

// A site of slow pictures: 24 on one page, each answered after delayMs.
class SlowSiteTest : public CrawlFixture {
protected:
    void BuildSlowSite(int pictures, int delayMs) {
        std::string html;
        for (int i = 0; i < pictures; ++i) {
            const std::string path = "/p/" + std::to_string(i) + ".jpg";
            site.Picture(path, TestJpeg(64, 64, 100 + i), "image/jpeg", delayMs);
            html += "<a href=\"" + path + "\">" + std::to_string(i) + "</a>";
        }
        site.Page("/index.html", html);
        ASSERT_TRUE(site.Start());
        AddTask(site.Url("/index.html"));
    }
    static std::function<void(CCrawlMonitor&)> PauseAfter(int pictures) {
        return [pictures](CCrawlMonitor& monitor) {
            if (monitor.stats.picturesDownloaded >= pictures) monitor.Pause();
        };
    }
};

TEST_F(SlowSiteTest, PauseThenResumeLosesNothingAndStoresNothingTwice) {
    constexpr int kPictures = 24;
    BuildSlowSite(kPictures, 150);
    ASSERT_EQ(Crawl(PauseAfter(4)), MonitorState::Pausing);
    EXPECT_EQ(messages, std::vector<std::string>{"Download Paused."});
    ASSERT_TRUE(fs::exists(PauseBase() + ".m01"));
    ASSERT_TRUE(fs::exists(PauseBase() + ".m02"));
    const size_t before = RecordedNames().size();
    EXPECT_GE(before, 4u);
    EXPECT_LT(before, static_cast<size_t>(kPictures));
    const std::vector<std::string> paused = PausedLinks();
    EXPECT_EQ(before + paused.size(), static_cast<size_t>(kPictures));
    std::map<std::string, int> hitsBefore;
    for (int i = 0; i < kPictures; ++i) {
        const std::string path = "/p/" + std::to_string(i) + ".jpg";
        hitsBefore[path] = site.Hits(path);
    }

    ASSERT_EQ(Crawl(), MonitorState::Running);  // answers the resume question with Yes
    const Names names = RecordedNames();
    EXPECT_EQ(names.size(), static_cast<size_t>(kPictures));
    for (const auto& name : names) EXPECT_EQ(names.count(name), 1u) << name;
    EXPECT_EQ(PictureFilesOnDisk(), static_cast<size_t>(kPictures));
    // The resume continues from the pause files: the start page is known as visited, and
    // exactly the paused links are fetched, once each.
    EXPECT_EQ(site.Hits("/index.html"), 1);
    for (const auto& [path, hits] : hitsBefore) {
        const bool wasPaused =
            std::find(paused.begin(), paused.end(), site.Url(path)) != paused.end();
        EXPECT_EQ(site.Hits(path) - hits, wasPaused ? 1 : 0) << path;
    }
    EXPECT_EQ(lastStats.picturesDuplicate, 0);
    EXPECT_FALSE(fs::exists(PauseBase() + ".m02"));
}

TEST_F(SlowSiteTest, AbortDeletesThePauseFilesAndTheNextStartIsFresh) {
    BuildSlowSite(12, 150);
    ASSERT_EQ(Crawl(PauseAfter(2)), MonitorState::Pausing);
    ASSERT_TRUE(fs::exists(PauseBase() + ".m02"));
    auto abortAtOnce = [](CCrawlMonitor& monitor) { monitor.Abort(); };
    ASSERT_EQ(Crawl(abortAtOnce), MonitorState::Aborting);
    EXPECT_EQ(messages, std::vector<std::string>{"Download Aborted."});
    EXPECT_FALSE(fs::exists(PauseBase() + ".m01"));
    EXPECT_FALSE(fs::exists(PauseBase() + ".m02"));
}

TEST_F(SlowSiteTest, PictureLimitPausesWithItsMessage) {
    settings.maxPictures = 2;
    settings.threads = 1;
    BuildSlowSite(24, 400);  // the first check, after six seconds, finds about 15 pictures
    ASSERT_EQ(Crawl(), MonitorState::Pausing);
    EXPECT_EQ(messages, std::vector<std::string>{
                            "Reach the max picture limit define in system option(Options in View "
                            "menu).\n\nDownload paused."});
    EXPECT_GT(RecordedNames().size(), 2u);
    EXPECT_LT(RecordedNames().size(), 24u);
}

TEST_F(SlowSiteTest, LowDiskSpacePausesWithItsMessage) {
    settings.freeSpace = 50;
    settings.threads = 1;
    BuildSlowSite(24, 200);
    auto tenMegabytes = [](CCrawlMonitor& monitor) {
        monitor.availableSpace = [](const std::string&) -> uint64_t { return 10u << 20; };
    };
    ASSERT_EQ(Crawl(nullptr, tenMegabytes), MonitorState::Pausing);
    EXPECT_EQ(messages,
              std::vector<std::string>{"Disk space less than the limit,download Paused."});
}

TEST_F(SlowSiteTest, FiftyWorkersOnASlowServerStopSoonAfterAPause) {
    settings.threads = 80;  // more than the crawl allows
    BuildSlowSite(120, 20000);
    std::chrono::steady_clock::time_point pausedAt;
    auto pauseAfterTwoSeconds = [&,
                                 start = std::chrono::steady_clock::now()](CCrawlMonitor& monitor) {
        if (monitor.state() == MonitorState::Running &&
            std::chrono::steady_clock::now() - start > std::chrono::seconds(2)) {
            pausedAt = std::chrono::steady_clock::now();
            monitor.Pause();
        }
    };
    ASSERT_EQ(Crawl(pauseAfterTwoSeconds), MonitorState::Pausing);
    // The answers would take 20 seconds: the stop broke the transfers off.
    EXPECT_LT(std::chrono::steady_clock::now() - pausedAt, std::chrono::seconds(8));
    EXPECT_EQ(site.TotalHits(), 1 + 50);  // the page, then one picture per worker
    // Every picture in flight went back to the queue: the pause file holds all 120.
    const auto m02 = ReadBytes(PauseBase() + ".m02");
    ASSERT_GE(m02.size(), 4u);
    EXPECT_EQ(m02[0] | m02[1] << 8, 120);
    EXPECT_TRUE(RecordedNames().empty());
}

// A pause requested while fifty workers are still being started and woken returns at once;
// the end arrives later as the control thread's notice, with the pause files written.
TEST_F(SlowSiteTest, APauseWhileFiftyWorkersStartReturnsAtOnce) {
    settings.threads = 50;
    BuildSlowSite(60, 20000);
    std::optional<std::chrono::steady_clock::duration> pauseTook;
    auto pauseAtTheFirstTick = [&](CCrawlMonitor& monitor) {
        if (pauseTook) return;
        const auto before = std::chrono::steady_clock::now();
        monitor.Pause();
        pauseTook = std::chrono::steady_clock::now() - before;
    };
    ASSERT_EQ(Crawl(pauseAtTheFirstTick), MonitorState::Pausing);
    ASSERT_TRUE(pauseTook);
    // Waking fifty workers takes half a second; the pause does not wait for it.
    EXPECT_LT(*pauseTook, std::chrono::milliseconds(200));
    EXPECT_TRUE(fs::exists(PauseBase() + ".m01"));
    EXPECT_FALSE(PausedLinks().empty());
    EXPECT_TRUE(RecordedNames().empty());
}

}  // namespace
}  // namespace snap::test
