/*
 * Threads share left_ under lock_: TryTake and Take subtract from it, and Give adds back and wakes
 * the waiters on given_. Take wakes at least every poll to ask stopRequested, even when no Give
 * arrives.
 */
#include "common/bytebudget.h"

#include <algorithm>

namespace snap {

bool CByteBudget::TryTake(size_t bytes) {
    std::lock_guard hold(lock_);
    if (bytes > left_) return false;
    left_ -= bytes;
    return true;
}

size_t CByteBudget::Take(size_t bytes, const std::function<bool()>& stopRequested,
                         std::chrono::milliseconds poll) {
    // Clamping to total_ makes an oversized request wait for the whole budget, since left_ never
    // exceeds total_.
    const size_t wanted = std::min(bytes, total_);
    std::unique_lock hold(lock_);
    while (wanted > left_) {
        if (stopRequested && stopRequested()) return 0;
        given_.wait_for(hold, poll);
    }
    if (stopRequested && stopRequested()) return 0;
    left_ -= wanted;
    return wanted;
}

void CByteBudget::Give(size_t bytes) {
    {
        std::lock_guard hold(lock_);
        left_ = std::min(total_, left_ + bytes);
    }
    given_.notify_all();
}

}  // namespace snap
