/*
 * Runs one page through the markup pass, optionally the script pass, and optionally the page pass,
 * in that order. The first two passes report links through a wrapper that forwards every link to
 * the worker's sink and also records the SiteFileKey of each link without post data; the page pass
 * gets a pointer to that key set in the constructor. Each pass is followed by PassEnded, including
 * after a failure, so the sink always sees the end of whatever was added.
 */
#include "analysis/analystwin.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "analysis/pagelinks.h"

namespace snap {

CAnalystWin::CAnalystWin(CLinkSink& links, CScriptFetcher* transfer, CPageResources* pageFetcher)
    : earlierLinks_(links),
      htmlParser(earlierLinks_, transfer),
      scriptParser(earlierLinks_),
      pagePass(links, pageFetcher, htmlParser, &earlierLinks_.keys) {}

// Every link is forwarded; only those without post data add a key.
int CAnalystWin::CPageKeys::AddLink(const LinkItem& link) {
    if (link.postData.empty()) keys.insert(SiteFileKey(link.url));
    return next_.AddLink(link);
}

CAnalystWin::~CAnalystWin() = default;

int CAnalystWin::Analyse(const char* bytes, size_t count, const std::string& url,
                         const std::string& description, int32_t taskId, int32_t level,
                         bool scripts, bool todaysPages) {
    // Oversized input is cut before any pass sees it, so all three passes read the same prefix.
    const std::string_view page(bytes, std::min(count, CHtmlParser::kMaxPage));
    int result = 0;
    // Keys from the previous page are dropped so that the page pass sees only this page's.
    earlierLinks_.keys.clear();
    try {
        htmlParser.scriptSupport = scripts;
        const bool read = htmlParser.Analyse(page, url, description, taskId, level, scripts);
        // The pass is ended even when the markup pass refuses the page.
        earlierLinks_.PassEnded();
        if (!read) return 0;
        result = 1;
        // An empty script document means the markup pass found nothing worth running.
        if (!htmlParser.scriptDocument.empty() && scripts) {
            scriptParser.title = htmlParser.title;
            result =
                scriptParser.RunScripts(htmlParser.scriptDocument, url, description, taskId, level);
            earlierLinks_.PassEnded();
        }
    } catch (const std::exception&) {
        // Links taken before the failure stay taken.
        earlierLinks_.PassEnded();
        return 0;
    }
    // Last, so that the addresses the other passes found keep their descriptions.
    if (todaysPages) {
        (void)pagePass.Analyse(page, url, description, htmlParser.title, taskId, level, scripts);
        earlierLinks_.PassEnded();
    }
    return result;
}

void CAnalystWin::Interrupt() {
    scriptParser.Interrupt();
    pagePass.Interrupt();
}

}  // namespace snap
