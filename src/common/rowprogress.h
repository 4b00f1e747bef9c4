#pragma once

#include <atomic>
#include <cstdint>

namespace snap {

// Progress of a long run over the rows of a database (maintenance, search), and the way to
// cancel it. The run calls SetTotal once, then Poll and Step for each row; a front end shows
// the counts (a dialog, a terminal line) and calls Cancel.
//
// Threads: the run and its hooks are on one thread. Cancel may be called from any thread or
// from a signal handler (it only stores to a lock-free atomic); the counts may be read from
// any thread.
class CRowProgress {
public:
    virtual ~CRowProgress() = default;

    // The number of rows the run will step through; resets the counts.
    void SetTotal(int64_t total) {
        total_ = total;
        items_ = 0;
        accepted_ = 0;
        rejected_ = 0;
        Changed();
    }
    // One row done: accepted (kept, found) or rejected (removed, not found).
    void Step(bool accepted) {
        items_.fetch_add(1);
        (accepted ? accepted_ : rejected_).fetch_add(1);
        Changed();
    }
    // Called by the run before each row, just before it reads the cancel flag.
    virtual void Poll() {}

    void Cancel() { cancelled_.store(true); }
    [[nodiscard]] bool cancelled() const { return cancelled_.load(); }

    [[nodiscard]] int64_t total() const { return total_.load(); }
    [[nodiscard]] int64_t items() const { return items_.load(); }
    [[nodiscard]] int64_t accepted() const { return accepted_.load(); }
    [[nodiscard]] int64_t rejected() const { return rejected_.load(); }
    // items x 100 / total, 0 while the total is 0.
    [[nodiscard]] int percent() const {
        const int64_t total = total_.load();
        return total > 0 ? static_cast<int>(items_.load() * 100 / total) : 0;
    }

protected:
    // Called after SetTotal and every Step, on the run's thread.
    virtual void Changed() {}

private:
    std::atomic<int64_t> total_{0};
    std::atomic<int64_t> items_{0};
    std::atomic<int64_t> accepted_{0};
    std::atomic<int64_t> rejected_{0};
    std::atomic<bool> cancelled_{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};

}  // namespace snap
