#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/linksink.h"
#include "analysis/pagetext.h"
#include "analysis/xparser.h"

namespace snap {

// One attribute of the tag being handled.
struct COptions {
    std::string name;  // lower case
    std::string value;
    size_t position = 0;  // where the attribute began in the page text
};

// The page link extractor: one forgiving pass over the raw bytes of a page that queues every
// link the markup names (anchors, areas, frames, buttons, images, backgrounds, embedded
// objects) and collects forms, select lists, scripts and event handlers into the script
// document. It recognises a tag only when its name is followed by a space, '>' or a line
// break, and quotes hide nothing from it. One per crawl worker, used on that worker's thread.
class CHtmlParser : public CXParser {
public:
    // Size of the ring of external scripts kept across pages.
    static constexpr size_t kScriptCacheSize = 32;
    // External scripts of one page that are taken; the rest are left out. As many as the ring
    // keeps, so that the next page of a site finds all of a page's scripts kept and fetches
    // none again; more would push each other out. Pages rarely name more than a dozen, and
    // the cap bounds the script text a page can gather from scripts already kept.
    static constexpr size_t kMaxExternalScripts = kScriptCacheSize;
    // Pages longer than this are cut by the caller.
    static constexpr size_t kMaxPage = 262143;

    CHtmlParser(CLinkSink& links, CScriptFetcher* transfer) : links_(links), transfer_(transfer) {}

    // Analyses one page: queues its links with the page as referrer, taskId and level + 1,
    // and leaves title and scriptDocument. Returns 1 when the pass completed, 0 when an error
    // interrupted it.
    int Analyse(std::string_view page, const std::string& url, const std::string& description,
                int32_t taskId, int32_t level, bool scripts);

    // The script rewriter: drops statements that would show dialogs or touch windows and turns
    // navigations into statements that write an anchor to the document.
    [[nodiscard]] static std::string Rewrite(std::string_view script);

    // The text kept for an external script fetched on this or an earlier page (empty for one
    // that could not be used), or null when none is kept for url.
    [[nodiscard]] const std::string* CachedScript(std::string_view url) const;

    bool scriptSupport = false;
    int32_t taskId = 0;
    int32_t level = 0;
    std::string title;
    std::string pageDescription;
    std::string tagName;
    std::vector<COptions> attributes;
    std::string scriptText;
    std::string formText;
    std::string handlerText;
    std::string scriptDocument;

private:
    struct KeptScript {
        std::string url;
        std::string content;
    };

    void Scan(CPageText& text);
    // Reads the next tag at or after pos; false when the pass is over.
    [[nodiscard]] bool NextTag(CPageText& text, size_t& pos, bool& handled);
    void ReadAttributes(const CPageText& text, size_t pos, size_t tagEnd);
    // Acts on a handled tag; returns the address of an external script to fetch, if any.
    [[nodiscard]] std::optional<std::string> HandleTag(CPageText& text, size_t& pos);
    void HandleLinkTag(const CPageText& text, size_t& pos);
    void HandleSourceTag(const CPageText& text, size_t& pos);
    [[nodiscard]] std::optional<std::string> HandleScriptTag(CPageText& text, size_t pos);
    void AppendExternalScript(const std::string& url);
    // The trimmed text up to the next '<' (pos moves there), cut to 64 characters.
    [[nodiscard]] std::string TextToNextTag(const CPageText& text, size_t& pos) const;
    void QueueLink(std::string_view address, std::string description);
    [[nodiscard]] std::string LanguageAttributes() const;

    CLinkSink& links_;
    CScriptFetcher* transfer_;
    // The page's external scripts so far, and the time their fetches must end by, set at
    // the first fetch from the fetcher's page budget.
    size_t externalScripts_ = 0;
    std::optional<std::chrono::steady_clock::time_point> scriptDeadline_;
    std::array<KeptScript, kScriptCacheSize> scriptCache_;
    size_t cachedCount_ = 0;
    size_t nextCacheSlot_ = 0;
};

}  // namespace snap
