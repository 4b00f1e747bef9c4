// The link store under a large crawl: adding with a million fingerprints already held, the
// memory a fingerprint costs, and saving and loading a paused queue.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "crawl/fingerprintset.h"
#include "crawl/linkbase.h"

namespace {

snap::CrawlEntry AnyTask() {
    snap::CrawlEntry entry;
    // Every byte is zeroed before the few fields below are set, so all the others start at zero.
    std::memset(&entry, 0, sizeof entry);
    entry.taskId = 1;
    entry.profile = snap::DefaultProfile();
    entry.options = snap::ClearedOptions();
    return entry;
}

snap::LinkItem Link(int64_t n) {
    snap::LinkItem link;
    // Only the number varies, so each n gives a distinct URL and thus a new fingerprint; referrer,
    // task and level are the same for every link.
    link.url = "http://example.test/gallery/" + std::to_string(n) + ".htm";
    link.referrer = "http://example.test/index.htm";
    link.taskId = 1;
    link.level = 1;
    return link;
}

// AddLink with `range` fingerprints already held; the queue is drained as it goes so that only
// the duplicate test grows.
void BM_AddLinkWithVisited(benchmark::State& state) {
    snap::CrawlStats stats;
    snap::CLinkBase store(stats);
    store.SetCrawlEntries({AnyTask()});
    store.closed = false;
    // Taking each link right after adding it keeps the queue empty while the held fingerprints
    // grow to range(0).
    for (int64_t i = 0; i < state.range(0); ++i) {
        store.AddLink(Link(i));
        (void)store.TakeLink();
    }
    // Timed links continue the numbering past the prefill, so none repeats a URL already held.
    int64_t n = state.range(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.AddLink(Link(n++)));
        // Only AddLink is timed; taking the link back out happens with the timer paused.
        state.PauseTiming();
        (void)store.TakeLink();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddLinkWithVisited)->Arg(1000)->Arg(100000)->Arg(1000000);

void BM_FingerprintMemory(benchmark::State& state) {
    for (auto _ : state) {
        snap::CFingerprintSet set;
        // The set is built anew inside the loop, and with Iterations(1) that is one build of
        // range(0) fingerprints of decimal strings.
        for (int64_t i = 0; i < state.range(0); ++i) set.Insert(snap::Md5(std::to_string(i)));
        state.counters["bytesPerLink"] =
            static_cast<double>(set.memoryBytes()) / static_cast<double>(set.size());
    }
}
BENCHMARK(BM_FingerprintMemory)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PauseRoundTrip(benchmark::State& state) {
    char pattern[] = "/tmp/pausebench.XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    const std::string base = folder + "/Pause";
    snap::CrawlStats stats;
    snap::CLinkBase store(stats);
    store.SetCrawlEntries({AnyTask()});
    store.closed = false;
    // Unlike the AddLink case, the links stay queued, so each save and load carries range(0) of
    // them.
    for (int64_t i = 0; i < state.range(0); ++i) store.AddLink(Link(i));

    // A progress sink that reports nothing and never cancels, so the load runs to the end.
    struct Quiet : snap::CPauseLoad {
        void SetTotal(int64_t) override {}
        void Report(bool) override {}
        bool Cancelled() override { return false; }
    } progress;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.SavePaused(base));
        benchmark::DoNotOptimize(store.LoadPaused(base, progress));
    }
    // The folder mkdtemp made is removed together with everything saved into it.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PauseRoundTrip)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
