#include "net/httptestserver.h"

namespace snap::test {

std::string SeenRequest::Header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

CHttpTestServer::CHttpTestServer() : server_(std::make_unique<httplib::Server>()) {
    Record();
}

CHttpTestServer::CHttpTestServer(X509* certificate, EVP_PKEY* key)
    : server_(std::make_unique<httplib::SSLServer>(certificate, key)), tls_(true) {
    Record();
}

CHttpTestServer::~CHttpTestServer() {
    stopping_.store(true);
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void CHttpTestServer::Record() {
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        SeenRequest seen;
        seen.method = request.method;
        seen.target = request.target;
        seen.headers = request.headers;
        seen.remotePort = request.remote_port;
        std::lock_guard<std::mutex> hold(lock_);
        requests_.push_back(std::move(seen));
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_->set_keep_alive_max_count(100);
}

bool CHttpTestServer::Start() {
    const int port = server_->bind_to_any_port("127.0.0.1");
    if (port <= 0) return false;
    port_ = static_cast<uint16_t>(port);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Stopping a server that has not begun to listen would not stop it: wait for that.
    for (int i = 0; i < 500 && !server_->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return server_->is_running();
}

std::string CHttpTestServer::Url(const std::string& path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<SeenRequest> CHttpTestServer::requests() const {
    std::lock_guard<std::mutex> hold(lock_);
    return requests_;
}

size_t CHttpTestServer::connections() const {
    std::lock_guard<std::mutex> hold(lock_);
    std::set<int> ports;
    for (const SeenRequest& seen : requests_) ports.insert(seen.remotePort);
    return ports.size();
}

void CHttpTestServer::Pause(int ms) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping_.load() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace snap::test
