// Crawls whose pictures do not arrive in one go: transfers caught by a pause, bodies that
// break off, and the resume that continues a paused crawl from the pause files.

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "common/fixedtext.h"
#include "crawl/crawlfixture.h"

namespace snap::test {
namespace {

namespace fs = std::filesystem;
using Names = std::multiset<std::string>;

// A JPEG of exactly size bytes that decodes: a small picture followed by zero bytes.
std::vector<uint8_t> PaddedJpeg(int seed, size_t size) {
    std::vector<uint8_t> bytes = TestJpeg(64, 48, seed);
    bytes.resize(std::max(size, bytes.size()), 0);
    return bytes;
}

class InterruptedCrawlTest : public CrawlFixture {
protected:
    // An index page linking pictures /p/0.jpg .. /p/<count-1>.jpg, each served as resource
    // says with its own bytes; returns the bytes by path.
    std::map<std::string, std::vector<uint8_t>> BuildSite(CTestSite& on, int count,
                                                          SiteResource resource) {
        std::map<std::string, std::vector<uint8_t>> bodies;
        std::string html;
        for (int i = 0; i < count; ++i) {
            const std::string path = "/p/" + std::to_string(i) + ".jpg";
            bodies[path] = PaddedJpeg(200 + i, 30000);
            resource.contentType = "image/jpeg";
            resource.body.assign(bodies[path].begin(), bodies[path].end());
            on.Resource(path, resource);
            html += "<a href=\"" + path + "\">" + std::to_string(i) + "</a>";
        }
        on.Page("/index.html", html);
        EXPECT_TRUE(on.Start());
        return bodies;
    }

    // Every recorded picture's file holds exactly the bytes the site sent for its address.
    void ExpectRecordedWhole(const std::map<std::string, std::vector<uint8_t>>& bodies) {
        for (const PictureRecord& row : project.pictures.rows.AllRows()) {
            const std::string path = "/p/" + std::string(GetText(row.fileName));
            const auto file = PictureFilePath(project.folder(), GetText(row.savedName));
            ASSERT_TRUE(file && bodies.count(path)) << path;
            EXPECT_EQ(ReadBytes(file->string()), bodies.at(path)) << path;
        }
    }
};

// Three workers each hold a picture whose body has only begun to arrive when the pause
// comes: each goes back to the queue, nothing is logged, no partial file stays behind, and
// the resumed crawl fetches exactly the paused pictures and records each whole, once.
TEST_F(InterruptedCrawlTest, PicturesCaughtMidTransferByAPauseAreQueuedAgainAndRecordedWhole) {
    struct Case {
        const char* name;
        size_t heldAfter;
        bool chunked;
    };
    const Case cases[] = {
        {"declared length, judged before the pause", 12000, false},
        {"no declared length", 12000, true},
        {"declared length, too little to judge", 3000, false},
    };
    constexpr int kPictures = 6;
    settings.threads = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestSite held;
        SiteResource resource;
        resource.heldAfter = c.heldAfter;
        resource.chunked = c.chunked;
        const auto bodies = BuildSite(held, kPictures, resource);
        project.Reset();
        TempDir folder;
        ASSERT_EQ(project.Create(folder.File("Held.SGP")), 1);
        AddTask(held.Url("/index.html"));

        int ticksWithAllHeld = 0;
        auto pauseWhenAllAreHeld = [&](CCrawlMonitor& monitor) {
            // A few ticks more, so that the first bytes have reached every worker.
            if (held.HeldNow() == 3 && ++ticksWithAllHeld == 4) monitor.Pause();
        };
        ASSERT_EQ(Crawl(pauseWhenAllAreHeld), MonitorState::Pausing);
        EXPECT_EQ(messages, std::vector<std::string>{"Download Paused."});
        EXPECT_TRUE(LogRows().empty());
        EXPECT_EQ(lastStats.picturesFailed, 0);
        EXPECT_TRUE(RecordedNames().empty());
        EXPECT_EQ(PictureFilesOnDisk(), 0u);
        const std::vector<std::string> paused = PausedLinks();
        EXPECT_EQ(std::set<std::string>(paused.begin(), paused.end()).size(), paused.size());
        std::set<std::string> expected;
        for (const auto& [path, bytes] : bodies) expected.insert(held.Url(path));
        EXPECT_EQ(std::set<std::string>(paused.begin(), paused.end()), expected);

        held.ReleaseHeld();
        ASSERT_EQ(Crawl(), MonitorState::Running);
        Names names;
        for (int i = 0; i < kPictures; ++i) names.insert(std::to_string(i) + ".jpg");
        EXPECT_EQ(RecordedNames(), names);
        EXPECT_EQ(PictureFilesOnDisk(), static_cast<size_t>(kPictures));
        ExpectRecordedWhole(bodies);
        EXPECT_EQ(held.Hits("/index.html"), 1);
        int pictureHits = 0;
        for (const auto& [path, bytes] : bodies) pictureHits += held.Hits(path);
        EXPECT_EQ(pictureHits, kPictures + 3);  // the three caught ones twice
    }
}

// Stores pictures through the project's sink; while slow, each call first blocks for five
// seconds, as a front end whose view is busy.
class CSlowPictureSink : public PictureSink {
public:
    explicit CSlowPictureSink(CPictureBase& pictures) : project_(pictures) {}
    void PictureSaved(const CThumbBmp* thumbnail, std::span<const uint8_t> entry,
                      const PictureFileRecord& record) override {
        if (slow) {
            entered += 1;
            std::this_thread::sleep_for(std::chrono::seconds(5));
        }
        project_.PictureSaved(thumbnail, entry, record);
        std::lock_guard hold(lock_);
        if (slow && firstReturn == std::chrono::steady_clock::time_point{}) {
            firstReturn = std::chrono::steady_clock::now();
        }
    }
    std::chrono::steady_clock::time_point FirstReturn() {
        std::lock_guard hold(lock_);
        return firstReturn;
    }

