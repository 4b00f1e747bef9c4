// URL parsing and link resolution per call: every found link is resolved, and every queued
// link is parsed by the acceptance rules and again by the transfer.

#include <benchmark/benchmark.h>

#include <string>

#include "net/linkresolver.h"
#include "net/urlparser.h"

namespace {

// The parser is built once, outside the timed loop, so each iteration measures only Parse on a
// short address with no escapes and no dot segments.
void BM_ParseShort(benchmark::State& state) {
    snap::CURLParser url;
    for (auto _ : state)
        benchmark::DoNotOptimize(url.Parse("http://example.test/gallery/cats/a.jpg"));
}

void BM_ParseEscapedWithDots(benchmark::State& state) {
    snap::CURLParser url;
    // The text holds user info, a port, spaces, brackets, "." and ".." segments, and a query and
    // fragment that hold "/a/../b". It is built once so that making the string is not timed.
    const std::string text =
        "https://anna:pw@pictures.example.test:8443/my albums/2024/./summer/../winter/"
        "snow day [1].jpg?size=large&from=/a/../b#top";
    for (auto _ : state) benchmark::DoNotOptimize(url.Parse(text));
}

// This address has no scheme before the host.
void BM_ParseRefused(benchmark::State& state) {
    snap::CURLParser url;
    for (auto _ : state) benchmark::DoNotOptimize(url.Parse("pics.example.test/a.jpg"));
}

// All four resolve benchmarks share this body. The page address puts relative links in the
// gallery/cats folder, and only ResolveLink is timed.
void Resolve(benchmark::State& state, const char* link) {
    snap::CLinkResolver resolver;
    resolver.pageUrl = "http://example.test/gallery/cats/index.htm";
    for (auto _ : state) benchmark::DoNotOptimize(resolver.ResolveLink(link));
}

void BM_ResolveRelative(benchmark::State& state) {
    // The leading ".." climbs above the page's own folder.
    Resolve(state, "../dogs/thumbs/a.jpg");
}
void BM_ResolveRootRelative(benchmark::State& state) {
    Resolve(state, "/images/b.gif?x=1");
}
void BM_ResolveAbsolute(benchmark::State& state) {
    Resolve(state, "http://cdn.example.test/p/c.png");
}
void BM_ResolveScript(benchmark::State& state) {
    // This is a javascript: link rather than a path.
    Resolve(state, "javascript:openWindow('big.jpg')");
}

BENCHMARK(BM_ParseShort);
BENCHMARK(BM_ParseEscapedWithDots);
BENCHMARK(BM_ParseRefused);
BENCHMARK(BM_ResolveRelative);
BENCHMARK(BM_ResolveRootRelative);
BENCHMARK(BM_ResolveAbsolute);
BENCHMARK(BM_ResolveScript);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
