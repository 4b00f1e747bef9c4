#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/pagelinks.h"

namespace snap {

class CScriptSession;

// Where the page browser gets what a page loads: its external scripts and the answers to the
// requests its scripts make. The crawl worker's transfer in a crawl; files or a test server in
// tests. Called on the browser's thread.
class CPageResources {
public:
    virtual ~CPageResources() = default;
    // The body of url, at most maxBytes of it (GET, or POST when postData is not empty);
    // nothing when the fetch failed or the address could not be reached.
    [[nodiscard]] virtual std::optional<std::string> Fetch(const std::string& url,
                                                           const std::string& referrer,
                                                           const std::string& postData,
                                                           size_t maxBytes) = 0;
};

// What one run of a page found.
struct PageRun {
    // Every address a script gave an element's src/href/srcset/background, a new Image, the
    // location or window.open, and the link-bearing elements of the document after the run.
    std::vector<PageLink> links;
    // The external scripts that were loaded and the answers to the scripts' requests, as
    // (address, text), so that their picture strings can be read.
    std::vector<std::pair<std::string, std::string>> scripts;
    std::vector<std::pair<std::string, std::string>> answers;
    // The time budget ran out or a limit stopped the run; what was found so far is kept.
    bool cutShort = false;
};

// Runs today's pages as they are: the whole page in a document model that modern scripts and
// libraries work in, its external scripts loaded in document order, DOMContentLoaded and load
// fired, timers run in time order and promise jobs drained within a budget, then the click
// handlers of link-bearing elements invoked once each. Same-site requests of the scripts
// (XMLHttpRequest, fetch) are answered through the resources; others fail as a network error.
// Owned by one crawl worker: Run and the destructor run on that worker's thread (the engine is
// made there on the first run and reused); Interrupt may be called from any thread.
class CPageBrowser {
public:
    // Script requests answered per page, and the bytes kept of each answer.
    static constexpr int kMaxRequests = 8;
    static constexpr size_t kMaxAnswerBytes = size_t{2} << 20;

    explicit CPageBrowser(CPageResources* resources);
    ~CPageBrowser();
    CPageBrowser(const CPageBrowser&) = delete;
    CPageBrowser& operator=(const CPageBrowser&) = delete;

    // Runs the page and fills run. False when the browser was interrupted (Interrupt) or the
    // page could not be loaded at all.
    bool Run(std::string_view page, const std::string& pageUrl, PageRun& run);
    // Any thread: ends a running page at once and refuses every later one. Sticky.
    void Interrupt();

private:
    CPageResources* resources_;
    std::unique_ptr<CScriptSession> session_;
};

}  // namespace snap
