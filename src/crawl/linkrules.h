#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/urlparser.h"
#include "records/records.h"

namespace snap {

// The four address filter lists of a task.
enum class FilterList { PageInclude, PageExclude, PictureInclude, PictureExclude };

// The link acceptance rule: judges each found link by its task's levels, page and picture
// scopes and filters, with caches of the last task looked up and of each parsed filter list.
// Not thread-safe: the link store calls it only while holding its queue lock.
class CLinkRules {
public:
    CLinkRules();

    // The crawl-entry table of the running crawl: the tasks taking part, found by id.
    void SetCrawlEntries(std::vector<CrawlEntry> entries);
    // Forgets every cached task and filter list (the table stays).
    void ResetCaches();

    // 0 refuse, 1 follow as a page, 2 take as a picture. kind 1 or 2 imposes the branch; kind
    // 0 lets the address's extension decide.
    [[nodiscard]] int AcceptLink(std::string_view address, std::string_view referrer,
                                 int32_t taskId, int32_t level, int32_t kind);
    // 1 when one of the filter's ';'-separated pieces occurs in subject, ignoring letter case;
    // an empty filter matches everything and an empty piece matches every subject.
    [[nodiscard]] int MatchFilter(FilterList list, int32_t taskId, std::string_view subject,
                                  std::string_view filter);

private:
    struct FilterCache {
        int32_t taskId = -1;
        // Every piece of the list is kept, however many there are.
        std::vector<std::string> pieces;
    };

    [[nodiscard]] const CrawlEntry* FindEntry(int32_t taskId);
    // Runs the scope test; on success fills the subject the filters are matched against.
    [[nodiscard]] bool InScope(int scope, bool picture, std::string_view address,
                               std::string_view referrer, std::string& subject);
    [[nodiscard]] bool PassesFilters(FilterList include, FilterList exclude, int32_t taskId,
                                     const std::string& subject, const ProjectOptions& options);

    std::vector<CrawlEntry> entries_;
    int32_t cachedTaskId_ = -1;
    const CrawlEntry* cachedEntry_ = nullptr;
    std::array<FilterCache, 4> filters_;
    CURLParser link_;
    CURLParser referrer_;
};

}  // namespace snap
