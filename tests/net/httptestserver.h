#pragma once

// A cpp-httplib server on 127.0.0.1 with an ephemeral port, running on its own thread for one
// test, that records every request it receives and the connections they came on.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace snap::test {

// One request as the server saw it.
struct SeenRequest {
    std::string method;
    std::string target;        // path and query as sent
    httplib::Headers headers;  // the body is not kept: handlers see it
    int remotePort = 0;

    [[nodiscard]] bool Has(const std::string& name) const { return headers.count(name) > 0; }
    [[nodiscard]] std::string Header(const std::string& name) const;
};

class CHttpTestServer {
public:
    // A plain HTTP server.
    CHttpTestServer();
    // An HTTPS server with this certificate and key (both stay owned by the caller).
    CHttpTestServer(X509* certificate, EVP_PKEY* key);
    ~CHttpTestServer();
    CHttpTestServer(const CHttpTestServer&) = delete;
    CHttpTestServer& operator=(const CHttpTestServer&) = delete;

    // Register handlers before Start.
    [[nodiscard]] httplib::Server& server() { return *server_; }
    // Binds to 127.0.0.1 on a free port and starts serving. False when it cannot bind.
    [[nodiscard]] bool Start();

    [[nodiscard]] uint16_t port() const { return port_; }
    // "http://127.0.0.1:PORT" + path (or https).
    [[nodiscard]] std::string Url(const std::string& path) const;
    [[nodiscard]] std::vector<SeenRequest> requests() const;
    // How many different connections the requests came on.
    [[nodiscard]] size_t connections() const;
    // Set when the server is being stopped, so that slow handlers give up.
    [[nodiscard]] const std::atomic<bool>& stopping() const { return stopping_; }
    // Sleeps for ms, or less when the server stops.
    void Pause(int ms) const;

private:
    void Record();

    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex lock_;
    std::vector<SeenRequest> requests_;
};

}  // namespace snap::test
