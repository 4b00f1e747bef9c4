#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "analysis/linksink.h"
#include "analysis/pagebrowser.h"
#include "analysis/pagesources.h"

namespace snap {

class CHtmlParser;

// The page pass: reads what today's pages hold beyond the markup the markup pass knows
// (responsive and lazy pictures, picture addresses in the page's text, its scripts and the JSON
// its scripts load) and, when the task allows scripts, runs the page in the page browser.
// Every address goes to the link sink once per page, as the markup pass hands its links: the
// page as referrer, the page's task and the next level. The queue drops addresses it already
// holds, so what the other passes queued is not queued again. Owned by one crawl worker: Analyse
// and the destructor run on its thread; Interrupt may be called from any thread.
class CPagePass {
public:
    // The external scripts read for their text when the page's scripts are not run.
    static constexpr size_t kMaxScriptsRead = 32;

    // fetcher loads what the page needs (null: nothing is loaded); htmlParser is the same
    // worker's markup pass, whose kept scripts are reused. queuedBefore, when given, holds the
    // SiteFileKey of what the other passes queued from the page: such a file is not queued again
    // in another form of its address.
    CPagePass(CLinkSink& links, CPageResources* fetcher, const CHtmlParser& htmlParser,
              const std::unordered_set<std::string>* queuedBefore = nullptr);

    // Reads one page. description and title are the fallbacks for a link's text, as in the
    // markup pass. 1 when the pass ran, 0 when it was interrupted or failed; links queued
    // before stay queued.
    int Analyse(std::string_view page, const std::string& url, const std::string& description,
                const std::string& title, int32_t taskId, int32_t level, bool scripts);
    // Any thread: a running page ends at once and later ones read no scripts. Sticky.
    void Interrupt();

    // The requests the last page's scripts had answered.
    [[nodiscard]] int requests() const { return requests_; }

private:
    void ReadScriptTexts(std::string_view page, const std::string& url,
                         std::vector<PageLink>& found);
    void ReadNamedLists(std::string_view page, const std::string& url, const PageRun& run,
                        std::vector<PageLink>& found);
    void Queue(const std::vector<PageLink>& found, const std::string& url,
               const std::string& fallback, int32_t taskId, int32_t level);

    CLinkSink& links_;
    const std::unordered_set<std::string>* queuedBefore_;
    CPageSources sources_;
    CPageBrowser browser_;
    int requests_ = 0;
};

}  // namespace snap
