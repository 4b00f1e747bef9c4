/*
 * Decides whether a found link is refused, followed as a page or taken as a picture. AcceptLink
 * checks the level and the address's form, then finds the task's crawl entry through a one-entry
 * cache. It picks the page or picture branch from kind or the extension class. InScope then tests
 * the link against its referrer and builds the subject, and PassesFilters matches that subject
 * against the branch's exclude list, then its include list. cachedEntry_ points into entries_, and
 * both caches are keyed by task id, so ResetCaches must run whenever the table changes. The two
 * URL parsers are reused members, so calls must not overlap.
 */
#include "crawl/linkrules.h"

#include <algorithm>
#include <cctype>

#include "common/asciitext.h"
#include "common/fixedtext.h"
#include "crawl/extensionclass.h"
#include "net/neterrors.h"
#include "records/linkitem.h"

namespace snap {
namespace {

bool StartsWithHttp(std::string_view address) {
    return address.size() >= 4 && AsciiLower(address.substr(0, 4)) == "http";
}

// The link's host from its first '.' on (a picture keeps that dot), against the same number of
// characters at the end of the referrer's host.
bool InDomain(const std::string& linkHost, const std::string& referrerHost, bool picture) {
    const size_t dot = linkHost.find('.');
    std::string_view domain;
    if (dot != std::string::npos)
        domain = std::string_view(linkHost).substr(picture ? dot : dot + 1);
    std::string_view tail;
    // The referrer's host must be strictly longer than the domain; otherwise the tail stays empty
    // and a non-empty domain does not match.
    if (referrerHost.size() > domain.size()) {
        tail = std::string_view(referrerHost).substr(referrerHost.size() - domain.size());
    }
    return domain == tail;
}

}  // namespace

CLinkRules::CLinkRules() = default;

void CLinkRules::SetCrawlEntries(std::vector<CrawlEntry> entries) {
    entries_ = std::move(entries);
    // cachedEntry_ points into the replaced vector, and the filter pieces belong to the old
    // options, so both caches must be dropped here.
    ResetCaches();
}

void CLinkRules::ResetCaches() {
    cachedTaskId_ = -1;
    cachedEntry_ = nullptr;
    // A task id of -1 makes the next MatchFilter on each list split its filter text again.
    for (FilterCache& cache : filters_) cache = FilterCache{};
}

const CrawlEntry* CLinkRules::FindEntry(int32_t taskId) {
    // A missing task is cached too, as null, so repeated lookups of an unknown id also skip the
    // linear search.
    if (taskId != cachedTaskId_) {
        const auto it = std::find_if(entries_.begin(), entries_.end(),
                                     [taskId](const CrawlEntry& e) { return e.taskId == taskId; });
        cachedTaskId_ = taskId;
        cachedEntry_ = it == entries_.end() ? nullptr : &*it;
    }
    return cachedEntry_;
}

int CLinkRules::MatchFilter(FilterList list, int32_t taskId, std::string_view subject,
                            std::string_view filter) {
    if (filter.empty()) return 1;
    // A non-empty filter never matches an empty subject.
    if (subject.empty()) return 0;
    FilterCache& cache = filters_[static_cast<size_t>(list)];
    // Each list is split once per task: the filter text passed later for the same task is not
    // looked at again until ResetCaches or a call for another task.
    if (cache.taskId != taskId) {
        cache.pieces.clear();
        const std::string lower = AsciiLower(filter);
        size_t start = 0;
        // Example: "Thumb;;.gif" is lowered and split into "thumb", "" and ".gif". A trailing ';'
        // adds no piece, because start then equals the text's size.
        for (size_t semicolon; (semicolon = lower.find(';', start)) != std::string::npos;
             start = semicolon + 1) {
            cache.pieces.push_back(lower.substr(start, semicolon - start));
        }
        if (start < lower.size()) cache.pieces.push_back(lower.substr(start));
        cache.taskId = taskId;
    }
    const std::string lowerSubject = AsciiLower(subject);
    for (const std::string& piece : cache.pieces) {
        if (lowerSubject.find(piece) != std::string::npos) return 1;
    }
    return 0;
}

bool CLinkRules::InScope(int scope, bool picture, std::string_view address,
                         std::string_view referrer, std::string& subject) {
    // A scope outside 0..2 applies no scope test, and the whole address becomes the subject.
    if (scope < 0 || scope > 2) {
        subject = address;
        return true;
    }
    // An address that does not parse would be compared with whatever the record held
    // before; it cannot be fetched either, so it is refused.
    if (link_.Parse(address) != kNetOk || referrer_.Parse(referrer) != kNetOk) return false;
    switch (scope) {
        // Scope 0 requires the same host and directory and filters on the object name alone. Scope
        // 1 requires only the same host. Scope 2 uses the domain test; both of these filter on
        // directory plus object.
        case 0:
            subject = link_.object;
            return link_.host == referrer_.host && link_.directory == referrer_.directory;
        case 1:
            subject = link_.directory + link_.object;
            return link_.host == referrer_.host;
        default:
            subject = link_.directory + link_.object;
            return InDomain(link_.host, referrer_.host, picture);
    }
}

bool CLinkRules::PassesFilters(FilterList include, FilterList exclude, int32_t taskId,
                               const std::string& subject, const ProjectOptions& options) {
    // The include list passed decides which option texts are used, so the two list arguments must
    // belong to the same branch.
    const bool picture = include == FilterList::PictureInclude;
    const std::string_view excludeText =
        picture ? GetText(options.pictureExclude) : GetText(options.pageExclude);
    const std::string_view includeText =
        picture ? GetText(options.pictureInclude) : GetText(options.pageInclude);
    // An empty exclude list is skipped, because MatchFilter returns 1 for an empty filter and
    // would refuse everything. A match on the exclude list refuses the link even when the include
    // list matches.
    if (!excludeText.empty() && MatchFilter(exclude, taskId, subject, excludeText)) return false;
    return MatchFilter(include, taskId, subject, includeText) == 1;
}

int CLinkRules::AcceptLink(std::string_view address, std::string_view referrer, int32_t taskId,
                           int32_t level, int32_t kind) {
    // Level 0 accepts the address as a page before any other check, even an unknown task.
    if (level == 0) return kPage;
    if (address.size() <= 5 || referrer.size() <= 5) return kRefused;
    if (!StartsWithHttp(address)) return kRefused;
    const CrawlEntry* entry = FindEntry(taskId);
    if (!entry) return kRefused;
    const ProjectOptions& options = entry->options;

    // A kind at or above kPicture forces the picture branch; any other non-zero kind forces the
    // page branch.
    bool picture = kind >= kPicture;
    if (kind == 0) {
        const int cls = ExtensionClass(address);
        // Extension class 0 refuses the link; a class above kLastPageClass makes it a picture.
        if (cls == 0) return kRefused;
        picture = cls > kLastPageClass;
    }
    std::string subject;
    if (!picture) {
        // levels 0 follows no page links, and a negative value sets no depth limit. With levels 3,
        // a link at level 4 is refused.
        if (options.levels == 0 || (options.levels > 0 && level > options.levels)) return kRefused;
        if (!InScope(options.pageScope, false, address, referrer, subject)) return kRefused;
        return PassesFilters(FilterList::PageInclude, FilterList::PageExclude, taskId, subject,
                             options)
                   ? kPage
                   : kRefused;
    }
    if (!InScope(options.pictureScope, true, address, referrer, subject)) return kRefused;
    return PassesFilters(FilterList::PictureInclude, FilterList::PictureExclude, taskId, subject,
                         options)
               ? kPicture
               : kRefused;
}

}  // namespace snap
