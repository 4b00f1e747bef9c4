// The connection and request steps of the transfer object: opening the libcurl handle,
// connecting to a site, sending a request and checking its status. The body steps are in
// xinternetbody.cpp.
#include "net/xinternet.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "net/cookieshare.h"
#include "net/curlglobal.h"
#include "net/neterrors.h"
#include "net/siteaccount.h"

namespace snap {

namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Bytes a request line may not carry literally: the path is escaped by the URL record, the
// query is kept as written, so its blanks, controls and non-ASCII bytes are escaped here.
std::string EscapeForRequest(std::string_view object) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(object.size());
    for (const char c : object) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// The first byte of a "Content-Range: bytes FIRST-LAST/LENGTH" header line, else -1.
int64_t ContentRangeStart(std::string_view line) {
    constexpr std::string_view kName = "content-range:";
    if (line.size() <= kName.size()) return -1;
    for (size_t i = 0; i < kName.size(); ++i) {
        const char c = line[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kName[i]) return -1;
    }
    std::string_view value = Trim(line.substr(kName.size()));
    if (value.substr(0, 6) != "bytes ") return -1;
    value.remove_prefix(6);
    const size_t dash = value.find('-');
    if (dash == 0 || dash == std::string_view::npos) return -1;
    for (const char c : value.substr(0, dash)) {
        if (c < '0' || c > '9') return -1;
    }
    return ParseContentLength(value.substr(0, dash));
}

}  // namespace

// The libcurl callbacks. None lets an exception out: a throw ends the transfer as an error.
struct XInternetCallbacks {
    static size_t Header(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<CXInternet*>(self);
        const size_t length = size * count;
        try {
            return transfer->OnHeaderLine(std::string_view(data, length)) ? length : 0;
        } catch (...) {
            transfer->request_.callbackFailed = true;
            return 0;
        }
    }

    static size_t Body(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<CXInternet*>(self);
        const size_t length = size * count;
        try {
            return transfer->OnBody(reinterpret_cast<const uint8_t*>(data), length) ? length : 0;
        } catch (...) {
            transfer->request_.callbackFailed = true;
            return 0;
        }
    }

    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
        return static_cast<CXInternet*>(self)->OnProgress(uploaded) ? 0 : 1;
    }
};

CXInternet::CXInternet() : buffer_(new uint8_t[kBufferSize]()) {}

void CXInternet::Configure(TransferOptions options) {
    ReleasePictureBytes();  // what it holds was taken from the old options' budget
    options_ = std::move(options);
    intake_.Configure(options_.profileLimits, options_.claims);
}

void CXInternet::Explain(const std::string& text) const {
    // A failure caused by Interrupt is expected by whoever interrupted: nothing to explain.
    if (options_.diagnostics && !interrupted_) options_.diagnostics(text);
}

CXInternet::~CXInternet() {
    DropPictureMemory();
    CloseHandles();
}

void CXInternet::CloseHandles() {
    connector_.Close();
    connectionOpen_ = false;
    siteKey_.clear();
    if (easy_) curl_easy_cleanup(easy_);
    easy_ = nullptr;
    if (headerList_) curl_slist_free_all(headerList_);
    headerList_ = nullptr;
}

NetError CXInternet::OpenInternet(std::string_view saveRoot) {
    CloseHandles();
    interrupted_.store(false);
    intake_.SetPictureFolder(saveRoot);
    if (!EnsureCurlReady()) return kErrNoSession;
    easy_ = curl_easy_init();
    if (!easy_) return kErrNoSession;

    // What stays the same for every request of the crawl.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_PATH_AS_IS, 1L);   // the URL record already canonicalised it
    curl_easy_setopt(easy_, CURLOPT_MAXCONNECTS, 1L);  // one connection per worker at a time
    curl_easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &XInternetCallbacks::Header);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &XInternetCallbacks::Body);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &XInternetCallbacks::Progress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    connector_.Attach(easy_);
    if (options_.cookies && options_.cookies->handle()) {
        curl_easy_setopt(easy_, CURLOPT_SHARE, options_.cookies->handle());
        curl_easy_setopt(easy_, CURLOPT_COOKIEFILE, "");  // the in-memory cookie engine
    }
    return kNetOk;
}

