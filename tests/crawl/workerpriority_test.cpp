#include "crawl/workerpriority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace {

id_t ThisThread() {
    return static_cast<id_t>(syscall(SYS_gettid));
}

// The nice value a new thread ends with when it starts at `start` and lowers itself; -100 when
// the start value could not be set.
int NiceAfterLowering(int start) {
    int result = -100;
    std::thread([&] {
        if (setpriority(PRIO_PROCESS, ThisThread(), start) != 0) return;
        snap::LowerCurrentThreadPriority();
        result = getpriority(PRIO_PROCESS, ThisThread());
    }).join();
    return result;
}

TEST(WorkerPriority, OneStepBelowTheThreadsOwnNeverBelowTheLowest) {
    // Raising one's nice value needs no privilege, so every start is at or above this one.
    const int own = getpriority(PRIO_PROCESS, ThisThread());
    EXPECT_EQ(NiceAfterLowering(own), std::min(own + 1, 19));
    if (own + 5 <= 18) {
        EXPECT_EQ(NiceAfterLowering(own + 5), own + 6);
    }
    EXPECT_EQ(NiceAfterLowering(19), 19);
}

}  // namespace
