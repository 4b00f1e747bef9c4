#include "crawl/pagefetcher.h"

#include "net/xinternet.h"

namespace snap {

std::optional<std::string> CPageFetcher::Fetch(const std::string& url, const std::string& referrer,
                                               const std::string& postData, size_t maxBytes) {
    const auto now = std::chrono::steady_clock::now();
    if (!deadline_) {
        const int timeoutMs = transfer_.options().timeoutMs;
        deadline_ = now + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 1);
    }
    if (now >= *deadline_ || maxBytes == 0) return std::nullopt;

    // The deadline is the page's alone: the worker's own transfers have none.
    struct DeadlineScope {
        CXInternet& transfer;
        ~DeadlineScope() { transfer.SetDeadline({}); }
    } scope{transfer_};
    transfer_.SetDeadline(*deadline_);
    std::string address = url;
    if (transfer_.Connect(address, referrer) != 0) return std::nullopt;
    std::string body(maxBytes, '\0');
    const int64_t count = transfer_.FetchAnswer(
        std::span(reinterpret_cast<uint8_t*>(body.data()), body.size()), postData);
    // An answer still arriving when the time ran out may be cut: it is not used.
    if (count < 0 || std::chrono::steady_clock::now() >= *deadline_) return std::nullopt;
    // A refusal answers the page's script as a failed request, not with an error page.
    if (transfer_.lastStatus() >= 400) return std::nullopt;
    body.resize(static_cast<size_t>(count));
    body.shrink_to_fit();
    return body;
}

}  // namespace snap
