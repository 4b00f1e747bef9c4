/*
 * Opens a TCP connection ahead of the first request with a connect-only libcurl handle and keeps a
 * duplicate of its socket. That socket is later given to the real transfer handle through
 * libcurl's open-socket and socket-option callbacks. The order is Open, then Attach on the
 * transfer's handle, then that handle's perform. OpenSocket hands the held descriptor over once
 * and records it in handedOver_; SocketOptions, seeing that descriptor, tells libcurl it is
 * already connected. ParseProxyEndpoint separately splits a proxy setting into host and port.
 */
#include "net/siteconnector.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "net/curlglobal.h"

namespace snap {

struct SiteConnectorCallbacks {
    static curl_socket_t OpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
        auto* connector = static_cast<CSiteConnector*>(self);
        // The held socket is released, not duplicated: from here libcurl owns and closes it, and
        // holding() turns false, so any later connection gets a fresh socket.
        if (connector->socket_.valid()) {
            const int fd = connector->socket_.release();
            connector->handedOver_ = fd;
            return fd;
        }
        // Clearing the mark means a stale number from an earlier hand-over cannot make
        // SocketOptions skip the connect of this fresh socket.
        connector->handedOver_ = -1;
        const int fd =
            ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        // libcurl expects CURL_SOCKET_BAD, not a negative value, when no socket could be made.
        return fd < 0 ? CURL_SOCKET_BAD : fd;
    }

    static int SocketOptions(void* self, curl_socket_t fd, curlsocktype) {
        auto* connector = static_cast<CSiteConnector*>(self);
        // CURL_SOCKOPT_ALREADY_CONNECTED makes libcurl skip its own connect on this descriptor;
        // the mark is cleared so it matches only once.
        if (fd == connector->handedOver_) {
            connector->handedOver_ = -1;
            return CURL_SOCKOPT_ALREADY_CONNECTED;
        }
        return CURL_SOCKOPT_OK;
    }

    // A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, so setting the flag
    // from another thread breaks off a connect at libcurl's next progress call.
    static int Progress(void* interrupt, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<const std::atomic<bool>*>(interrupt)->load() ? 1 : 0;
    }
};

std::optional<ProxyEndpoint> ParseProxyEndpoint(std::string_view text) {
    if (const size_t scheme = text.find("://"); scheme != std::string_view::npos) {
        text.remove_prefix(scheme + 3);
    }
    while (!text.empty() && text.back() == '/') text.remove_suffix(1);
    ProxyEndpoint endpoint;
    std::string_view host = text;
    std::string_view port;
    if (!text.empty() && text.front() == '[') {  // an IPv6 literal keeps its brackets
        const size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = text.substr(0, close + 1);
        std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
        }
    } else if (const size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        // The last colon separates the port: "proxy.test:3128" gives "proxy.test" and "3128"; with
        // no colon the whole text is the host and the port stays 1080.
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    // ":8080" and "[]"-less empty text name no host and give nothing.
    if (host.empty()) return std::nullopt;
    for (const char c : host) {
        if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '@') return std::nullopt;
    }
    endpoint.host = host;
    if (!port.empty()) {
        // The check after each digit stops long digit strings before they can wrap: "8080" runs 8,
        // 80, 808, 8080, while "70000" fails at its last digit. "0" and "00" are refused below.
        unsigned value = 0;
        for (const char c : port) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c - '0');
            if (value > 65535) return std::nullopt;
        }
        if (value == 0) return std::nullopt;
        endpoint.port = static_cast<uint16_t>(value);
    }
    return endpoint;
}

CSiteConnector::~CSiteConnector() {
    Close();
}

// A descriptor already handed over was released from socket_, so this closes only one libcurl
// never received.
void CSiteConnector::Close() {
    socket_.reset();
    handedOver_ = -1;
}

bool CSiteConnector::Open(const std::string& host, uint16_t port, long timeoutMs,
                          const std::atomic<bool>& interrupt, std::string& reason) {
    // Any connection from an earlier Open is dropped first, so a failing Open always leaves
    // holding() false.
    Close();
    if (!EnsureCurlReady()) {
        reason = "the transfer library could not be initialised";
        return false;
    }
    // libcurl makes the connection (its resolver, its time-out, both address families) and
    // stops there; the connected socket is then duplicated so that it outlives the probe.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> probe(curl_easy_init(), &curl_easy_cleanup);
    if (!probe) {
        reason = "out of memory";
        return false;
    }
    CURL* easy = probe.get();
    // The URL only carries host and port to libcurl's resolver; with CONNECT_ONLY no request is
    // sent.
    const std::string url = "http://" + host + ":" + std::to_string(port) + "/";
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");  // never the proxy of the environment
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A time-out of zero or less becomes 1 ms, because 0 would mean libcurl's own default.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    // The transfer-info callback runs only while NOPROGRESS is off; it is what lets interrupt stop
    // the connect.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &SiteConnectorCallbacks::Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &interrupt);
    const CURLcode code = curl_easy_perform(easy);
    if (code != CURLE_OK) {
        // libcurl's detailed message when it wrote one, else the generic text for the code.
        reason = error[0] ? error : curl_easy_strerror(code);
        return false;
    }
    curl_socket_t active = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(easy, CURLINFO_ACTIVESOCKET, &active) != CURLE_OK ||
        active == CURL_SOCKET_BAD) {
        reason = "the connection closed at once";
        return false;
    }
    // The duplicate is made close-on-exec and takes the lowest free number at or above 0.
    socket_.reset(::fcntl(active, F_DUPFD_CLOEXEC, 0));
    if (!socket_.valid()) {
        reason = "out of file descriptors";
        return false;
    }
    return true;
}

// Only registers the callbacks, with this as their data. The object must therefore outlive every
// connection the handle opens. The held socket is looked up when libcurl connects, not here.
void CSiteConnector::Attach(CURL* easy) {
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &SiteConnectorCallbacks::OpenSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &SiteConnectorCallbacks::SocketOptions);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, this);
}

}  // namespace snap
