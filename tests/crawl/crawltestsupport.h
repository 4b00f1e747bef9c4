#pragma once

#include <cstring>
#include <string>

#include "common/fixedtext.h"
#include "records/linkitem.h"
#include "records/records.h"

namespace snap::test {

// A crawl entry for a task with the cleared options (all levels, anywhere, no filters).
inline CrawlEntry EntryFor(int32_t taskId) {
    CrawlEntry entry;
    std::memset(&entry, 0, sizeof entry);
    entry.taskId = taskId;
    entry.profile = DefaultProfile();
    entry.options = ClearedOptions();
    return entry;
}

inline LinkItem Link(const std::string& url, int32_t taskId = 1, int32_t level = 1,
                     const std::string& referrer = "http://example.test/index.html") {
    LinkItem link;
    link.url = url;
    link.taskId = taskId;
    link.level = level;
    link.referrer = referrer;
    return link;
}

}  // namespace snap::test
