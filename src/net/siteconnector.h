#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/fileio.h"

typedef void CURL;  // as libcurl declares it

namespace snap {

// Host and port of a proxy setting such as "proxy.example.test:8080" (a leading "http://" is
// allowed). Nothing when the text names no host or an unusable port; 1080 when it names none.
struct ProxyEndpoint {
    std::string host;
    uint16_t port = 1080;
};
[[nodiscard]] std::optional<ProxyEndpoint> ParseProxyEndpoint(std::string_view proxyServer);

// Opens the TCP connection to a site (or to the proxy in front of it) when the transfer
// connects, so that an unreachable site is known before any request is made, and hands the
// open socket to libcurl for the next request; libcurl then keeps that connection alive for
// the requests that follow. A socket that is never handed over is closed with the object.
//
// Threads: owned by one transfer object and used on its worker's thread; the interrupt flag
// given to Open may be set from any thread.
class CSiteConnector {
public:
    CSiteConnector() = default;
    ~CSiteConnector();
    CSiteConnector(const CSiteConnector&) = delete;
    CSiteConnector& operator=(const CSiteConnector&) = delete;

    // Connects to host and port within timeoutMs. False with a reason on failure (no route,
    // refused, timed out, interrupted).
    [[nodiscard]] bool Open(const std::string& host, uint16_t port, long timeoutMs,
                            const std::atomic<bool>& interrupt, std::string& reason);
    // Closes a connection that was not handed over.
    void Close();
    // True while an open connection waits for the next request.
    [[nodiscard]] bool holding() const { return socket_.valid(); }

    // Makes libcurl ask this object for the socket of every new connection of easy: the held
    // one while there is one, else a fresh socket that libcurl connects itself.
    void Attach(CURL* easy);

private:
    friend struct SiteConnectorCallbacks;

    CUniqueFd socket_;     // connected, waiting for the next request
    int handedOver_ = -1;  // just given to libcurl, which must not connect it again
};

}  // namespace snap
