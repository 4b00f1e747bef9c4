// Runs arbitrary text through the hosted browser, as markup and as script, under the
// watchdog: the document model, the tree builder and the limits must hold whatever a page does.
// One session for the whole run, as a worker keeps its engine across pages.

#include <cstdint>
#include <string>

#include <QCoreApplication>

#include "analysis/scriptsession.h"
#include "analysis/xbrowser.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static snap::CScriptSession session;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The same bytes as markup around a form with a select list, and as the body of a script.
    const std::string document =
        "<form name=\"f\" method=\"post\" action=\"p.cgi\"><input name=\"a\" value=\"1\">"
        "<select name=\"s\" onchange=\"" +
        text + "\"><option value=\"o.htm\">o</select></form>" + text + "<script>" + text +
        "</script>";
    snap::CXBrowser browser(session);
    (void)browser.LoadDocument(document);
    for (const snap::BrowserLink& link : browser.links) {
        if (link.url.empty()) __builtin_trap();  // empty addresses are never recorded
    }
    return 0;
}
