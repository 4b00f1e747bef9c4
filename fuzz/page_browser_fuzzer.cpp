// Runs arbitrary text through the page browser, as markup, as an inline script, as an external
// script and as the answer to the scripts' requests, under the watchdog: the document model,
// the timers, the requests and the limits must hold whatever a page does. One browser for the
// whole run, as a worker keeps its engine across pages.

#include <cstdint>
#include <string>

#include <QCoreApplication>

#include "analysis/pagebrowser.h"

namespace {

// Every address answers with the input itself.
class CEchoResources : public snap::CPageResources {
public:
    std::string text;
    std::optional<std::string> Fetch(const std::string&, const std::string&, const std::string&,
                                     size_t maxBytes) override {
        return text.substr(0, maxBytes);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CEchoResources resources;
    static snap::CPageBrowser browser(&resources);
    resources.text.assign(reinterpret_cast<const char*>(data), size);
    const std::string page = "<div id=\"g\" data-src=\"a.jpg\"><a href=\"b.html\">b</a></div>" +
                             resources.text + "<script src=\"s.js\"></script><script>" +
                             resources.text +
                             "</script><script>fetch('l.json').then(function (r) { return "
                             "r.json(); });</script>";
    snap::PageRun run;
    (void)browser.Run(page, "http://fuzz.test/p/index.html", run);
    for (const snap::PageLink& link : run.links) {
        if (link.url.empty()) __builtin_trap();  // empty addresses are never found
    }
    if (run.answers.size() > static_cast<size_t>(snap::CPageBrowser::kMaxRequests))
        __builtin_trap();
    return 0;
}
