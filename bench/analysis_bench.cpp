// Throughput of the page link extractor and the script rewriter, on a picture-gallery page,
// on script text and on pages built to hurt (every byte a '<', thousands of cut-out scripts);
// and of the page pass's markup and text rules on a gallery of today (srcset, lazy-loading data
// attributes, captions, an inline JSON list) of about 50 KB and of the largest page size, and
// on pages built to hurt them.

#include <benchmark/benchmark.h>

#include <string>

#include "analysis/htmlparser.h"
#include "analysis/pagelinks.h"
#include "analysis/scriptrewriter.h"

namespace {

// Accepts each link and keeps nothing, returning 1 every time, so the timing covers the parser's
// own work and not the storing of links.
class NullSink : public snap::CLinkSink {
public:
    int AddLink(const snap::LinkItem&) override { return 1; }
};

// Cells are added until the page reaches kMaxPage - 400. One cell is under 250 bytes even with
// long numbers, so the margin also covers the closing tags and the page stays within kMaxPage.
// Each cell has one anchor to a full photo and one img thumbnail, so the link count grows with the
// cell count.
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

// Repeated blocks with a window.open call naming a picture, a '>' comparison, quoted strings and
// CRLF line ends. The loop stops after the first append that reaches 100 * 1024 bytes.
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

// One parser is built before the loop and reused for every iteration, so any state it keeps
// between calls is part of what is timed. The benchmarks that call this differ only in the page
// and the last argument.
void RunAnalyse(benchmark::State& state, const std::string& page, bool scripts) {
    NullSink sink;
    snap::CHtmlParser parser(sink, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            parser.Analyse(page, "http://example.test/gallery/index.htm", "", 1, 0, scripts));
    }
    // Iterations times page size makes the reported rate page bytes per second, which lets pages
    // of different sizes be compared.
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

// Every byte can open a tag and none is ever closed.
void BM_AnalyseAllOpeningBrackets(benchmark::State& state) {
    RunAnalyse(state, std::string(snap::CHtmlParser::kMaxPage, '<'), true);
}
BENCHMARK(BM_AnalyseAllOpeningBrackets);

// Each piece is 34 bytes: one tiny script and one link. Appending stops once the page reaches
// kMaxPage - 40, so it ends at most 7 bytes short of kMaxPage.
void BM_AnalyseManyScripts(benchmark::State& state) {
    std::string page;
    while (page.size() < snap::CHtmlParser::kMaxPage - 40)
        page += "<script>f()</script><a href=x.htm>";
    RunAnalyse(state, page, true);
}
BENCHMARK(BM_AnalyseManyScripts);

// A gallery page as today's generators and lightbox galleries write it, about size bytes.
std::string ModernGalleryPage(size_t size) {
    std::string page =
        "<!DOCTYPE html><html lang=en><head><meta charset=utf-8><title>Harbour</title>"
        "<meta property=\"og:image\" content=\"/photos/cover.jpg\">"
        "<link rel=stylesheet href=\"css/gallery.css\"><script src=\"js/jquery.min.js\">"
        "</script><style>.hero{background:url(img/hero.jpg) center/cover}</style></head><body>"
        "<nav><a href=\"/\">Home</a> <a href=\"../\">Up</a></nav><main class=grid>\n";
    // The JSON list is built beside the figures but placed after </main>, so the loop bound counts
    // both strings. The 600 bytes leave room for the list's tail and the closing tags; for 50 KB
    // the loop stops once the two reach 50600 bytes.
    std::string list = "<script>var photos = [";
    for (int i = 0; page.size() + list.size() < size - 600; ++i) {
        const std::string n = std::to_string(i);
        page += "<figure class=\"item\"><a href=\"photos/" + n +
                ".jpg\" data-fancybox=\"gallery\" data-caption=\"Photo " + n +
                "\"><picture><source type=\"image/webp\" srcset=\"thumbs/" + n +
                ".webp 1x, thumbs/" + n +
                "@2x.webp 2x\"><img class=lazy src=\"data:image/gif;"
                "base64,R0lGODlhAQABAAAAACw=\" data-src=\"thumbs/" +
                n + ".jpg\" srcset=\"thumbs/" + n + "-480.jpg 480w, thumbs/" + n +
                "-960.jpg 960w\" alt=\"Photo " + n +
                "\" width=240 height=180></picture></a><figcaption>Photo &amp; note " + n +
                "</figcaption></figure>\n";
        // The slash is written as \/ in the page, as JSON allows.
        list += "{\"src\":\"photos\\/" + n + ".jpg\",\"w\":1600,\"h\":1200},";
    }
    list +=
        "];\n$(function(){ $('.lazy').each(function(){ this.src = this.dataset.src; }); });"
        "</script>";
    return page + "</main>" + list + "</body></html>";
}

// clear() keeps the vector's capacity, so later iterations do not grow it again. After the loop it
// holds one pass's links, reported as the links counter. With both flags set, both readers append
// to the same vector, so the count is their sum, including any link both find.
void RunPageLinks(benchmark::State& state, const std::string& page, bool markup, bool text) {
    std::vector<snap::PageLink> found;
    for (auto _ : state) {
        found.clear();
        if (markup) snap::ReadPageMarkup(page, "http://example.test/gallery/index.htm", found);
        if (text) snap::ReadPictureStrings(page, "http://example.test/gallery/index.htm", found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["links"] = static_cast<double>(found.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page.size()));
}

void BM_PageMarkupGallery50K(benchmark::State& state) {
    RunPageLinks(state, ModernGalleryPage(50 * 1024), true, false);
}
BENCHMARK(BM_PageMarkupGallery50K);

void BM_PictureStringsGallery50K(benchmark::State& state) {
    RunPageLinks(state, ModernGalleryPage(50 * 1024), false, true);
}
BENCHMARK(BM_PictureStringsGallery50K);

void BM_PageLinksGallery50K(benchmark::State& state) {
    RunPageLinks(state, ModernGalleryPage(50 * 1024), true, true);
}
BENCHMARK(BM_PageLinksGallery50K);

void BM_PageLinksGalleryLargest(benchmark::State& state) {
    RunPageLinks(state, ModernGalleryPage(snap::CHtmlParser::kMaxPage), true, true);
}
BENCHMARK(BM_PageLinksGalleryLargest);

// Pages built to hurt the two rules, each of the largest size.
std::string Repeated(std::string_view piece) {
    // Only whole pieces are added, and only while the page stays within kMaxPage. For example, the
    // 8-byte "a.jpg", piece gives kMaxPage / 8 copies, rounded down, so the page is at most 7
    // bytes short.
    std::string page;
    while (page.size() + piece.size() <= snap::CHtmlParser::kMaxPage) page += piece;
    return page;
}

void BM_PageLinksHostile(benchmark::State& state) {
    static const std::string_view kPieces[] = {
        "<",           // every byte starts a tag
        "'",           // every byte is a quote
        "\"a.jpg\",",  // every string is a picture
        "<img srcset=\"a.jpg, b.jpg, c.jpg\" data-a=a.jpg data-b='{\"x\":\"c.jpg\"}'>",
        "<div style=\"background:url(a.jpg)\" data-x=\"a.jpg 1x, b.jpg 2x\">",
        "<figure><picture><img alt=x srcset=\"a.jpg 2x\">",  // scopes never closed
        "<!--",                                              // comments never closed
        "<script>",                                          // a raw-text element never closed
    };
    RunPageLinks(state, Repeated(kPieces[state.range(0)]), true, true);
}
// Runs the benchmark once for each argument 0 to 7, one per piece of kPieces; state.range(0) picks
// the piece.
BENCHMARK(BM_PageLinksHostile)->DenseRange(0, 7);

void BM_Rewrite(benchmark::State& state) {
    // The script is built once, outside the timed loop, so the rate covers only the rewrite.
    const std::string script = ScriptText();
    for (auto _ : state) benchmark::DoNotOptimize(snap::RewriteScript(script));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_Rewrite);

}  // namespace

// Supplies main, which reads the Google Benchmark command-line flags and runs every registered
// benchmark.
BENCHMARK_MAIN();
