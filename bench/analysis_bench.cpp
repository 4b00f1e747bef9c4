// Throughput of the page link extractor and the script rewriter, on a picture-gallery page,
// on script text and on pages built to hurt (every byte a '<', thousands of cut-out scripts).

#include <benchmark/benchmark.h>

#include <string>

#include "analysis/htmlparser.h"
#include "analysis/scriptrewriter.h"

namespace {

class NullSink : public snap::CLinkSink {
public:
    int AddLink(const snap::LinkItem&) override { return 1; }
};

std::string GalleryPage() {
    std::string page = "<html><head><title>Gallery</title></head><body>\n";
    for (int i = 0; page.size() < snap::CHtmlParser::kMaxPage - 400; ++i) {
        const std::string n = std::to_string(i);
        page += "<div class=\"cell\"><a href=\"photos/" + n + ".jpg\" title=\"Photo " + n +
                "\"><img src=\"thumbs/" + n + ".jpg\" alt=\"Photo " + n +
                "\" width=100 height=90></a><br>Photo number " + n + "</div>\n";
    }
    return page + "</body></html>";
}

std::string ScriptText() {
    std::string script;
    for (int i = 0; script.size() < 100 * 1024; ++i) {
        const std::string n = std::to_string(i);
        script += "function show" + n + "() { window.open('big/" + n +
                  ".jpg','w','width=600'); if (x > 1) { alert('no'); } }\r\nvar a" + n +
                  " = \"text\";\r\n";
    }
    return script;
}

void RunAnalyse(benchmark::State& state, const std::string& page, bool scripts) {
    NullSink sink;
    snap::CHtmlParser parser(sink, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            parser.Analyse(page, "http://example.test/gallery/index.htm", "", 1, 0, scripts));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page.size()));
}

void BM_AnalyseGallery(benchmark::State& state) {
    RunAnalyse(state, GalleryPage(), false);
}
BENCHMARK(BM_AnalyseGallery);

void BM_AnalyseGalleryWithScripts(benchmark::State& state) {
    RunAnalyse(state, GalleryPage(), true);
}
BENCHMARK(BM_AnalyseGalleryWithScripts);

void BM_AnalyseAllOpeningBrackets(benchmark::State& state) {
    RunAnalyse(state, std::string(snap::CHtmlParser::kMaxPage, '<'), true);
}
BENCHMARK(BM_AnalyseAllOpeningBrackets);

void BM_AnalyseManyScripts(benchmark::State& state) {
    std::string page;
    while (page.size() < snap::CHtmlParser::kMaxPage - 40)
        page += "<script>f()</script><a href=x.htm>";
    RunAnalyse(state, page, true);
}
BENCHMARK(BM_AnalyseManyScripts);

void BM_Rewrite(benchmark::State& state) {
    const std::string script = ScriptText();
    for (auto _ : state) benchmark::DoNotOptimize(snap::RewriteScript(script));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_Rewrite);

}  // namespace

BENCHMARK_MAIN();
