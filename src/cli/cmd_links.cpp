// The links verb: analyses a saved page as a crawl worker would and lists what it would queue:
// the links of the HTML pass, then those of the script pass, then those of the page pass.

#include <algorithm>
#include <cstdint>
#include <string>

#include "analysis/analystwin.h"
#include "cli/commands.h"
#include "common/fileio.h"
#include "net/siteaccount.h"

namespace snap::cli {
namespace {

// Keeps every link exactly as the extractors hand it to the queue, with the pass that found it.
class CCollectedLinks : public CLinkSink {
public:
    int AddLink(const LinkItem& link) override {
        Value item;
        item.Add("source", source);
        item.Add("url", link.url);
        item.Add("description", link.description);
        item.Add("level", link.level);
        item.Add("task", link.taskId);
        item.Add("postData", link.postData);
        item.Add("referrer", link.referrer);
        links.push_back(std::move(item));
        return 1;
    }
    Value::Array links;
    std::string source = "html";
};

}  // namespace

int RunLinks(CArgs& args) {
    const auto url = args.Option("--url");
    const auto level = args.Number("--level", 0, INT32_MAX);
    const auto task = args.Number("--task", 1, INT32_MAX);
    const auto description = args.Option("--description");
    const auto scripts = args.Number("--scripts", 0, 1);
    const auto modern = args.Number("--modern", 0, 1);
    const bool json = args.Flag("--json");
    const std::string path = args.Positionals(1, 1)[0];
    if (!url) throw UsageError("--url is required");

    // Pages longer than the transfer buffer are cut, as a download would be.
    auto page = ReadWholeFile(path, size_t{1} << 30);
    if (!page) throw Failure(path + " cannot be read.");
    page->resize(std::min(page->size(), CHtmlParser::kMaxPage));

    // A crawl worker hands the page's address to the analysis without an account written
    // into it.
    const std::string pageUrl = WithoutAccount(*url);
    CCollectedLinks collected;
    CAnalystWin win(collected, nullptr);
    const bool runScripts = scripts.value_or(1) == 1;
    const auto taskId = static_cast<int32_t>(task.value_or(1));
    const auto pageLevel = static_cast<int32_t>(level.value_or(0));
    // The two passes of CAnalystWin::Analyse, one after the other, so that each link can be
    // listed with the pass that found it.
    int done = win.htmlParser.Analyse(
        std::string_view(reinterpret_cast<const char*>(page->data()), page->size()), pageUrl,
        description.value_or(""), taskId, pageLevel, runScripts);
    if (done && runScripts && !win.htmlParser.scriptDocument.empty()) {
        collected.source = "script";
        win.scriptParser.title = win.htmlParser.title;
        done = win.scriptParser.RunScripts(win.htmlParser.scriptDocument, pageUrl,
                                           description.value_or(""), taskId, pageLevel);
    }
    if (done && modern.value_or(1) == 1) {
        // Nothing is fetched: the page's own text and inline scripts are what it has.
        collected.source = "page";
        done = win.pagePass.Analyse(
            std::string_view(reinterpret_cast<const char*>(page->data()), page->size()), pageUrl,
            description.value_or(""), win.htmlParser.title, taskId, pageLevel, runScripts);
    }
    Value result;
    result.Add("title", win.htmlParser.title);
    result.Add("links", Value(std::move(collected.links)));
    result.Add("scriptDocument", win.htmlParser.scriptDocument);
    Print(result, json);
    return done ? 0 : 1;
}

}  // namespace snap::cli
