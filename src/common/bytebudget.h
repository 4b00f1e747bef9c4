#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace snap {

// A number of bytes that threads share: each takes what it is about to hold and gives it back
// when it lets go, so that together they never hold more than the total. The crawl's workers
// hold the pictures they make thumbnails of within one budget.
//
// Threads: any.
class CByteBudget {
public:
    explicit CByteBudget(size_t total) : total_(total), left_(total) {}
    CByteBudget(const CByteBudget&) = delete;
    CByteBudget& operator=(const CByteBudget&) = delete;

    // Takes bytes when that many are left now; false (nothing taken) otherwise.
    [[nodiscard]] bool TryTake(size_t bytes);
    // Waits until bytes (more than 0) are left and takes them; a request beyond the total waits for
    // the whole budget and takes it. Returns what was taken, or 0 when stopRequested answered true
    // at one of its looks (one at least every poll).
    [[nodiscard]] size_t Take(size_t bytes, const std::function<bool()>& stopRequested,
                              std::chrono::milliseconds poll = std::chrono::milliseconds(50));
    // Gives back what TryTake or Take took.
    void Give(size_t bytes);

private:
    const size_t total_;
    size_t left_;
    std::mutex lock_;
    std::condition_variable given_;
};

}  // namespace snap
