#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/scriptparser.h"

namespace snap {

class CScriptSession;

// The hosted browser of one script pass: writes a document into the worker's script engine,
// runs its scripts with no network and no screen, and collects what the page tried to visit
// and what the resulting document links to. Lives for one RunScripts call on the worker's
// thread; the engine it uses belongs to the session and outlives it.
class CXBrowser {
public:
    // Script time of a document, and of the select-driving pass after it.
    static constexpr int kDocumentMilliseconds = 3000;
    static constexpr int kSelectMilliseconds = 1000;

    explicit CXBrowser(CScriptSession& session);
    ~CXBrowser();
    CXBrowser(const CXBrowser&) = delete;
    CXBrowser& operator=(const CXBrowser&) = delete;

    // Writes the document and runs its scripts in document order (a failing script ends only
    // itself), then collects its links and drives its select lists. True when the document was
    // written; false when it could not be or the session was stopped. The records are in links.
    bool LoadDocument(const std::string& text);
    // Appends the link-bearing elements of the document (anchors, images, areas, link
    // elements, frames, inline frames) to links; returns the number of records in links.
    size_t CollectLinks();
    // Chooses every option of every select list in turn and calls its change handler,
    // recording the navigations that causes.
    void DriveSelects();

    std::vector<BrowserLink> links;

private:
    void RunDocumentScripts();
    // Appends the navigations recorded since the last call to links.
    void TakeNavigations();
    void TakeNavigationsAfterSelects();

    CScriptSession& session_;
    // Navigation records already taken from the document model.
    int navigationsTaken_ = 0;
    bool loaded_ = false;
};

}  // namespace snap
