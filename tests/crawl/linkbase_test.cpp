#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <unordered_set>

#include "common/md5.h"
#include "crawl/linkbase.h"
#include "crawltestsupport.h"
#include "support/tempdir.h"

namespace snap {
namespace {

using test::Link;

class RecordingLoad : public CPauseLoad {
public:
    void SetTotal(int64_t n) override { total = n; }
    void Report(bool valid) override { (valid ? this->valid : filtered)++; }
    bool Cancelled() override { return cancelAfter >= 0 && valid + filtered >= cancelAfter; }
    int64_t total = -1;
    int valid = 0;
    int filtered = 0;
    int cancelAfter = -1;
};

class LinkBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.SetCrawlEntries({test::EntryFor(1), test::EntryFor(2)});
        store.closed = false;
    }
    CrawlStats stats;
    CLinkBase store{stats};
};

TEST_F(LinkBaseTest, PicturesComeFirstNewestFirstThenPagesInOrder) {
    EXPECT_EQ(store.AddLink(Link("http://example.test/a.htm")), 1);
    EXPECT_EQ(store.AddLink(Link("http://example.test/p1.jpg")), 1);
    EXPECT_EQ(store.AddLink(Link("http://example.test/b.htm")), 1);
    EXPECT_EQ(store.AddLink(Link("http://example.test/p2.jpg")), 1);
    EXPECT_EQ(store.queuedCount, 4);
    EXPECT_EQ(stats.pagesQueued, 2);
    EXPECT_EQ(stats.picturesQueued, 2);
    for (const char* expected : {"p2.jpg", "p1.jpg", "a.htm", "b.htm"}) {
        EXPECT_EQ(store.TakeLink().url, std::string("http://example.test/") + expected);
    }
    EXPECT_EQ(store.TakeLink().taskId, -2);
    EXPECT_EQ(store.queuedCount, 0);
    EXPECT_EQ(stats.pagesQueued, 0);
    EXPECT_EQ(stats.picturesQueued, 0);
}

// Each queue counter goes down for exactly the links that raised it: a start address is
// queued as a page whatever its extension, and counts as one when taken and put back; a
// reloaded link counts as the kind it was loaded as.
TEST_F(LinkBaseTest, QueueCountersStayInStepForStartAddressesThatArePictures) {
    test::TempDir dir;
    LinkItem start = Link("http://example.test/photo.jpg", 1, 0, "");
    ASSERT_EQ(store.AddLink(start), 1);
    EXPECT_EQ(stats.pagesQueued, 1);
    EXPECT_EQ(stats.picturesQueued, 0);
    LinkItem taken = store.TakeLink();
    EXPECT_EQ(stats.pagesQueued, 0);
    EXPECT_EQ(stats.picturesQueued, 0);
    store.PutBack(taken);
    EXPECT_EQ(stats.pagesQueued, 1);
    EXPECT_EQ(stats.picturesQueued, 0);

    ASSERT_EQ(store.SavePaused(dir.File("Pause")), 1);
    stats.pagesQueued = 0;  // as a crawl start does before it loads
    RecordingLoad progress;
    ASSERT_EQ(store.LoadPaused(dir.File("Pause"), progress), 1);
    EXPECT_EQ(stats.pagesQueued, 1);
    taken = store.TakeLink();
    EXPECT_EQ(taken.url, start.url);
    EXPECT_EQ(stats.pagesQueued, 0);
    EXPECT_EQ(stats.picturesQueued, 0);
}

TEST_F(LinkBaseTest, AddressesAreCutCompletedAndFingerprinted) {
    EXPECT_EQ(store.AddLink(Link("http://example.test/a.htm#top")), 1);
    EXPECT_EQ(store.AddLink(Link("http://example.test/a.htm")), 0);  // same without fragment
    EXPECT_EQ(store.AddLink(Link("#top")), 0);
    EXPECT_EQ(store.AddLink(Link("example.test/b.htm")), 1);
    LinkItem form = Link("http://example.test/c.htm");
    form.postData = "q=1";
    EXPECT_EQ(store.AddLink(form), 1);
    form.postData = "q=2";
    EXPECT_EQ(store.AddLink(form), 1);
    EXPECT_EQ(store.AddLink(form), 0);
    EXPECT_EQ(store.AddLink(Link("http://example.test/d.zip")), 0);
    EXPECT_EQ(store.TakeLink().url, "http://example.test/a.htm");
    EXPECT_EQ(store.TakeLink().url, "http://example.test/b.htm");
}

