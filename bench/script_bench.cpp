// The script pass on a typical legacy gallery page: pop-ups in onclick handlers, a jump list,
// a form, rollover and navigation-bar scripts. Timed with the worker's engine reused (as the
// crawl does) and with a new engine for every page (what reuse saves), beside the HTML pass.
// The RSS counter shows the memory the engine adds to a worker.

#include <benchmark/benchmark.h>

#include <string>

#include <QCoreApplication>

#include "analysis/analystwin.h"
#include "processstatus.h"

namespace {

using snap::bench::ResidentKilobytes;

class NullSink : public snap::CLinkSink {
public:
    int AddLink(const snap::LinkItem&) override { return 1; }
};

constexpr char kPageUrl[] = "http://example.test/gallery/index.htm";

std::string LegacyGallery() {
    std::string page =
        "<html><head><title>Kitten Gallery</title>\n"
        "<script language=\"JavaScript\"><!--\n"
        "var over = new Array(); var out = new Array();\n"
        "function preload() { for (var i = 0; i < 8; i++) { over[i] = new Image(); over[i].src = "
        "'nav/on' + i + "
        "'.gif'; } }\n"
        "function swap(n, on) { document.images['nav' + n].src = on ? over[n].src : 'nav/off' + n "
        "+ '.gif'; }\n"
        "function pop(p, w, h) { window.open('big/' + p, 'pic', 'width=' + w + ',height=' + h + "
        "',scrollbars=no'); }\n"
        "//--></script></head>\n"
        "<body onload=\"preload()\" bgcolor=\"#000000\">\n<script>\n"
        "document.write('<table><tr>');\n"
        "for (var i = 0; i < 8; i++) document.write('<td><a href=\"section' + i + '.htm\" "
        "onmouseover=\"swap(' + i + ',1)\"><img name=\"nav' + i + '\" src=\"nav/off' + i + "
        "'.gif\"></a></td>');\n"
        "document.write('</tr></table>');\n</script>\n<table>\n";
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        page += "<tr><td><a href=\"#\" onclick=\"pop('kitten" + n +
                ".jpg',640,480);return false;\">"
                "<img src=\"thumbs/kitten" +
                n + ".jpg\" width=100 height=75 alt=\"Kitten " + n +
                "\"></a></td>"
                "<td><a href=\"javascript:pop('kitten" +
                n + "b.jpg',800,600)\">Large " + n + "</a></td></tr>\n";
    }
    page +=
        "</table>\n<form name=\"jumper\"><select name=\"menu\" "
        "onchange=\"location.href=this.options[this.selectedIndex].value\">\n";
    for (int i = 0; i < 10; ++i)
        page +=
            "<option value=\"page" + std::to_string(i) + ".htm\">Page " + std::to_string(i) + "\n";
    page +=
        "</select></form>\n<form name=\"vote\" method=\"post\" action=\"vote.cgi\"><input "
        "type=\"hidden\" "
        "name=\"id\" value=\"42\"><input type=\"submit\" value=\"Vote\"></form>\n</body></html>\n";
    return page;
}

// The whole analysis of a worker (HTML pass, then script pass) with the worker's engine reused.
void BM_AnalyseLegacyGallery(benchmark::State& state) {
    const std::string page = LegacyGallery();
    NullSink sink;
    const bool scripts = state.range(0) != 0;
    const long before = ResidentKilobytes();
    snap::CAnalystWin win(sink, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            win.Analyse(page.data(), page.size(), kPageUrl, "", 1, 0, scripts));
    }
    state.counters["worker_rss_kb"] = static_cast<double>(ResidentKilobytes() - before);
}
BENCHMARK(BM_AnalyseLegacyGallery)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The script pass alone, engine reused.
void BM_ScriptPassReused(benchmark::State& state) {
    const std::string page = LegacyGallery();
    NullSink sink;
    snap::CAnalystWin win(sink, nullptr);
    (void)win.htmlParser.Analyse(page, kPageUrl, "", 1, 0, true);
    const std::string document = win.htmlParser.scriptDocument;
    for (auto _ : state) {
        benchmark::DoNotOptimize(win.scriptParser.RunScripts(document, kPageUrl, "", 1, 0));
    }
}
BENCHMARK(BM_ScriptPassReused)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The script pass with a new engine for every page.
void BM_ScriptPassNewEngine(benchmark::State& state) {
    const std::string page = LegacyGallery();
    NullSink sink;
    snap::CHtmlParser html(sink, nullptr);
    (void)html.Analyse(page, kPageUrl, "", 1, 0, true);
    for (auto _ : state) {
        snap::CScriptParser parser(sink);
        benchmark::DoNotOptimize(parser.RunScripts(html.scriptDocument, kPageUrl, "", 1, 0));
    }
}
BENCHMARK(BM_ScriptPassNewEngine)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
