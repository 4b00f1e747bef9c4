#include "crawl/linkbase.h"

#include <new>

#include "crawl/extensionclass.h"
#include "net/urlsplit.h"

namespace snap {
namespace {

Md5Digest Fingerprint(const LinkItem& link) {
    std::string bytes;
    bytes.reserve(link.url.size() + link.postData.size());
    bytes += link.url;
    bytes += link.postData;
    return Md5(bytes);
}

// Queued texts keep no spare capacity: millions of links may wait at once.
LinkItem Shrunk(LinkItem link) {
    link.url.shrink_to_fit();
    link.description.shrink_to_fit();
    link.postData.shrink_to_fit();
    link.referrer.shrink_to_fit();
    return link;
}

// Whether a queued link counts as a picture: the acceptance rule's own decision, so that taking
// or putting back a link moves the counter that queuing it raised. A start address (level 0)
// is a page whatever its extension; a link reloaded from a pause file keeps the kind it was
// given; any other link is judged by its extension.
bool CountsAsPicture(const LinkItem& link) {
    if (link.level == 0) return false;
    if (link.kind != 0) return link.kind >= kPicture;
    return ExtensionClass(link.url) > kLastPageClass;
}

// Whether an address written without "//" begins with a scheme ("javascript:", "data:",
// "mailto:", "tel:") rather than a host name. Such an address names no web site and must never
// be completed with "http://", which would make its scheme a host name to look up and its
// text an account and a site ("mailto:a@host" would become the site host). A host with a
// numeric port ("example.test:8080/", "localhost:8080/") is a host name typed without scheme.
bool BeginsWithScheme(std::string_view address) {
    const size_t length = SchemeLength(address);
    if (length == 0) return false;
    const std::string_view name = address.substr(0, length);
    const std::string_view rest = address.substr(length + 1);
    const std::string_view port = rest.substr(0, rest.find_first_of("/?#"));
    const bool numericPort =
        !port.empty() && port.find_first_not_of("0123456789") == std::string_view::npos;
    const bool hostName = name.find('.') != std::string_view::npos || name == "localhost";
    return !(numericPort && hostName);
}

}  // namespace

void CLinkBase::CountQueued(bool picture, int delta) {
    (picture ? stats_.picturesQueued : stats_.pagesQueued).fetch_add(delta);
}

void CLinkBase::ClearLocked() {
    queue_.clear();
    queue_.shrink_to_fit();
    visited_.Clear();
    queuedCount = 0;
    rules_.ResetCaches();
}

void CLinkBase::Clear() {
    std::lock_guard lock(queueLock);
    ClearLocked();
}

void CLinkBase::SetCrawlEntries(std::vector<CrawlEntry> entries) {
    std::lock_guard lock(queueLock);
    rules_.SetCrawlEntries(std::move(entries));
}

int CLinkBase::AddLink(const LinkItem& link) {
    if (closed) return 0;
    LinkItem item = link;
    const size_t hash = item.url.rfind('#');
    if (hash == 0) return 0;
    if (hash != std::string::npos) item.url.resize(hash);
    if (item.url.find("//") == std::string::npos) {
        if (BeginsWithScheme(item.url)) return 0;
        item.url.insert(0, "http://");
    }
    item.kind = 0;

    std::lock_guard lock(queueLock);
    const int answer = rules_.AcceptLink(item.url, item.referrer, item.taskId, item.level, 0);
    if (answer == kRefused) return 0;
    try {
        if (!visited_.Insert(Fingerprint(item))) return 0;
        if (answer == kPicture) {
            queue_.push_front(Shrunk(std::move(item)));
        } else {
            queue_.push_back(Shrunk(std::move(item)));
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    ++queuedCount;
    CountQueued(answer == kPicture, +1);
    return 1;
}

LinkItem CLinkBase::TakeLink() {
    LinkItem none;
    none.taskId = -2;
    std::lock_guard lock(queueLock);
    if (queue_.empty() || closed) return none;
    try {
        LinkItem front = queue_.front();
        queue_.pop_front();
        --queuedCount;
        CountQueued(CountsAsPicture(front), -1);
        return front;
    } catch (const std::bad_alloc&) {
        none.taskId = -1;
        return none;
    }
}

void CLinkBase::PutBack(const LinkItem& link) {
    if (ExtensionClass(link.url) == 0) return;
    std::lock_guard lock(queueLock);
    try {
        queue_.push_front(Shrunk(link));
    } catch (const std::bad_alloc&) {
        return;
    }
    ++queuedCount;
    CountQueued(CountsAsPicture(link), +1);
}

}  // namespace snap
