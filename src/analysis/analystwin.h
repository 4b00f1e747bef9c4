#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "analysis/htmlparser.h"
#include "analysis/linksink.h"
#include "analysis/pagepass.h"
#include "analysis/scriptparser.h"

namespace snap {

// The per-worker page analysis: the HTML pass, then the script pass when the task allows
// scripts and the HTML pass produced a script document, then, when the task reads today's pages,
// the page pass. Owned by one crawl worker: Analyse and
// the destructor run on that worker's thread (the script engine lives there); Interrupt may
// be called from any thread.
class CAnalystWin {
public:
    // transfer fetches the markup pass's scripts, pageFetcher what the page pass loads (either
    // may be null: nothing is fetched then).
    CAnalystWin(CLinkSink& links, CScriptFetcher* transfer, CPageResources* pageFetcher = nullptr);
    ~CAnalystWin();
    CAnalystWin(const CAnalystWin&) = delete;
    CAnalystWin& operator=(const CAnalystWin&) = delete;

    // 1 when the HTML pass succeeded and no script pass was needed or it ran; 0 otherwise (the
    // page pass does not change the answer). Only the first CHtmlParser::kMaxPage bytes are
    // analysed.
    int Analyse(const char* bytes, size_t count, const std::string& url,
                const std::string& description, int32_t taskId, int32_t level, bool scripts,
                bool todaysPages = false);
    // Any thread: a script pass that is running, or that starts later on this object, ends at
    // once (links already queued stay queued). Used by the crawl's stop request. Sticky.
    void Interrupt();

private:
    // Hands the markup and script passes' links on and keeps their SiteFileKey for the page pass.
    class CPageKeys : public CLinkSink {
    public:
        explicit CPageKeys(CLinkSink& next) : next_(next) {}
        int AddLink(const LinkItem& link) override;
        void PassEnded() override { next_.PassEnded(); }
        std::unordered_set<std::string> keys;

    private:
        CLinkSink& next_;
    };
    CPageKeys earlierLinks_;

public:
    CHtmlParser htmlParser;
    CScriptParser scriptParser;
    CPagePass pagePass;
};

}  // namespace snap
