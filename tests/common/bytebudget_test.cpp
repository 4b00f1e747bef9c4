/*
 * Checks a byte budget shared between threads. TryTake succeeds only when enough bytes are left,
 * and Give puts bytes back. Take waits until enough are given back, takes the whole total when
 * asked for more than it, and returns 0 when its stop check turns true.
 */
#include "common/bytebudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace snap {
namespace {

TEST(ByteBudget, TakesOnlyWhatIsLeftAndGetsItBack) {
    CByteBudget budget(100);
    EXPECT_TRUE(budget.TryTake(60));
    // After taking 60 only 40 are left, so 41 fails and 40 succeeds.
    EXPECT_FALSE(budget.TryTake(41));
    EXPECT_TRUE(budget.TryTake(40));
    budget.Give(60);
    // Giving 60 back leaves 60 free, so 61 fails.
    EXPECT_FALSE(budget.TryTake(61));
    EXPECT_TRUE(budget.TryTake(60));
}

TEST(ByteBudget, TakeWaitsForWhatAnotherThreadGivesBack) {
    CByteBudget budget(100);
    ASSERT_TRUE(budget.TryTake(80));
    std::atomic<size_t> taken{0};
    std::thread waiter([&] { taken = budget.Take(50, nullptr); });
    // The pause lets the waiter reach Take and block on the 20 bytes still free.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(taken.load(), 0u);  // 20 left: still waiting
    budget.Give(80);
    waiter.join();
    EXPECT_EQ(taken.load(), 50u);
}

TEST(ByteBudget, TakeBeyondTheTotalTakesTheWholeBudget) {
    CByteBudget budget(100);
    EXPECT_EQ(budget.Take(1000, nullptr), 100u);
    EXPECT_FALSE(budget.TryTake(1));
    budget.Give(100);
    EXPECT_TRUE(budget.TryTake(100));
}

TEST(ByteBudget, TakeEndsOnAStopRequestWithNothingTaken) {
    CByteBudget budget(100);
    ASSERT_TRUE(budget.TryTake(100));
    std::atomic<bool> stop{false};
    // taken starts at 1, so reading 0 shows that Take itself returned 0.
    std::atomic<size_t> taken{1};
    std::thread waiter([&] {
        taken = budget.Take(
            10, [&] { return stop.load(); }, std::chrono::milliseconds(5));
    });
    stop = true;
    waiter.join();
    EXPECT_EQ(taken.load(), 0u);
    budget.Give(100);
    EXPECT_TRUE(budget.TryTake(100));  // the stopped wait took nothing
}

}  // namespace
}  // namespace snap
