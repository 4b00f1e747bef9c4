#include "net/rawtestserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace snap::test {

CRawTestServer::CRawTestServer(Handler handler) : handler_(std::move(handler)) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    listener_ = fd;
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

CRawTestServer::~CRawTestServer() {
    stopping_.store(true);
    if (acceptor_.joinable()) acceptor_.join();
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (const int fd : sockets_) ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& worker : workers_) worker.join();
    for (const int fd : sockets_) ::close(fd);
    if (listener_ >= 0) ::close(listener_);
}

std::string CRawTestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void CRawTestServer::AcceptLoop() {
    while (!stopping_.load()) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        accepted_.fetch_add(1);
        std::lock_guard<std::mutex> hold(lock_);
        sockets_.push_back(fd);
        workers_.emplace_back([this, fd] {
            handler_(fd, stopping_);
            ::shutdown(fd, SHUT_RDWR);  // the handler is done: the peer sees the end
        });
    }
}

std::string ReadRequestHead(int fd, const std::atomic<bool>& stopping) {
    std::string head;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stopping.load() && std::chrono::steady_clock::now() < until) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) continue;
        char piece[4096];
        const ssize_t n = ::recv(fd, piece, sizeof(piece), 0);
        if (n <= 0) return {};
        head.append(piece, static_cast<size_t>(n));
        if (const size_t end = head.find("\r\n\r\n"); end != std::string::npos) {
            head.resize(end + 4);
            return head;
        }
        if (head.size() > 65536) return {};
    }
    return {};
}

bool SendText(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void PauseUnlessStopping(int ms, const std::atomic<bool>& stopping) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping.load() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace snap::test
