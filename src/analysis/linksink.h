#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "records/linkitem.h"

namespace snap {

// Where the extractors hand the links they find: the crawl's link store, or a collector in
// tests and tools. Called on the extracting thread.
class CLinkSink {
public:
    virtual ~CLinkSink() = default;
    // 1 when the link was taken (queued, or held until its pass ends), else 0.
    virtual int AddLink(const LinkItem& link) = 0;
    // One pass over the page has handed over all its links: a sink that holds links back
    // hands them on now.
    virtual void PassEnded() {}
};

// Fetches an external script for the page extractor: the worker's transfer in a crawl.
class CScriptFetcher {
public:
    virtual ~CScriptFetcher() = default;
    // How long the fetches of one page's external scripts may take together.
    [[nodiscard]] virtual std::chrono::milliseconds PageBudget() const = 0;
    // The script's text (possibly empty), or nothing when the site could not be reached or the
    // fetch was not done by the deadline.
    [[nodiscard]] virtual std::optional<std::string> FetchScript(
        const std::string& url, const std::string& referrer,
        std::chrono::steady_clock::time_point deadline) = 0;
};

}  // namespace snap
