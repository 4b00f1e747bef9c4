// The page browser on today's galleries: a page without scripts (skipped), a page whose script
// builds the gallery from a JSON list, and a page that loads jQuery and sets up a small gallery
// of twelve pictures (the library from its Debian file). Each run is one page as the crawl
// worker runs it: the worker's engine reused (reset between pages), the clicks included.

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <QCoreApplication>

#include "analysis/pagebrowser.h"

namespace {

class CTableResources : public snap::CPageResources {
public:
    std::optional<std::string> Fetch(const std::string& url, const std::string&, const std::string&,
                                     size_t) override {
        auto it = bodies.find(url);
        if (it == bodies.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, std::string> bodies;
};

constexpr char kPageUrl[] = "http://example.test/gallery/index.html";

std::string Thumbnails(const std::string& attributes) {
    std::string out;
    for (int i = 1; i <= 12; ++i) {
        const std::string n = std::to_string(i);
        out += "<a href=\"big/" + n + ".jpg\" " + attributes + "><img src=\"th/" + n +
               ".jpg\" alt=\"Picture " + n + "\"></a>\n";
    }
    return out;
}

std::string Page(const std::string& head, const std::string& body) {
    return "<!DOCTYPE html><html><head><title>Gallery</title>" + head +
           "</head><body><h1>Gallery</h1>" + body + "</body></html>";
}

void RunPage(benchmark::State& state, const std::string& page, CTableResources& resources) {
    snap::CPageBrowser browser(&resources);
    snap::PageRun run;
    for (auto _ : state) {
        if (!browser.Run(page, kPageUrl, run)) state.SkipWithError("the page did not run");
        benchmark::DoNotOptimize(run.links.size());
    }
    state.counters["links"] = static_cast<double>(run.links.size());
}

void BM_PageWithoutScripts(benchmark::State& state) {
    CTableResources resources;
    RunPage(state, Page("", Thumbnails("class=\"thumb\"")), resources);
}
BENCHMARK(BM_PageWithoutScripts)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// What a page with scripts costs before its scripts do anything: the engine and its model.
void BM_PageEmptyScript(benchmark::State& state) {
    CTableResources resources;
    RunPage(state, Page("", Thumbnails("class=\"thumb\"") + "<script></script>"), resources);
}
BENCHMARK(BM_PageEmptyScript)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_PageJsonGallery(benchmark::State& state) {
    CTableResources resources;
    std::string list = "[";
    for (int i = 1; i <= 12; ++i) list += (i > 1 ? ",\"" : "\"") + std::to_string(i) + ".jpg\"";
    resources.bodies["http://example.test/gallery/list.json"] = list + "]";
    const std::string page = Page("", R"(<div id="g"></div><script>
        fetch('list.json').then(function (r) { return r.json(); }).then(function (names) {
            var g = document.getElementById('g');
            names.forEach(function (n) {
                var a = document.createElement('a'); a.href = 'big/' + n;
                var img = new Image(); img.src = 'th/' + n; a.appendChild(img); g.appendChild(a);
            });
        });</script>)");
    RunPage(state, page, resources);
}
BENCHMARK(BM_PageJsonGallery)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_PageJqueryGallery(benchmark::State& state) {
    CTableResources resources;
    std::ifstream in("/usr/share/javascript/jquery/jquery.min.js", std::ios::binary);
    std::ostringstream jquery;
    jquery << in.rdbuf();
    resources.bodies["http://example.test/js/jquery.min.js"] = jquery.str();
    const std::string page =
        Page(R"(<script src="/js/jquery.min.js"></script>)",
             "<div id=\"g\">" + Thumbnails("class=\"thumb\"") + R"(</div><img id="view">
        <script>$(function () {
            $('#g a.thumb').on('click', function (e) { e.preventDefault(); $('#view').attr('src', $(this).attr('href')); });
            $('#g').append($('<p class="count">').text($('#g a').length + ' pictures'));
        });</script>)");
    RunPage(state, page, resources);
}
BENCHMARK(BM_PageJqueryGallery)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