NetError CXInternet::Connect(std::string& url, std::string_view referrer) {
    if (url.empty()) return kNetOk;
    progressUrl_ = WithoutAccount(url).substr(0, kMaxProgressUrl);
    Report(kProgressAnalyseUrl);
    const std::string trimmed(Trim(url));

    if (const NetError code = urlRecord_.Parse(trimmed); code != kNetOk) return code;
    url = urlRecord_.url;
    const SchemeKind scheme = urlRecord_.serviceType;
    if (scheme != SchemeKind::Http && scheme != SchemeKind::Https) return kErrUrlUnsplittable;
    std::string key = SiteKey(urlRecord_);
    if (urlRecord_.userName.empty() && key == options_.accountSite) {
        urlRecord_.userName = options_.siteUser;
        urlRecord_.password = options_.sitePassword;
    }
    progressUrl_ = WithoutAccount(url).substr(0, kMaxProgressUrl);
    Report(kProgressConnect);

    if (connectionOpen_ && key == siteKey_) return kNetOk;  // the referrer stays as it was

    siteKey_ = std::move(key);
    urlRecord_.referrer = referrer;
    connector_.Close();
    connectionOpen_ = false;
    if (!easy_) return kErrNoConnection;

    // Through a proxy the connection goes to the proxy; the site is reached with the request.
    std::string host = urlRecord_.host;
    uint16_t port = urlRecord_.port;
    if (options_.accessType == TransferOptions::kProxyAccess) {
        const auto proxy = ParseProxyEndpoint(options_.proxyServer);
        if (!proxy) {
            lastReason_ =
                "the proxy setting \"" + options_.proxyServer + "\" names no host and port";
            Explain(lastReason_);
            return kErrNoConnection;
        }
        host = proxy->host;
        port = proxy->port;
    }
    const int tries = std::max(options_.retries, 1);
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (attempt > 0) {
            for (long waited = 0; waited < kConnectBackoffMs && !interrupted_.load();
                 waited += 50) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        if (interrupted_.load()) break;
        std::string reason;
        if (connector_.Open(host, port, TimeLimitMs(), interrupted_, reason)) {
            connectionOpen_ = true;
            lastReason_.clear();
            return kNetOk;
        }
        lastReason_ = reason;
    }
    Explain("cannot connect to " + siteKey_ + ": " + lastReason_);
    return kErrNoConnection;
}

std::string CXInternet::RequestUrl() const {
    std::string url = urlRecord_.serviceType == SchemeKind::Https ? "https://" : "http://";
    url += urlRecord_.host + ":" + std::to_string(urlRecord_.port);
    // The fragment is never sent.
    std::string_view object = urlRecord_.object;
    object = object.substr(0, object.find('#'));
    if (object.empty() || object.front() != '/') url += '/';
    url += EscapeForRequest(object);
    return url;
}

