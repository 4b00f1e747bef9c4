// The links verb: analyses a saved page as a crawl worker would and lists what it would queue:
// the links of the HTML pass, then those of the script pass, then those of the page pass.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "analysis/analystwin.h"
#include "cli/commands.h"
#include "cli/verboptions.h"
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

struct LinksOptions {
    std::string path;
    std::string url;
    std::optional<int32_t> level;
    std::optional<int32_t> task;
    std::optional<std::string> description;
    std::optional<int32_t> scripts;
    std::optional<int32_t> modern;
    bool json = false;
};

int RunLinks(const LinksOptions& options) {
    const std::string& path = options.path;
    const std::string description = options.description.value_or("");
    // Pages longer than the transfer buffer are cut, as a download would be.
    auto page = ReadWholeFile(path, size_t{1} << 30);
    if (!page) throw Failure(path + " cannot be read.");
    page->resize(std::min(page->size(), CHtmlParser::kMaxPage));

    // A crawl worker hands the page's address to the analysis without an account written
    // into it.
    const std::string pageUrl = WithoutAccount(options.url);
    CCollectedLinks collected;
    CAnalystWin win(collected, nullptr);
    const bool runScripts = options.scripts.value_or(1) == 1;
    const int32_t taskId = options.task.value_or(1);
    const int32_t pageLevel = options.level.value_or(0);
    // The two passes of CAnalystWin::Analyse, one after the other, so that each link can be
    // listed with the pass that found it.
    int done = win.htmlParser.Analyse(
        std::string_view(reinterpret_cast<const char*>(page->data()), page->size()), pageUrl,
        description, taskId, pageLevel, runScripts);
    if (done && runScripts && !win.htmlParser.scriptDocument.empty()) {
        collected.source = "script";
        win.scriptParser.title = win.htmlParser.title;
        done = win.scriptParser.RunScripts(win.htmlParser.scriptDocument, pageUrl, description,
                                           taskId, pageLevel);
    }
    if (done && options.modern.value_or(1) == 1) {
        // Nothing is fetched: the page's own text and inline scripts are what it has.
        collected.source = "page";
        done = win.pagePass.Analyse(
            std::string_view(reinterpret_cast<const char*>(page->data()), page->size()), pageUrl,
            description, win.htmlParser.title, taskId, pageLevel, runScripts);
    }
    Value result;
    result.Add("title", win.htmlParser.title);
    result.Add("links", Value(std::move(collected.links)));
    result.Add("scriptDocument", win.htmlParser.scriptDocument);
    Print(result, options.json);
    return done ? 0 : 1;
}

}  // namespace

void AddLinksVerb(CLI::App& tool, VerbRun& chosen) {
    auto options = std::make_shared<LinksOptions>();
    CLI::App* verb =
        AddVerb(tool, chosen, "links", "Lists the links a crawl would queue from a saved page",
                [options] { return RunLinks(*options); });
    AddRequiredWord(*verb, "PAGE.html", options->path, "the saved page");
    AddText(*verb, "--url", options->url, "PAGEURL", "the address the page came from")->required();
    AddNumber(*verb, "--level", options->level, 0, INT32_MAX, "the page's level (default 0)");
    AddNumber(*verb, "--task", options->task, 1, INT32_MAX, "the task's id (default 1)");
    AddText(*verb, "--description", options->description, "TEXT", "the link text of the page");
    AddSwitch(*verb, "--scripts", options->scripts, "runs the page's scripts (default 1)");
    AddSwitch(*verb, "--modern", options->modern, "reads today's pages (default 1)");
    AddJsonFlag(*verb, options->json);
    verb->footer(
        "Lists the links as handed to the queue: those of the HTML pass, then, with --scripts 1, "
        "those of the page's scripts, then, with --modern 1, the new ones of today's pages. "
        "Nothing is fetched, so external scripts and the requests of the page's scripts go "
        "unanswered.");
}

}  // namespace snap::cli
