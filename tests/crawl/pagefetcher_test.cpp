// The page pass's fetches through a worker's transfer: whole answers up to the page pass's size,
// failures as nothing, and one time budget per page.

#include <gtest/gtest.h>

#include <string>

#include "crawl/pagefetcher.h"
#include "crawl/testsite.h"
#include "net/transfertestsupport.h"
#include "support/tempdir.h"

namespace snap::test {
namespace {

TEST(PageFetcher, AnswersWholeBodiesFailuresAsNothingAndOneBudgetPerPage) {
    CTestSite site;
    const std::string list = "[" + std::string(400000, ' ') + "\"big/1.jpg\"]";
    SiteResource json;
    json.contentType = "application/json";
    json.body = list;
    site.Resource("/list.json", json);
    json.body = "[]";
    json.delayMs = 900;
    site.Resource("/slow.json", json);
    SiteResource missing;
    missing.status = 404;
    missing.body = "<h1>Not found: \"x.jpg\"</h1>";
    site.Resource("/missing.json", missing);
    ASSERT_TRUE(site.Start());
    TempDir work;
    CTestTransfer transfer(work.path());
    transfer.Set([](TransferOptions& o) { o.timeoutMs = 600; });
    CPageFetcher fetcher(transfer.net);

    fetcher.BeginPage();
    // Past the markup pass's 262143 bytes, up to the size asked for.
    EXPECT_EQ(fetcher.Fetch(site.Url("/list.json"), "r", "", 1 << 20), list);
    EXPECT_EQ(fetcher.Fetch(site.Url("/list.json"), "r", "", 10), list.substr(0, 10));
    EXPECT_EQ(fetcher.Fetch(site.Url("/missing.json"), "r", "", 1 << 20), std::nullopt);
    // A stalled answer spends the page's budget: later requests of the page are not made.
    EXPECT_EQ(fetcher.Fetch(site.Url("/slow.json"), "r", "", 1 << 20), std::nullopt);
    const int hits = site.TotalHits();
    EXPECT_EQ(fetcher.Fetch(site.Url("/list.json"), "r", "", 1 << 20), std::nullopt);
    EXPECT_EQ(site.TotalHits(), hits);

    fetcher.BeginPage();
    EXPECT_EQ(fetcher.Fetch(site.Url("/list.json"), "r", "", 1 << 20), list);
}

}  // namespace
}  // namespace snap::test
