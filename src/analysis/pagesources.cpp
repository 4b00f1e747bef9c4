#include "analysis/pagesources.h"

#include <algorithm>
#include <string_view>

#include "analysis/htmlparser.h"

namespace snap {
namespace {

// A script file by its address: the path, without query or fragment, ends in ".js".
bool IsScriptAddress(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    if (url.size() < 3) return false;
    const std::string_view end = url.substr(url.size() - 3);
    return end[0] == '.' && (end[1] == 'j' || end[1] == 'J') && (end[2] == 's' || end[2] == 'S');
}

}  // namespace

std::optional<std::string> CPageSources::Fetch(const std::string& url, const std::string& referrer,
                                               const std::string& postData, size_t maxBytes) {
    const bool keepable = postData.empty() && IsScriptAddress(url);
    if (keepable) {
        // The markup pass cuts what it keeps at its page size; a cut script would not run.
        const std::string* markupKept = htmlParser_.CachedScript(url);
        if (markupKept && !markupKept->empty() && markupKept->size() < CHtmlParser::kMaxPage &&
            markupKept->size() <= maxBytes) {
            return *markupKept;
        }
        const auto end = kept_.begin() + static_cast<long>(keptCount_);
        const auto found =
            std::find_if(kept_.begin(), end, [&](const KeptScript& s) { return s.url == url; });
        if (found != end && found->text.size() <= maxBytes) return found->text;
    }
    if (!fetcher_) return std::nullopt;
    std::optional<std::string> body = fetcher_->Fetch(url, referrer, postData, maxBytes);
    if (body && keepable) {
        kept_[nextSlot_] = {url, *body};
        nextSlot_ = (nextSlot_ + 1) % kKeptScripts;
        keptCount_ = std::min(keptCount_ + 1, kKeptScripts);
    }
    return body;
}

}  // namespace snap
