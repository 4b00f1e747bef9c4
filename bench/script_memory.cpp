// Memory of one worker across many pages: runs 10,000 generated pages (galleries, pages built
// from random script and markup pieces, now and then a hostile one) through one CAnalystWin,
// as a crawl worker would, and prints the resident set size as it goes. It should level off
// after the first pages.
//
//   script_memory [PAGES]

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "analysis/analystwin.h"
#include "processstatus.h"

namespace {

using snap::bench::ResidentKilobytes;

// Counts every link the analysis reports, so the printed total shows the pages were really
// analysed while memory is watched.
class CountingSink : public snap::CLinkSink {
public:
    int AddLink(const snap::LinkItem&) override {
        ++count;
        return 1;
    }
    long count = 0;
};

// Markup pieces; Fill puts a number from 0 to 49 in place of each {n}.
const std::vector<std::string> kMarkup = {
    "<a href=\"p{n}.htm\">Page {n}</a>",
    "<img src=\"t{n}.jpg\" name=\"i{n}\">",
    "<div id=\"d{n}\"><b>x</b></div>",
    "<form name=\"f{n}\" method=\"post\" action=\"a{n}.cgi\"><input name=\"q\" value=\"{n}\">"
    "<select name=\"s\" onchange=\"location=value\"><option value=\"o{n}.htm\">o</select></form>",
    "<a href=\"#\" onclick=\"window.open('big/{n}.jpg');return false;\">big</a>",
    "<iframe src=\"f{n}.htm\"></iframe>",
    "<table><tr><td>cell {n}</td></tr></table>",
    "<p>text {n} &amp; more</p>"};

// Script statements, among them ones that throw, fail to parse, build a cyclic object, schedule a
// timer or submit a form, so the engine meets errors as well as work.
const std::vector<std::string> kStatements = {
    "document.write('<a href=\"w{n}.htm\">w</a>');",
    "location.href='l{n}.htm'",
    "var v{n} = {n};",
    "function g{n}(x) { return x + {n}; }",
    "document.getElementById('d{n}') && (d{n}.innerHTML = '<i>{n}</i>');",
    "if (document.f{n}) document.f{n}.submit();",
    "var e = document.createElement('a'); e.href='c{n}.htm';"
    " document.body.appendChild(e);",
    "for (var k = 0; k < 20; k++) document.write('<span>' + k + '</span>');",
    "window.open('o{n}.jpg');",
    "alert('{n}'); confirm('{n}');",
    "var o = {a: [1, 2, {n}]}; o.a.push(o);",
    "undefinedFunction{n}();",
    "document.images.length + document.links.length + document.all.length;",
    "syntax error {n} (",
    "setTimeout(function () { location = 'never.htm'; }, 10);",
    "window.x{n} = document.forms;"};

// After a replacement the search resumes at the inserted digits, which never contain {n}; for
// example p{n}.htm with 7 gives p7.htm.
std::string Fill(std::string text, int n) {
    const std::string number = std::to_string(n);
    for (size_t at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at))
        text.replace(at, 3, number);
    return text;
}

std::string GeneratedPage(std::mt19937& random, int index) {
    std::string page = "<html><head><title>Page " + std::to_string(index) + "</title></head><body>";
    // Between 5 and 34 pieces, each a script block one time in three and a markup piece otherwise.
    const int pieces = 5 + static_cast<int>(random() % 30);
    for (int i = 0; i < pieces; ++i) {
        const int n = static_cast<int>(random() % 50);
        if (random() % 3 == 0) {
            page += "<script>";
            // The bound is drawn again at every check, so a block holds at least one statement and
            // at most four.
            for (int s = 0; s < 1 + static_cast<int>(random() % 4); ++s)
                page += Fill(kStatements[random() % kStatements.size()], n) + "\n";
            page += "</script>";
        } else {
            page += Fill(kMarkup[random() % kMarkup.size()], n);
        }
    }
    return page + "</body></html>";
}

// Kinds 0 to 2 are endless recursion, endless document.write and endless element creation; any
// other kind is an empty endless loop.
std::string HostilePage(int kind) {
    switch (kind) {
        case 0:
            return "<script>function f(n) { return f(n + 1) + 1; } f(0);</script>";
        case 1:
            return "<script>for (;;) document.write('<a href=\"w.htm\">endless</a>');</script>";
        case 2:
            return "<script>var a = []; for (;;) a.push(document.createElement('div'));</script>";
        default:
            return "<script>while (true) {}</script>";
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // A count that atoi cannot read gives 0, and then only the first line is printed.
    const int pages = argc > 1 ? std::atoi(argv[1]) : 10000;
    // A fixed seed, so every run analyses the same pages.
    std::mt19937 random(8);
    CountingSink sink;
    const long start = ResidentKilobytes();
    std::printf("pages %6d  rss %7ld kB (before the engine)\n", 0, start);
    snap::CAnalystWin win(sink, nullptr);
    for (int i = 1; i <= pages; ++i) {
        // With 10,000 pages, page 500 gets kind 1, page 1000 kind 2 and page 1500 kind 0, while
        // pages 5000 and 10000 get the endless loop.
        std::string page;
        // One hostile page in 500, an endless loop (3 s) only twice in the run.
        if (i % 500 == 0)
            page = HostilePage(i == pages / 2 || i == pages ? 3 : (i / 500) % 3);
        else
            page = GeneratedPage(random, i);
        (void)win.Analyse(page.data(), page.size(), "http://example.test/dir/page.htm", "", 1, 0,
                          true);
        // Reported after the first page, the 100th and every 1000th; the flush makes each line
        // appear at once when output goes to a file or pipe.
        if (i == 1 || i == 100 || i % 1000 == 0) {
            std::printf("pages %6d  rss %7ld kB  links %ld\n", i, ResidentKilobytes(), sink.count);
            std::fflush(stdout);
        }
    }
    return 0;
}
