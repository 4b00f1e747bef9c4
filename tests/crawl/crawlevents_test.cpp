/*
 * Checks the waits over a shared CSignalHub: WaitAny answers the index of a set event or -1 on
 * timeout, and WaitAll succeeds only when every listed event is set at the same moment, or when
 * its optional extra event is set. Events are set from helper threads to show that waits wake on
 * Set.
 */
#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "crawl/crawlevents.h"

namespace snap {
namespace {

using std::chrono::milliseconds;

TEST(CrawlEvents, WaitAnyAnswersTheFirstSetEventOrTimesOut) {
    CSignalHub hub;
    CEvent start(hub);
    CEvent stop(hub);
    // Neither event is set, so the 10 ms wait runs out and answers -1.
    EXPECT_EQ(WaitAny({&start, &stop}, milliseconds(10)), -1);
    stop.Set();
    EXPECT_EQ(WaitAny({&start, &stop}, milliseconds(10)), 1);
    start.Set();
    // With both set, the lower index wins, so the order of the list decides the answer.
    EXPECT_EQ(WaitAny({&start, &stop}, milliseconds(10)), 0);
    stop.Reset();
    start.Reset();
    // The wait below begins before this Set, so it must wake on the signal rather than find start
    // already set.
    std::thread setter([&] {
        std::this_thread::sleep_for(milliseconds(20));
        start.Set();
    });
    EXPECT_EQ(WaitAny({&start, &stop}, kWaitForever), 0);
    setter.join();
}

TEST(CrawlEvents, WaitAllNeedsEveryEventSetAtOnce) {
    CSignalHub hub;
    CEvent a(hub);
    CEvent b(hub);
    const std::array<CEvent*, 2> both = {&a, &b};
    a.Set();
    // Only a is set, so the wait times out and answers false.
    EXPECT_FALSE(WaitAll(both, milliseconds(10)));
    // One idle, then busy again before the other turns idle: never all at once.
    std::thread worker([&] {
        a.Reset();
        b.Set();
        std::this_thread::sleep_for(milliseconds(30));
        a.Set();
    });
    // For about 30 ms only b is set; that gap must not count, so true comes only after a is set
    // again.
    EXPECT_TRUE(WaitAll(both, milliseconds(2000)));
    EXPECT_TRUE(a.IsSet());
    EXPECT_TRUE(b.IsSet());
    worker.join();
}

TEST(CrawlEvents, WaitAllEndsWhenItsOtherEventIsSet) {
    CSignalHub hub;
    CEvent idle(hub);
    CEvent stop(hub);
    const std::array<CEvent*, 1> workers = {&idle};
    std::thread stopper([&] {
        std::this_thread::sleep_for(milliseconds(20));
        stop.Set();
    });
    // True here comes from stop, not from the workers; the next line shows idle was never set.
    EXPECT_TRUE(WaitAll(workers, kWaitForever, &stop));
    EXPECT_FALSE(idle.IsSet());
    stopper.join();
}

}  // namespace
}  // namespace snap
