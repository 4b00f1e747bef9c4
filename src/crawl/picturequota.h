#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace snap {

// An exact limit on the pictures one crawl stores, shared by its workers. A worker claims a
// place before it hands a picture over for recording and gives the place back when the
// hand-over does not happen, so no more than the limit are ever recorded however many workers
// finish a picture at once. When the last place has been filled, reached is called once (on
// that worker's thread) so that the front end pauses the crawl. A limit of 0 is none.
class CPictureQuota {
public:
    CPictureQuota(int32_t limit, std::function<void()> reached)
        : limit_(limit), reached_(std::move(reached)) {}
    CPictureQuota(const CPictureQuota&) = delete;
    CPictureQuota& operator=(const CPictureQuota&) = delete;

    // Takes a place for a picture about to be recorded; false when every place is taken.
    [[nodiscard]] bool Claim();
    // Gives back a place whose picture was not recorded.
    void Release();
    // The picture of a claimed place was recorded.
    void Recorded();
    // The limit's last place was filled during this crawl: a worker takes no further link.
    // (A place that is only claimed may still be given back, so that alone ends no worker.)
    [[nodiscard]] bool reached() const { return limit_ > 0 && recorded_.load() >= limit_; }

private:
    const int32_t limit_;
    std::function<void()> reached_;
    std::atomic<int32_t> claimed_{0};
    std::atomic<int32_t> recorded_{0};
};

}  // namespace snap
