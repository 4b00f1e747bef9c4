// Feeds arbitrary bytes to the paused-link loader as the ".m02" file (and, split at the first
// byte's value, part of them as the ".m01" file), then saves the store again.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/fileio.h"
#include "crawl/linkbase.h"

namespace {

struct Quiet : snap::CPauseLoad {
    void SetTotal(int64_t) override {}
    void Report(bool) override {}
    bool Cancelled() override { return false; }
};

snap::CrawlEntry Task(int32_t id) {
    snap::CrawlEntry entry;
    std::memset(&entry, 0, sizeof entry);
    entry.taskId = id;
    entry.options = snap::ClearedOptions();
    return entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string base = [] {
        char pattern[] = "/tmp/pausefuzz.XXXXXX";
        return std::string(::mkdtemp(pattern)) + "/Pause";
    }();
    const size_t split = size == 0 ? 0 : std::min<size_t>(size, data[0]);
    if (!snap::WriteFileReplacing(base + ".m01", {data, split}) ||
        !snap::WriteFileReplacing(base + ".m02", {data + split, size - split})) {
        return 0;
    }
    snap::CrawlStats stats;
    snap::CLinkBase store(stats);
    store.SetCrawlEntries({Task(1), Task(2)});
    Quiet progress;
    if (store.LoadPaused(base, progress) == 1) {
        store.closed = false;
        while (store.TakeLink().taskId > 0) {
        }
        (void)store.SavePaused(base);
    }
    return 0;
}
