/*
 * Checks the one-line crawl status: total kilobytes, the average speed over whole elapsed seconds,
 * and downloaded and queued counts as pictures over pictures plus pages. Each speed case traces
 * the seconds rounding down.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "crawl/crawlstatustext.h"

namespace snap {
namespace {

TEST(CrawlStatusText, DividesTheKilobytesByWholeSecondsOnly) {
    // Each case gives the expected speed text for its kilobytes and elapsed milliseconds; 2999 ms
    // is two whole seconds, so 300 / 2 gives 150.00, and 999 ms is zero seconds, which gives 0.00.
    const struct {
        const char* name;
        double kilobytes;
        int64_t elapsedMs;
        const char* speed;
    } cases[] = {
        {"the first tick: no whole second yet", 300.0, 999, "0.00"},
        {"nothing downloaded at the start", 0.0, 0, "0.00"},
        {"one second", 300.0, 1000, "300.00"},
        {"a part second is not counted", 300.0, 2999, "150.00"},
        {"an hour", 7200.0, 3600 * 1000 + 500, "2.00"},
        {"rounded to two places", 10.0, 3000, "3.33"},
    };
    for (const auto& c : cases) {
        CrawlStats stats;
        stats.totalKilobytes = c.kilobytes;
        const std::string text = CrawlStatusText(stats, c.elapsedMs);
        char kilobytes[32];
        // The expected total uses the same two-place format, so only the speed varies between
        // cases.
        std::snprintf(kilobytes, sizeof kilobytes, "%.2f", c.kilobytes);
        EXPECT_EQ(text, std::string(kilobytes) + "KB AVG Speed:" + c.speed +
                            "KB/sec Downloaded:0/0 Queued:0/0")
            << c.name;
    }
}

TEST(CrawlStatusText, CountsPicturesAloneAndWithThePages) {
    CrawlStats stats;
    stats.totalKilobytes = 1536.5;
    stats.picturesDownloaded = 12;
    stats.pagesDownloaded = 30;
    stats.picturesQueued = 7;
    stats.pagesQueued = 4;
    stats.picturesFailed = 99;  // failures are not part of the line
    // 1536.5 over 10 s gives 153.65; downloaded is 12 of 12 + 30 = 42 and queued 7 of 7 + 4 = 11.
    EXPECT_EQ(CrawlStatusText(stats, 10'000),
              "1536.50KB AVG Speed:153.65KB/sec Downloaded:12/42 Queued:7/11");
}

}  // namespace
}  // namespace snap
