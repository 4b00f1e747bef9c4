/*
 * Tests the helpers around a downloaded picture: the numbered neighbours guessed from its address
 * and the [S] mark on their descriptions, the type code taken from its storage name, the record
 * built for the picture base, the monitor's time and space texts, and the pause and attempt counts
 * derived from the settings.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/fixedtext.h"
#include "crawl/crawlmonitor.h"
#include "crawl/crawlsetup.h"
#include "crawl/pictureentry.h"

namespace snap {
namespace {

TEST(SequenceNeighbours, StepsTheNumberBeforeTheExtension) {
    struct Case {
        const char* address;
        std::vector<std::string> expected;
    };
    // Neighbours keep the digit width, as pic09 gives pic08 and pic10, and widen on carry, as 99
    // gives 100; 1 and 0 get no lower neighbour, and a query or a name without digits gets none.
    const Case cases[] = {
        {"http://a.test/p/pic09.jpg", {"http://a.test/p/pic08.jpg", "http://a.test/p/pic10.jpg"}},
        {"http://a.test/p/pic1.jpg", {"http://a.test/p/pic2.jpg"}},
        {"http://a.test/p/pic99.jpg", {"http://a.test/p/pic98.jpg", "http://a.test/p/pic100.jpg"}},
        {"http://a.test/p/0.jpg", {"http://a.test/p/1.jpg"}},
        {"http://a.test/p/pic.jpg", {}},
        {"http://a.test/show.php?n=09.jpg", {}},
        {"http://a.test/p/pic09", {}},  // the last dot is the host's: no digits before it
        {".jpg", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SequenceNeighbours(c.address), c.expected) << c.address;
    }
}

TEST(SequenceNeighbours, MarksGuessesOnce) {
    // The mark is added only when the description does not already end with it.
    EXPECT_EQ(SequenceDescription("Beach"), "Beach[S]");
    EXPECT_EQ(SequenceDescription("Beach[S]"), "Beach[S]");
    EXPECT_TRUE(IsSequenceGuess("x[S]"));
    EXPECT_FALSE(IsSequenceGuess("[S]x"));
}

TEST(PictureTypeCode, ComesFromTheStorageNameExtension) {
    // Only names of the full length get a code, so A\short.jpg gives 0 despite its .jpg, and an
    // unknown extension such as .tif gives 0 as well.
    const std::string key = "A\\abcdefghijklmnopqrst";  // 22 characters before the extension
    EXPECT_EQ(PictureTypeCode(key + ".asf"), 1);
    EXPECT_EQ(PictureTypeCode(key + ".jpg"), 5);
    EXPECT_EQ(PictureTypeCode(key + ".png"), 9);
    EXPECT_EQ(PictureTypeCode(key + ".rm"), 10);
    EXPECT_EQ(PictureTypeCode(key + ".tif"), 0);
    // A five-character extension follows 21 characters, for 26 in all.
    EXPECT_EQ(PictureTypeCode(key.substr(0, 21) + ".webp"), 11);
    EXPECT_EQ(PictureTypeCode(key.substr(0, 21) + ".avif"), 12);
    EXPECT_EQ(PictureTypeCode("A\\short.jpg"), 0);
}

TEST(PictureRecordFor, FillsTheRecordFromLinkInspectionAndHeaders) {
    LinkItem link;
    link.taskId = 7;
    link.description = std::string(80, 'd');
    link.referrer = "http://a.test/" + std::string(300, 'r');
    ImageHeaderInfo info;
    info.type = ImageType::Jpeg;
    info.width = 640;
    info.height = 480;
    info.dpi = 72;
    info.bitsPerPixel = 0x118;
    info.frames = 1;
    info.storageName = "B\\0123456789abcdefghij.jpg";
    info.sourceName = "beach.jpg";
    CXURLInfo response;  // no Last-Modified, no length

    // Without Content-Length the size is the byte count passed in, and without Last-Modified
    // created is -1.
    const PictureFileRecord record =
        PictureRecordFor(link, "B\\0123456789abcdefghij.jpg", info, response, 5000);
    EXPECT_EQ(record.taskId, 7);
    EXPECT_EQ(record.pictureId, 0);
    EXPECT_EQ(GetText(record.notes).size(), 63u);
    EXPECT_EQ(GetText(record.savedName), "B\\0123456789abcdefghij.jpg");
    EXPECT_EQ(GetText(record.fileName), "beach.jpg");
    EXPECT_EQ(record.created, -1);
    // url holds the first 214 characters of the referrer, and nameKey the first 20 of the storage
    // name.
    EXPECT_EQ(std::string(record.url, sizeof record.url), link.referrer.substr(0, 214));
    EXPECT_EQ(std::string(record.nameKey, sizeof record.nameKey), "B\\0123456789abcdefgh");
    // 0x118 bits per pixel are kept as 0x18.
    EXPECT_EQ(record.colorDepth, 0x18);
    EXPECT_EQ(record.size, 5000);
    EXPECT_EQ(record.type, 5);
    EXPECT_EQ(record.state, 0);

    response.contentLength = 6000;
    response.lastModified = ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT");
    const PictureFileRecord dated = PictureRecordFor(link, "B\\x.jpg", info, response, 5000);
    // A Content-Length of 6000 wins over the 5000 bytes counted.
    EXPECT_EQ(dated.size, 6000);
    EXPECT_EQ(dated.created, ModifiedTime(response.lastModified));
    EXPECT_GT(dated.created, 0);
}

TEST(MonitorTexts, ElapsedTimeAndSpareSpace) {
    // Hours do not wrap at 24, and anything under a second reads as zero.
    EXPECT_EQ(ElapsedText((3600 + 2 * 60 + 5) * 1000LL), "1:02:05");
    EXPECT_EQ(ElapsedText(25 * 3600 * 1000LL), "25:00:00");
    EXPECT_EQ(ElapsedText(999), "0:00:00");
    // 100 MB free, 2048 queued links need 2 MB of pause file.
    EXPECT_EQ(SpareMegabytes(100ull << 20, 2048), 98);
    // Space beyond 4 TB is not cut to 32 bits.
    EXPECT_EQ(SpareMegabytes(5ull << 40, 0), 5ll << 20);
}

}  // namespace
}  // namespace snap

namespace snap {
namespace {

TEST(CrawlSetup, PauseAndAttemptsFollowTheSettings) {
    struct Case {
        int32_t delay, minPause, retries;
        int delayMs, attempts;
    };
    // DELAY is in seconds and, when not zero, gives DELAY x 1000 ms; otherwise the minimum pause
    // is used, with a negative one read as 0. The attempt count is RETRY, with at least one
    // attempt.
    const Case cases[] = {
        {0, 100, 3, 100, 3},  // the defaults' pause when DELAY is 0
        {0, 0, 0, 0, 1},      // no pause at all; RETRY 0 is one attempt
        {2, 0, 1, 2000, 1},   // DELAY wins over the minimum pause
        {0, -5, 99, 0, 99},
    };
    for (const Case& c : cases) {
        CrawlSetup setup;
        setup.settings.delay = c.delay;
        setup.settings.minPause = c.minPause;
        setup.settings.retries = c.retries;
        EXPECT_EQ(setup.delayMs(), c.delayMs) << c.delay << " " << c.minPause;
        EXPECT_EQ(setup.retryLimit(), c.attempts) << c.retries;
    }
}

}  // namespace
}  // namespace snap
