/*
 * Runs a page's script document in a browser object on the parser's own script session and queues
 * each address that browser collected as a link. RunScripts loads the document, keeps the page
 * address as referrer and hands every collected record to QueueLink. QueueLink strips quotes,
 * resolves the address and takes a description from the element's trimmed text, then the caller's
 * description, then the title.
 */
#include "analysis/scriptparser.h"

#include "analysis/htmlscan.h"
#include "analysis/scriptsession.h"
#include "analysis/xbrowser.h"

namespace snap {
namespace {

// Fallback descriptions shorter than this say nothing.
constexpr size_t kMinDescription = 8;

std::string WithoutQuotes(std::string url) {
    // Strips one matching pair of outer quotes, so "'a.htm'" becomes "a.htm" and "''" becomes
    // empty; a lone quote or a mismatched pair is left as it is.
    if (url.size() >= 2 && (url[0] == '\'' || url[0] == '"') && url.back() == url[0]) {
        url = url.substr(1, url.size() - 2);
    }
    return url;
}

}  // namespace

CScriptParser::CScriptParser(CLinkSink& links)
    : links_(links), session_(std::make_unique<CScriptSession>()) {}

CScriptParser::~CScriptParser() = default;

void CScriptParser::Interrupt() {
    session_->Stop();
}

int CScriptParser::RunScripts(const std::string& document, const std::string& url,
                              const std::string& description, int32_t taskId, int32_t level) {
    CXBrowser browser(*session_);
    if (!browser.LoadDocument(document)) return 0;
    pageUrl = url;
    // A description shorter than kMinDescription counts as none: with a 7-byte description, a link
    // without text of its own gets the title.
    const std::string fallback =
        description.size() >= kMinDescription ? description : std::string();
    for (const BrowserLink& record : browser.links) QueueLink(record, fallback, taskId, level);
    return 1;
}

void CScriptParser::QueueLink(const BrowserLink& record, const std::string& fallback,
                              int32_t taskId, int32_t level) {
    // Records whose address ResolveLink cannot resolve are skipped, and nothing is queued for
    // them.
    const auto resolved = ResolveLink(WithoutQuotes(record.url));
    if (!resolved) return;
    LinkItem link;
    link.url = std::string(*resolved);
    link.description = html::Trim(record.text);
    if (link.description.empty()) link.description = fallback;
    if (link.description.empty()) link.description = title;
    link.postData = record.formData;
    link.referrer = pageUrl;
    link.taskId = taskId;
    link.kind = 0;
    link.level = level + 1;
    links_.AddLink(link);
}

}  // namespace snap
