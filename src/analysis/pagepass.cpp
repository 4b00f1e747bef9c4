#include "analysis/pagepass.h"

#include <exception>
#include <vector>

#include "analysis/htmlparser.h"
#include "analysis/pagelinks.h"

namespace snap {
namespace {

constexpr size_t kMaxDescription = 64;

}  // namespace

CPagePass::CPagePass(CLinkSink& links, CPageResources* fetcher, const CHtmlParser& htmlParser)
    : links_(links), sources_(fetcher, htmlParser), browser_(&sources_) {}

int CPagePass::Analyse(std::string_view page, const std::string& url,
                       const std::string& description, const std::string& title,
                       int32_t taskId, int32_t level, bool scripts) {
    requests_ = 0;
    // The markup pass keeps a description only from 8 characters on; the title comes next.
    const std::string fallback = description.size() >= 8 ? description : title;
    std::vector<PageLink> found;
    int result = 1;
    try {
        ReadPageMarkup(page, url, found);
        ReadPictureStrings(page, url, found);
        if (scripts) {
            PageRun run;
            if (!browser_.Run(page, url, run)) result = 0;
            found.insert(found.end(), run.links.begin(), run.links.end());
            for (const auto& [address, text] : run.scripts) {
                ReadPictureStrings(text, address, found);
            }
            for (const auto& [address, text] : run.answers) {
                ReadPictureStrings(text, address, found);
            }
            requests_ = static_cast<int>(run.answers.size());
        } else {
            ReadScriptTexts(page, url, found);
        }
    } catch (const std::exception&) {
        // What was found before the failure is still queued.
        result = 0;
    }
    Queue(found, url, fallback, taskId, level);
    return result;
}

void CPagePass::Interrupt() {
    browser_.Interrupt();
}

void CPagePass::ReadScriptTexts(std::string_view page, const std::string& url,
                                std::vector<PageLink>& found) {
    std::vector<std::string> scripts = ExternalScriptAddresses(page, url);
    if (scripts.size() > kMaxScriptsRead) scripts.resize(kMaxScriptsRead);
    for (const std::string& address : scripts) {
        const auto text = sources_.Fetch(address, url, {}, CPageBrowser::kMaxAnswerBytes);
        if (text) ReadPictureStrings(*text, address, found);
    }
}

void CPagePass::Queue(const std::vector<PageLink>& found, const std::string& url,
                      const std::string& fallback, int32_t taskId, int32_t level) {
    std::unordered_set<std::string_view> queued;
    queued.reserve(found.size());
    for (const PageLink& link : found) {
        if (link.url.empty() || link.url == url || !queued.insert(link.url).second) continue;
        LinkItem item;
        item.url = link.url;
        item.description = link.text.empty() ? fallback : link.text;
        if (item.description.size() > kMaxDescription) item.description.resize(kMaxDescription);
        item.referrer = url;
        item.taskId = taskId;
        item.level = level + 1;
        links_.AddLink(item);
    }
}

}  // namespace snap
