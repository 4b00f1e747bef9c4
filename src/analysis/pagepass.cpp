/*
 * Gathers a page's links from several rules and queues each distinct one. Analyse always reads the
 * markup rules and the quoted picture strings in the page's text. With scripts on, it also runs
 * the page in the browser and reads the run's links, its scripts, its answers and the JSON lists
 * they name. With scripts off, it fetches and reads the external scripts instead. Every fetch goes
 * through sources_. Queue then hands each new address to the link sink, whatever failed before it.
 */
#include "analysis/pagepass.h"

#include <exception>
#include <set>
#include <vector>

#include "analysis/htmlparser.h"
#include "analysis/pagelinks.h"

namespace snap {
namespace {

// Queue cuts each link's description to this many characters.
constexpr size_t kMaxDescription = 64;

}  // namespace

CPagePass::CPagePass(CLinkSink& links, CPageResources* fetcher, const CHtmlParser& htmlParser,
                     const std::unordered_set<std::string>* queuedBefore)
    : links_(links),
      queuedBefore_(queuedBefore),
      sources_(fetcher, htmlParser),
      browser_(&sources_) {}

int CPagePass::Analyse(std::string_view page, const std::string& url,
                       const std::string& description, const std::string& title, int32_t taskId,
                       int32_t level, bool scripts) {
    // Reset first, so requests() reports only this page even when scripts are off or the pass
    // throws.
    requests_ = 0;
    // The markup pass keeps a description only from 8 characters on; the title comes next.
    const std::string fallback = description.size() >= 8 ? description : title;
    std::vector<PageLink> found;
    // Stays 1 unless the run reports failure or a rule throws.
    int result = 1;
    try {
        ReadPageMarkup(page, url, found);
        ReadPictureStrings(page, url, found);
        if (scripts) {
            PageRun run;
            // A failed run still hands over the links, scripts and answers it gathered.
            if (!browser_.Run(page, url, run)) result = 0;
            found.insert(found.end(), run.links.begin(), run.links.end());
            for (const auto& [address, text] : run.scripts) {
                ReadPictureStrings(text, address, found);
            }
            for (const auto& [address, text] : run.answers) {
                ReadPictureStrings(text, address, found);
            }
            // This must come before ReadNamedLists, which adds its own successful fetches to this
            // count; in the other order, the assignment would erase them.
            requests_ = static_cast<int>(run.answers.size());
            ReadNamedLists(page, url, run, found);
        } else {
            ReadScriptTexts(page, url, found);
        }
    } catch (const std::exception&) {
        // What was found before the failure is still queued.
        result = 0;
    }
    // Runs after the catch, so links found before a failure are queued with the rest.
    Queue(found, url, fallback, taskId, level);
    return result;
}

void CPagePass::Interrupt() {
    browser_.Interrupt();
}

void CPagePass::ReadScriptTexts(std::string_view page, const std::string& url,
                                std::vector<PageLink>& found) {
    std::vector<std::string> scripts = ExternalScriptAddresses(page, url);
    // Only the first 32 addresses in page order are fetched; the rest are dropped.
    if (scripts.size() > kMaxScriptsRead) scripts.resize(kMaxScriptsRead);
    for (const std::string& address : scripts) {
        const auto text = sources_.Fetch(address, url, {}, CPageBrowser::kMaxAnswerBytes);
        if (text) ReadPictureStrings(*text, address, found);
    }
}

// A script the engine cannot run (one written for a newer engine, with async functions) still
// names the JSON list it would load. The same-site JSON files that the page's text and scripts
// name and the run did not load are read too, within the run's request cap.
void CPagePass::ReadNamedLists(std::string_view page, const std::string& url, const PageRun& run,
                               std::vector<PageLink>& found) {
    std::vector<PageLink> lists;
    ReadJsonAddresses(page, url, lists);
    for (const auto& [address, text] : run.scripts) ReadJsonAddresses(text, address, lists);
    // The keys of files the run loaded; inserting each list's key also keeps two forms of one
    // address from being fetched twice.
    std::set<std::string> loaded;
    for (const auto& answer : run.answers) loaded.insert(SiteFileKey(answer.first));
    // The cap counts attempts: made rises before each Fetch, so a failed fetch uses up a request
    // too.
    auto made = run.answers.size();
    for (const PageLink& list : lists) {
        if (made >= CPageBrowser::kMaxRequests) return;
        if (!IsSameSite(list.url, url) || !loaded.insert(SiteFileKey(list.url)).second) continue;
        ++made;
        const auto text = sources_.Fetch(list.url, url, {}, CPageBrowser::kMaxAnswerBytes);
        if (!text) continue;
        // Unlike made, this counts only lists that were answered.
        ++requests_;
        ReadPictureStrings(*text, list.url, found);
    }
}

void CPagePass::Queue(const std::vector<PageLink>& found, const std::string& url,
                      const std::string& fallback, int32_t taskId, int32_t level) {
    std::unordered_set<std::string> queued;
    queued.reserve(found.size());
    // The page's own file is never queued as its own link.
    const std::string pageKey = SiteFileKey(url);
    for (const PageLink& link : found) {
        if (link.url.empty()) continue;
        std::string key = SiteFileKey(link.url);
        // Skips the page itself, what the other passes queued, and repeats within this page, all
        // compared by SiteFileKey.
        if (key == pageKey || (queuedBefore_ && queuedBefore_->count(key)) ||
            !queued.insert(std::move(key)).second) {
            continue;
        }
        LinkItem item;
        item.url = link.url;
        item.description = link.text.empty() ? fallback : link.text;
        if (item.description.size() > kMaxDescription) item.description.resize(kMaxDescription);
        item.referrer = url;
        item.taskId = taskId;
        // The link is one level deeper than its referrer.
        item.level = level + 1;
        links_.AddLink(item);
    }
}

}  // namespace snap