    std::atomic<bool> slow{true};
    std::atomic<int> entered{0};

private:
    CProjectPictureSink project_;
    std::mutex lock_;
    std::chrono::steady_clock::time_point firstReturn{};
};

// While one worker hands its picture to a sink that blocks, the others wait for their turn
// with whole pictures. A pause then ends their wait: the crawl stops soon after the sink
// returns, their pictures leave no file without a record, and the resumed crawl records
// every picture once.
TEST_F(InterruptedCrawlTest, APauseEndsTheWaitForTheHandOverAndKeepsThePictures) {
    constexpr int kPictures = 6;
    settings.threads = 3;
    const auto bodies = BuildSite(site, kPictures, SiteResource{});
    AddTask(site.Url("/index.html"));
    CSlowPictureSink sink(project.pictures);
    pictureSink = &sink;

    int ticksInSink = 0;
    auto pauseWhileTheSinkBlocks = [&](CCrawlMonitor& monitor) {
        // Some ticks later, so that the other workers wait with their pictures.
        if (sink.entered > 0 && ++ticksInSink == 10) monitor.Pause();
    };
    ASSERT_EQ(Crawl(pauseWhileTheSinkBlocks), MonitorState::Pausing);
    const auto pauseTook = std::chrono::steady_clock::now() - sink.FirstReturn();
    EXPECT_EQ(sink.entered, 1);
    EXPECT_LT(pauseTook, std::chrono::seconds(3));
    EXPECT_EQ(RecordedNames().size(), 1u);
    EXPECT_EQ(PictureFilesOnDisk(), 1u);

    sink.slow = false;
    ASSERT_EQ(Crawl(), MonitorState::Running);
    Names names;
    for (int i = 0; i < kPictures; ++i) names.insert(std::to_string(i) + ".jpg");
    EXPECT_EQ(RecordedNames(), names);
    EXPECT_EQ(PictureFilesOnDisk(), static_cast<size_t>(kPictures));
    ExpectRecordedWhole(bodies);
}

// A picture whose body always breaks off is logged after its last attempt and leaves no
// file: the next crawl that gets it whole records it.
TEST_F(InterruptedCrawlTest, APictureThatNeverArrivesWholeLeavesNothingThatBlocksItLater) {
    SiteResource cut;
    cut.cutAt = 20000;
    cut.cutRequests = 2;  // both attempts of the first crawl
    const auto bodies = BuildSite(site, 1, cut);
    AddTask(site.Url("/index.html"));
    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(LogRows(), std::vector<std::string>{site.Url("/p/0.jpg") + ",Get data error"});
    EXPECT_EQ(lastStats.picturesFailed, 1);
    EXPECT_TRUE(RecordedNames().empty());
    EXPECT_EQ(PictureFilesOnDisk(), 0u);

    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(RecordedNames(), Names{"0.jpg"});
    EXPECT_EQ(lastStats.picturesDuplicate, 0);
    EXPECT_EQ(PictureFilesOnDisk(), 1u);
    ExpectRecordedWhole(bodies);
}

// A body that breaks off once is continued by a ranged request from where it stopped.
TEST_F(InterruptedCrawlTest, ACutPictureIsResumedFromWhereItBrokeOff) {
    SiteResource cut;
    cut.cutAt = 20000;
    cut.cutRequests = 1;
    cut.ranges = true;
    const auto bodies = BuildSite(site, 1, cut);
    AddTask(site.Url("/index.html"));
    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(RecordedNames(), Names{"0.jpg"});
    EXPECT_EQ(site.Hits("/p/0.jpg"), 2);
    EXPECT_EQ(site.RangedHits("/p/0.jpg"), 1);
    EXPECT_TRUE(LogRows().empty());
    EXPECT_EQ(PictureFilesOnDisk(), 1u);
    ExpectRecordedWhole(bodies);
}

}  // namespace
}  // namespace snap::test
