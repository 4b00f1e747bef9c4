#pragma once

// A TCP server on 127.0.0.1 with an ephemeral port that hands each accepted connection to a
// test's function, for answers no HTTP library would give: endless headers, endless or
// trickling bodies, silence. Every connection has its own thread; all end when the server
// is destroyed (the stopping flag is set and the sockets are shut down). A connection is
// shut down when its handler returns.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace snap::test {

class CRawTestServer {
public:
    using Handler = std::function<void(int fd, const std::atomic<bool>& stopping)>;

    explicit CRawTestServer(Handler handler);
    ~CRawTestServer();
    CRawTestServer(const CRawTestServer&) = delete;
    CRawTestServer& operator=(const CRawTestServer&) = delete;

    [[nodiscard]] bool ok() const { return listener_ >= 0; }
    [[nodiscard]] uint16_t port() const { return port_; }
    [[nodiscard]] std::string Url(const std::string& path) const;
    // Connections accepted so far.
    [[nodiscard]] int accepted() const { return accepted_.load(); }

private:
    void AcceptLoop();

    Handler handler_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::thread acceptor_;
    std::mutex lock_;
    std::vector<std::thread> workers_;
    std::vector<int> sockets_;
};

// Reads one request head (up to the blank line) within a few seconds; empty when the peer
// closed or sent nothing usable. Bytes past the head that arrived with it are dropped.
[[nodiscard]] std::string ReadRequestHead(int fd, const std::atomic<bool>& stopping);
// Sends all of text; false when the peer is gone.
bool SendText(int fd, std::string_view text);
// Sleeps for ms, or less when stopping is set.
void PauseUnlessStopping(int ms, const std::atomic<bool>& stopping);

}  // namespace snap::test
