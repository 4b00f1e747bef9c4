#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "analysis/pagebrowser.h"

namespace snap {

class CXInternet;

// Loads what the page pass asks for (scripts and the answers to a page's requests) with the
// crawl worker's transfer. The fetches of one page share one budget, the transfer's time-out,
// so that a site that stalls them holds the worker that long at most. Used on the worker's
// thread.
class CPageFetcher : public CPageResources {
public:
    explicit CPageFetcher(CXInternet& transfer) : transfer_(transfer) {}

    // A new page: its fetches get a fresh budget, which starts at the first of them.
    void BeginPage() { deadline_.reset(); }

    [[nodiscard]] std::optional<std::string> Fetch(const std::string& url,
                                                   const std::string& referrer,
                                                   const std::string& postData,
                                                   size_t maxBytes) override;

private:
    CXInternet& transfer_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
};

}  // namespace snap