// Completing such an address with "http://" would look its scheme up as a host name, or make
// "mailto:a@host" a link to the site host.
TEST_F(LinkBaseTest, AddressesOfOtherSchemesAreNeverCompletedIntoWebAddresses) {
    for (const char* address :
         {"javascript:0", "javascript:alert(1)", "javascript:x@example.test/p.jpg",
          "data:image/png;base64,iVBORw0K", "mailto:info@example.test", "tel:123",
          "localhost:", "http:example.test/a.htm"}) {
        EXPECT_EQ(store.AddLink(Link(address)), 0) << address;
        EXPECT_EQ(store.AddLink(Link(address, 1, 0, "")), 0) << address << " as a start address";
    }
    EXPECT_EQ(store.queuedCount, 0);
    // A host name typed without "http://", with or without a port, is still completed.
    for (const char* address : {"example.test/b.htm", "example.test:8080/c.htm",
                                "localhost:8080/d.htm", "127.0.0.1:81", "example.test?q=1"}) {
        EXPECT_EQ(store.AddLink(Link(address)), 1) << address;
        EXPECT_EQ(store.TakeLink().url, std::string("http://") + address);
    }
}

TEST_F(LinkBaseTest, ClosedStoreTakesNothingButPutBackStillWorks) {
    store.AddLink(Link("http://example.test/a.htm"));
    store.closed = true;
    EXPECT_EQ(store.AddLink(Link("http://example.test/b.htm")), 0);
    EXPECT_EQ(store.TakeLink().taskId, -2);
    store.PutBack(Link("http://example.test/held.jpg"));
    store.PutBack(Link("http://example.test/held.zip"));  // class 0: dropped
    EXPECT_EQ(store.queuedCount, 2);
    EXPECT_EQ(stats.picturesQueued, 1);
    store.closed = false;
    EXPECT_EQ(store.TakeLink().url, "http://example.test/held.jpg");
}

TEST_F(LinkBaseTest, PauseFilesHoldTheFingerprintsAndTheQueueByteForByte) {
    test::TempDir dir;
    const std::string base = dir.File("Pause");
    store.AddLink(Link("http://example.test/fetched.htm"));
    (void)store.TakeLink();
    LinkItem big = Link("http://example.test/" + std::string(280, 'u') + ".htm", 2, 3);
    big.postData = std::string(400, 'p');
    big.description = std::string(70, 'd');
    store.AddLink(big);
    store.AddLink(Link("http://example.test/a.jpg"));
    store.AddLink(Link("http://example.test/b.htm"));
    ASSERT_EQ(store.SavePaused(base), 1);

    EXPECT_EQ(std::filesystem::file_size(base + ".m01"), 4u * 16);
    const std::vector<uint8_t> m02 = test::ReadBytes(base + ".m02");
    ASSERT_EQ(m02.size(), 4u + 3 * 844);
    EXPECT_EQ(m02[0], 3);
    // First record: the picture, task 1, kind 0 as queued, level 1.
    const uint8_t* first = &m02[4];
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(first[4], 0);
    EXPECT_EQ(first[8], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first + 76)), "http://example.test/a.jpg");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first + 588)),
              "http://example.test/index.html");
    const Md5Digest fetched = Md5("http://example.test/fetched.htm");
    const std::vector<uint8_t> m01 = test::ReadBytes(base + ".m01");
    EXPECT_TRUE(std::equal(fetched.begin(), fetched.end(), m01.begin()));

    store.Clear();
    RecordingLoad progress;
    ASSERT_EQ(store.LoadPaused(base, progress), 1);
    EXPECT_EQ(progress.total, 3);
    EXPECT_EQ(progress.valid, 3);
    EXPECT_EQ(store.queuedCount, 3);
    // Everything reloaded goes to the back in file order; fingerprints are back too.
    EXPECT_EQ(store.AddLink(Link("http://example.test/fetched.htm")), 0);
    const LinkItem picture = store.TakeLink();
    EXPECT_EQ(picture.kind, kPicture);
    const LinkItem cut = store.TakeLink();
    EXPECT_EQ(cut.url.size(), 255u);
    EXPECT_EQ(cut.postData, std::string(255, 'p'));
    EXPECT_EQ(cut.description, std::string(63, 'd'));
    EXPECT_EQ(cut.taskId, 2);
    EXPECT_EQ(cut.level, 3);
    EXPECT_EQ(store.TakeLink().url, "http://example.test/b.htm");
}

