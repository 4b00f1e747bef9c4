#include "analysis/analystwin.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace snap {

CAnalystWin::CAnalystWin(CLinkSink& links, CScriptFetcher* transfer)
    : htmlParser(links, transfer), scriptParser(links) {}

CAnalystWin::~CAnalystWin() = default;

int CAnalystWin::Analyse(const char* bytes, size_t count, const std::string& url,
                         const std::string& description, int32_t taskId, int32_t level,
                         bool scripts) {
    try {
        htmlParser.scriptSupport = scripts;
        const std::string_view page(bytes, std::min(count, CHtmlParser::kMaxPage));
        if (!htmlParser.Analyse(page, url, description, taskId, level, scripts)) return 0;
        if (htmlParser.scriptDocument.empty() || !scripts) return 1;
        scriptParser.title = htmlParser.title;
        return scriptParser.RunScripts(htmlParser.scriptDocument, url, description, taskId, level);
    } catch (const std::exception&) {
        // Links queued before the failure stay queued.
        return 0;
    }
}

void CAnalystWin::Interrupt() {
    scriptParser.Interrupt();
}

}  // namespace snap
