#pragma once

#include <array>
#include <mutex>

typedef void CURLSH;  // as libcurl declares it

namespace snap {

// The cookie jar of one crawl: an in-memory cookie engine that every worker's transfer reads
// and writes, so a cookie set in answer to one worker's request goes with the next request of
// any worker. Made by whoever starts the crawl (none when cookies are off) and held by each
// transfer through a shared pointer, so it outlives every handle that uses it. libcurl calls
// the locks from the workers' threads.
class CCookieShare {
public:
    CCookieShare();
    ~CCookieShare();
    CCookieShare(const CCookieShare&) = delete;
    CCookieShare& operator=(const CCookieShare&) = delete;

    // The share handle, or null when libcurl could not make one (cookies then stay per worker).
    [[nodiscard]] CURLSH* handle() const { return share_; }

private:
    friend struct CookieShareLocks;
    std::mutex& LockFor(int data) { return locks_[static_cast<size_t>(data) % locks_.size()]; }

    CURLSH* share_ = nullptr;
    // One lock per kind of shared data libcurl names (cookies, host names, sessions, ...).
    std::array<std::mutex, 8> locks_;
};

}  // namespace snap