// Links planted under the pause files' names must not make a pause write the files they point
// to; the queue may hold a start address with its account, so the files are the owner's only.
TEST_F(LinkBaseTest, PauseFilesAreMadeAfreshForTheirOwnerOnly) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const std::string base = dir.File("Pause");
    for (const char* ending : {".m01", ".m02"}) {
        test::WriteBytes(dir.File(std::string("outside") + ending), {'k', 'e', 'e', 'p'});
        fs::create_symlink(dir.File(std::string("outside") + ending), base + ending);
    }
    store.AddLink(Link("http://anna:s3cret@example.test/a.htm", 1, 0, ""));
    ASSERT_EQ(store.SavePaused(base), 1);
    for (const char* ending : {".m01", ".m02"}) {
        EXPECT_EQ(test::ReadBytes(dir.File(std::string("outside") + ending)),
                  (std::vector<uint8_t>{'k', 'e', 'e', 'p'}))
            << ending;
        EXPECT_FALSE(fs::is_symlink(base + ending)) << ending;
        EXPECT_EQ(fs::status(base + ending).permissions() & fs::perms::mask,
                  fs::perms::owner_read | fs::perms::owner_write)
            << ending;
    }
    RecordingLoad load;
    ASSERT_EQ(store.LoadPaused(base, load), 1);
    EXPECT_EQ(store.TakeLink().url, "http://anna:s3cret@example.test/a.htm");
}

TEST_F(LinkBaseTest, LoadingFiltersLinksOfTasksNoLongerCrawledAndStopsOnCancel) {
    test::TempDir dir;
    const std::string base = dir.File("Pause");
    for (int i = 0; i < 4; ++i)
        store.AddLink(Link("http://example.test/" + std::to_string(i) + ".htm", 1 + i % 2));
    ASSERT_EQ(store.SavePaused(base), 1);

    store.SetCrawlEntries({test::EntryFor(1)});  // task 2 was deleted since
    RecordingLoad progress;
    ASSERT_EQ(store.LoadPaused(base, progress), 1);
    EXPECT_EQ(progress.valid, 2);
    EXPECT_EQ(progress.filtered, 2);

    RecordingLoad cancelling;
    cancelling.cancelAfter = 1;
    EXPECT_EQ(store.LoadPaused(base, cancelling), 2);
    EXPECT_EQ(store.queuedCount, 1);  // what was loaded stays

    RecordingLoad missing;
    EXPECT_EQ(store.LoadPaused(dir.File("None"), missing), 0);
}

TEST_F(LinkBaseTest, DamagedPauseFilesLoadWhatIsWhole) {
    test::TempDir dir;
    const std::string base = dir.File("Pause");
    store.AddLink(Link("http://example.test/a.htm"));
    store.AddLink(Link("http://example.test/b.htm"));
    ASSERT_EQ(store.SavePaused(base), 1);
    std::vector<uint8_t> m02 = test::ReadBytes(base + ".m02");
    m02[0] = 0xFF;  // an absurd count is only used for progress
    m02[1] = 0xFF;
    m02.resize(4 + 844 + 600);  // the second record is cut inside its referrer
    test::WriteBytes(base + ".m02", m02);
    std::vector<uint8_t> m01 = test::ReadBytes(base + ".m01");
    m01.resize(m01.size() - 3);
    test::WriteBytes(base + ".m01", m01);

    RecordingLoad progress;
    ASSERT_EQ(store.LoadPaused(base, progress), 1);
    EXPECT_EQ(progress.total, 0xFFFF);
    EXPECT_EQ(progress.valid, 2);
    EXPECT_EQ(store.TakeLink().url, "http://example.test/a.htm");
    const LinkItem cut = store.TakeLink();
    EXPECT_EQ(cut.url, "http://example.test/b.htm");
    EXPECT_EQ(cut.referrer, "http://examp");

    m02.resize(4 + 844 + 300);  // cut inside the address: dropped
    test::WriteBytes(base + ".m02", m02);
    RecordingLoad again;
    ASSERT_EQ(store.LoadPaused(base, again), 1);
    EXPECT_EQ(again.valid, 1);
}

TEST_F(LinkBaseTest, ManyThreadsAddAndTakeEveryLinkExactlyOnce) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 25000;  // 200,000 adds, 30% of them duplicates
    std::atomic<int> accepted{0};
    std::mutex takenLock;
    std::unordered_set<std::string> taken;
    std::atomic<int> takenCount{0};
    std::atomic<bool> adding{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Every tenth-ish link repeats one another thread already uses.
                const int n = (i % 10 < 3) ? i : t * kPerThread + i;
                if (store.AddLink(Link("http://example.test/" + std::to_string(n) + ".htm")))
                    ++accepted;
                const LinkItem link = store.TakeLink();
                if (link.taskId > 0) {
                    std::lock_guard lock(takenLock);
                    EXPECT_TRUE(taken.insert(link.url).second) << link.url;
                    ++takenCount;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    adding = false;
    for (LinkItem link = store.TakeLink(); link.taskId > 0; link = store.TakeLink()) {
        EXPECT_TRUE(taken.insert(link.url).second) << link.url;
        ++takenCount;
    }
    EXPECT_EQ(takenCount, accepted);
    EXPECT_EQ(accepted, kThreads * kPerThread * 7 / 10 + kPerThread * 3 / 10);
    EXPECT_EQ(store.queuedCount, 0);
    EXPECT_EQ(stats.pagesQueued, 0);
}

}  // namespace
}  // namespace snap
