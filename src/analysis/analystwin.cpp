#include "analysis/analystwin.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace snap {

CAnalystWin::CAnalystWin(CLinkSink& links, CScriptFetcher* transfer,
                         CPageResources* pageFetcher)
    : htmlParser(links, transfer), scriptParser(links), pagePass(links, pageFetcher, htmlParser) {}

CAnalystWin::~CAnalystWin() = default;

int CAnalystWin::Analyse(const char* bytes, size_t count, const std::string& url,
                         const std::string& description, int32_t taskId, int32_t level,
                         bool scripts, bool todaysPages) {
    const std::string_view page(bytes, std::min(count, CHtmlParser::kMaxPage));
    int result = 0;
    try {
        htmlParser.scriptSupport = scripts;
        if (!htmlParser.Analyse(page, url, description, taskId, level, scripts)) return 0;
        result = 1;
        if (!htmlParser.scriptDocument.empty() && scripts) {
            scriptParser.title = htmlParser.title;
            result = scriptParser.RunScripts(htmlParser.scriptDocument, url, description, taskId,
                                             level);
        }
    } catch (const std::exception&) {
        // Links queued before the failure stay queued.
        return 0;
    }
    // Last, so that the addresses the other passes found keep their descriptions.
    if (todaysPages) {
        (void)pagePass.Analyse(page, url, description, htmlParser.title, taskId, level, scripts);
    }
    return result;
}

void CAnalystWin::Interrupt() {
    scriptParser.Interrupt();
    pagePass.Interrupt();
}

}  // namespace snap