void CXInternet::ApplyRequestOptions(std::string_view formData, int64_t rangeFrom) {
    CURL* easy = easy_;
    const std::string url = RequestUrl();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, options_.agent.c_str());
    // An account written into the referring page's address is never passed on.
    const std::string referrer = WithoutAccount(urlRecord_.referrer);
    curl_easy_setopt(easy, CURLOPT_REFERER, referrer.empty() ? nullptr : referrer.c_str());

    // The request's extra headers: exactly "Accept: */*", the form's type for a POST, and
    // none of the ones libcurl would add by itself.
    if (headerList_) curl_slist_free_all(headerList_);
    headerList_ = curl_slist_append(nullptr, "Accept: */*");
    if (!formData.empty()) {
        headerList_ =
            curl_slist_append(headerList_, "Content-Type: application/x-www-form-urlencoded");
    }
    headerList_ = curl_slist_append(headerList_, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList_);
    if (formData.empty()) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(formData.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, std::string(formData).c_str());
    }
    const std::string range = rangeFrom > 0 ? std::to_string(rangeFrom) + "-" : std::string();
    curl_easy_setopt(easy, CURLOPT_RANGE, range.empty() ? nullptr : range.c_str());

    // The site account (the URL's own, or the task's), offered when the site asks for one.
    const bool siteAccount = !urlRecord_.userName.empty();
    curl_easy_setopt(easy, CURLOPT_USERNAME, siteAccount ? urlRecord_.userName.c_str() : nullptr);
    curl_easy_setopt(easy, CURLOPT_PASSWORD, siteAccount ? urlRecord_.password.c_str() : nullptr);
    curl_easy_setopt(easy, CURLOPT_HTTPAUTH, siteAccount ? CURLAUTH_ANY : CURLAUTH_BASIC);

    // An empty proxy text also keeps the proxy of the environment out.
    const bool proxy = options_.accessType == TransferOptions::kProxyAccess;
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy ? options_.proxyServer.c_str() : "");
    const bool proxyAccount = proxy && !options_.proxyUser.empty();
    curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME,
                     proxyAccount ? options_.proxyUser.c_str() : nullptr);
    curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD,
                     proxyAccount ? options_.proxyPassword.c_str() : nullptr);
    curl_easy_setopt(easy, CURLOPT_PROXYAUTH, proxyAccount ? CURLAUTH_ANY : CURLAUTH_BASIC);

    // Certificates are checked unless the lenient setting is on.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, options_.insecureTls ? 0L : 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, options_.insecureTls ? 0L : 2L);
    curl_easy_setopt(easy, CURLOPT_PROXY_SSL_VERIFYPEER, options_.insecureTls ? 0L : 1L);
    curl_easy_setopt(easy, CURLOPT_PROXY_SSL_VERIFYHOST, options_.insecureTls ? 0L : 2L);
    curl_easy_setopt(easy, CURLOPT_CAINFO,
                     options_.caFile.empty() ? nullptr : options_.caFile.c_str());

    const long timeout = options_.timeoutMs > 0 ? options_.timeoutMs : 1;
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    // Silence is caught by OnProgress after the time-out; a trickle by libcurl's speed check,
    // given two seconds more so that silence is always reported as such.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, (timeout + 999) / 1000 + 2);
    // The connection opened by Connect is used for the first request after it.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, connector_.holding() ? 1L : 0L);
}

bool CXInternet::SendRequest(const Request& prepared, std::string_view formData,
                             int64_t rangeFrom) {
    lastStatus_ = 0;
    lastReason_.clear();
    request_ = prepared;
    if (!connectionOpen_ || !easy_) return false;
    ApplyRequestOptions(formData, rangeFrom);

    const int tries = std::max(options_.retries, 1);
    CURLcode code = CURLE_OK;
    for (int attempt = 0; attempt < tries; ++attempt) {
        request_ = prepared;
        request_.lastActivity = std::chrono::steady_clock::now();
        errorText_[0] = 0;
        code = curl_easy_perform(easy_);
        // Sent again only while nothing at all came back.
        if (request_.headersComplete || interrupted_.load() || request_.callbackFailed) break;
    }
    connector_.Close();  // a connection that libcurl did not take is of no further use
    if (!request_.headersComplete) {
        lastReason_ = ReasonOf(code);
        if (request_.headerFlood) {
            lastReason_ =
                "response headers longer than " + std::to_string(kMaxHeaderBytes) + " bytes";
        } else if (code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE) {
            lastReason_ = "TLS certificate not accepted: " + lastReason_;
        }
        Explain("request to " + RequestUrl() + " failed: " + lastReason_);
        return false;
    }
    if (!request_.started) StartResponse();  // a response without a body
    if (code != CURLE_OK && !request_.stopped && !request_.failedStatus) {
        // The body broke off: a reset, a stall, an interruption or a failure inside a
        // callback. What arrived so far is kept.
        lastReason_ = ReasonOf(code);
        lastError_ = kErrReadData;
        if (request_.callbackFailed) request_.result = -1;
    }
    return !request_.failedStatus;
}

std::string CXInternet::ReasonOf(int code) const {
    if (request_.late) return "the time allowed for it ran out";
    if (request_.stalled)
        return "nothing arrived for " + std::to_string(options_.timeoutMs) + " ms";
    if (interrupted_.load()) return "interrupted";
    if (errorText_[0]) return errorText_;
    return curl_easy_strerror(static_cast<CURLcode>(code));
}

bool CXInternet::CheckStatus(int status) {
    lastStatus_ = status >= 100 && status <= 999 ? status : 400;
    if (lastStatus_ == 206) {
        responseInfo_.acceptsRanges = true;
        return true;
    }
    if (lastStatus_ >= 400 && lastStatus_ <= 449) {
        if (lastStatus_ == 401 || lastStatus_ == 403 || lastStatus_ == 407) {
            lastError_ = kErrAccessDenied;
        } else if (lastStatus_ == 404) {
            lastError_ = kErrNotFound;
        } else {
            lastError_ = kErrNoConnection;
        }
        return false;
    }
    if (lastStatus_ >= 500) {
        lastError_ = kErrServer;
        return false;
    }
    return true;
}

