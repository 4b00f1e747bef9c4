#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "crawl/picturequota.h"

namespace snap {
namespace {

// Many workers finishing pictures at once: no more places than the limit are handed out, a
// place given back is handed out again, and the limit is reported once, when the last place's
// picture is recorded.
TEST(PictureQuota, HandsOutExactlyTheLimitAcrossWorkers) {
    std::atomic<int> reports{0};
    CPictureQuota quota(5, [&] { reports += 1; });
    std::atomic<int> granted{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w) {
        workers.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                if (quota.Claim()) granted += 1;
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(granted, 5);
    EXPECT_FALSE(quota.Claim());

    quota.Release();  // a hand-over that did not happen
    EXPECT_TRUE(quota.Claim());
    for (int i = 0; i < 4; ++i) quota.Recorded();
    EXPECT_FALSE(quota.reached());
    EXPECT_EQ(reports, 0);
    quota.Recorded();
    EXPECT_TRUE(quota.reached());
    EXPECT_EQ(reports, 1);
}

TEST(PictureQuota, ZeroIsNoLimit) {
    CPictureQuota quota(0, [] { FAIL() << "no limit is ever reached"; });
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(quota.Claim());
    quota.Recorded();
    EXPECT_FALSE(quota.reached());
}

}  // namespace
}  // namespace snap
