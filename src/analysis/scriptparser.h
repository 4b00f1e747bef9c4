#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "analysis/linksink.h"
#include "analysis/xparser.h"

namespace snap {

class CScriptSession;

// One address collected by the hosted script engine: a navigation the page attempted (element
// name "A", form data holding a POST body) or a link-bearing element of the resulting document.
struct BrowserLink {
    std::string elementName;
    std::string url;
    std::string text;
    std::string formData;
};

// The script link extractor: runs a page's script document in the hosted script engine and
// queues every address the page would visit and every address of the resulting document.
// Owned by one crawl worker: RunScripts and the destructor run on that worker's thread, where
// the engine is created on the first run; Interrupt may be called from any thread.
class CScriptParser : public CXParser {
public:
    explicit CScriptParser(CLinkSink& links);
    ~CScriptParser() override;
    CScriptParser(const CScriptParser&) = delete;
    CScriptParser& operator=(const CScriptParser&) = delete;

    // Runs the document and queues its links with the page as referrer, taskId and level + 1.
    // 1 when the document ran (also when the time limit cut it short), 0 when it could not be
    // loaded or the run was interrupted.
    int RunScripts(const std::string& document, const std::string& pageUrl,
                   const std::string& description, int32_t taskId, int32_t level);
    // Any thread: ends a running script pass at once and refuses every later one. Sticky.
    void Interrupt();

    // The page title found by the HTML pass, the last fallback for descriptions.
    std::string title;

private:
    void QueueLink(const BrowserLink& record, const std::string& fallback, int32_t taskId,
                   int32_t level);

    CLinkSink& links_;
    // The engine, its watchdog and the stop flag; the engine itself is made on the first run.
    std::unique_ptr<CScriptSession> session_;
};

}  // namespace snap