void CXInternet::StartResponse() {
    Request& r = request_;
    r.started = true;
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    if (!CheckStatus(static_cast<int>(status))) {
        r.failedStatus = true;
        return;
    }
    switch (r.sink) {
        case Sink::Download:
            StartDownloadBody();
            break;
        case Sink::Resume:
            StartResumeBody();
            break;
        case Sink::Memory:
            expectedBytes_ = r.headers.contentLength;
            receivedBytes_ = 0;
            Report(kProgressStartDownload);
            break;
    }
}

bool CXInternet::OnProgress(int64_t uploaded) {
    Request& r = request_;
    if (interrupted_.load()) return false;
    const auto now = std::chrono::steady_clock::now();
    if (uploaded != r.uploaded) {
        r.uploaded = uploaded;
        r.lastActivity = now;
    }
    if (now - r.lastActivity > std::chrono::milliseconds(std::max(options_.timeoutMs, 1L))) {
        r.stalled = true;
        return false;
    }
    if (deadline_ != std::chrono::steady_clock::time_point{} && now >= deadline_) {
        r.late = true;
        return false;
    }
    return true;
}

long CXInternet::TimeLimitMs() const {
    const long limit = std::max(options_.timeoutMs, 1L);
    if (deadline_ == std::chrono::steady_clock::time_point{}) return limit;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline_ - std::chrono::steady_clock::now());
    return std::clamp(static_cast<long>(left.count()), 1L, limit);
}

bool CXInternet::OnHeaderLine(std::string_view line) {
    Request& r = request_;
    r.lastActivity = std::chrono::steady_clock::now();
    r.headerBytes += line.size();
    if (r.headerBytes > kMaxHeaderBytes) {
        r.headerFlood = true;
        return false;
    }
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {  // a new response begins
        r.headers.Clear();
        r.headersComplete = false;
        r.contentRangeStart = -1;
        return true;
    }
    if (line == "\r\n" || line == "\n") {
        long status = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 200 || status == 0) r.headersComplete = true;  // 1xx answers are interim
        return true;
    }
    r.headers.ReadHeaderLine(line);
    if (const int64_t first = ContentRangeStart(line); first >= 0) r.contentRangeStart = first;
    return true;
}

bool CXInternet::OnBody(const uint8_t* data, size_t size) {
    Request& r = request_;
    r.lastActivity = std::chrono::steady_clock::now();
    if (interrupted_.load()) return false;
    if (!r.started) StartResponse();
    if (r.failedStatus) {
        // Read a short error body to the end so the connection can be kept; give up on more.
        r.drained += static_cast<int64_t>(size);
        return r.drained <= kMaxDrainBytes;
    }
    if (r.stopped) return false;
    switch (r.sink) {
        case Sink::Download:
            return TakeDownloadPiece(data, size);
        case Sink::Resume:
            return TakeResumePiece(data, size);
        case Sink::Memory:
            return TakeMemoryPiece(data, size);
    }
    return false;
}

void CXInternet::FailedRequest(NetError code) {
    // A failure status has set its own code; only a request without any answer takes code.
    if (lastStatus_ == 0) lastError_ = code;
}

void CXInternet::CountBytes(size_t count) {
    receivedBytes_ += static_cast<int64_t>(count);
    if (options_.byteCounter) options_.byteCounter->fetch_add(static_cast<int32_t>(count));
}

void CXInternet::Report(int kind) {
    if (!options_.progressControl) return;
    std::optional<int> position = 0;
    if (kind == kProgressDownloading) {
        position.reset();
        if (expectedBytes_ != 0) {
            const double percent =
                static_cast<double>(receivedBytes_) * 100.0 / static_cast<double>(expectedBytes_);
            position = static_cast<int>(std::clamp(percent, -2147483648.0, 2147483647.0));
        }
    }
    // A display that fails is no failure of the transfer.
    try {
        options_.progressControl->ShowProgress(ProgressText(kind, progressUrl_), position);
    } catch (...) {
    }
}

}  // namespace snap
