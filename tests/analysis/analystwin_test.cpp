// The page analysis of a worker: the HTML pass, then the script pass, as links in the queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analystwin.h"
#include "analysistestsupport.h"

namespace snap {
namespace {

constexpr char kPageUrl[] = "http://example.test/g/index.htm";

// The links the script pass added: those of the full analysis after the HTML pass's own.
std::vector<LinkItem> ScriptLinks(const std::string& page, const std::string& description = "") {
    test::CollectingSink htmlOnly;
    CAnalystWin htmlWin(htmlOnly, nullptr);
    EXPECT_EQ(htmlWin.Analyse(page.data(), page.size(), kPageUrl, description, 3, 1, false), 1);
    test::CollectingSink all;
    CAnalystWin win(all, nullptr);
    EXPECT_EQ(win.Analyse(page.data(), page.size(), kPageUrl, description, 3, 1, true), 1);
    return {all.links.begin() + static_cast<long>(htmlOnly.links.size()), all.links.end()};
}

// A legacy gallery page: a pop-up in an onclick handler (rewritten into an anchor-writing
// statement whose top-level return needs the function-body mend), a script link, a form posted
// by script, an anchor written with a quoted address, a navigation the rewriter leaves alone
// (no ';' at the end of its line) and a mailto address.
const char kGallery[] =
    "<html><head><title>Cat Gallery</title></head><body>\n"
    "<a href=\"#\" onclick=\"window.open('big/cat1.jpg','w','width=600');return false;\">Cat "
    "one</a>\n"
    "<a href=\"javascript:show('cat2.jpg')\">Cat two</a>\n"
    "<script>function show(p) { window.open('big/' + p); }</script>\n"
    "<form name=\"f\" method=\"post\" action=\"vote.cgi\"><input name=\"a\" value=\"1\">"
    "<input name=\"b\" value=\"2\"></form>\n"
    "<script>document.f.submit()</script>\n"
    "<script>document.write(\"<a href=\\\"'quoted.htm'\\\">Quoted</a>\")</script>\n"
    "<script>location.href='mailto:me@example.test'</script>\n"
    "<script>location.href='nav.htm'</script>\n"
    "</body></html>\n";

TEST(AnalystWin, ScriptPassQueuesWhatThePageWouldVisit) {
    const std::vector<LinkItem> links = ScriptLinks(kGallery, "Cats of the week");
    struct Expected {
        std::string url, description, postData;
    };
    const std::vector<Expected> expected = {
        {"http://example.test:80/g/vote.cgi", "Cats of the week", "a=1&b=2"},
        {"http://example.test:80/g/nav.htm", "Cats of the week", ""},
        {"http://example.test:80/g/quoted.htm", "Quoted", ""},
        {"http://example.test:80/g/big/cat1.jpg", "Cats of the week", ""},
        {"http://example.test:80/g/big/cat2.jpg", "Cats of the week", ""},
    };
    ASSERT_EQ(links.size(), expected.size());
    for (size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i].url, expected[i].url);
        EXPECT_EQ(links[i].description, expected[i].description) << links[i].url;
        EXPECT_EQ(links[i].postData, expected[i].postData) << links[i].url;
        EXPECT_EQ(links[i].referrer, kPageUrl);
        EXPECT_EQ(links[i].taskId, 3);
        EXPECT_EQ(links[i].level, 2);
        EXPECT_EQ(links[i].kind, 0);
    }
}

TEST(AnalystWin, DescriptionsFromTextThenDescriptionThenTitle) {
    const std::string page =
        "<title>Cat Gallery</title><script>document.write('<a href=\"t.htm\">  Tabby  </a>"
        "<img src=\"i.jpg\">'); location = 'n.htm';</script>";
    struct Row {
        std::string description;
        std::vector<std::string> expected;  // for t.htm, i.jpg, n.htm
    };
    for (const Row& row : {Row{"Long enough", {"Tabby", "Long enough", "Long enough"}},
                           Row{"Short", {"Tabby", "Cat Gallery", "Cat Gallery"}}}) {
        const std::vector<LinkItem> links = ScriptLinks(page, row.description);
        std::vector<std::string> descriptions;
        for (const LinkItem& l : links) descriptions.push_back(l.description);
        EXPECT_EQ(descriptions, row.expected) << row.description;
    }
}

TEST(AnalystWin, NoScriptPassWithoutScriptsOrScriptDocument) {
    test::CollectingSink sink;
    CAnalystWin win(sink, nullptr);
    const std::string page = "<a href=\"a.htm\">a</a><script>location='s.htm'</script>";
    EXPECT_EQ(win.Analyse(page.data(), page.size(), kPageUrl, "", 1, 0, false), 1);
    EXPECT_EQ(sink.urls(), std::vector<std::string>{"http://example.test:80/g/a.htm"});

    // Only the first 262143 bytes of a longer page are analysed, by both passes.
    sink.links.clear();
    std::string longPage = "<a href=\"first.htm\">f</a>" + std::string(262143, ' ');
    longPage += "<a href=\"late.htm\">l</a><script>location.href='late2.htm'</script>";
    EXPECT_EQ(win.Analyse(longPage.data(), longPage.size(), kPageUrl, "", 1, 0, true), 1);
    EXPECT_EQ(sink.urls(), std::vector<std::string>{"http://example.test:80/g/first.htm"});
}

// The page pass comes after the other two and leaves their links as they were: the same
// addresses, descriptions and order. Its own links follow, each once, with the page as
// referrer and the next level; only the first 262143 bytes are read by it too.
TEST(AnalystWin, PagePassAddsAfterTheOtherPassesWithoutChangingThem) {
    const std::string page = std::string(kGallery) +
                             "<img src=\"t/a.jpg\" data-src=\"big/a.jpg\">"
                             "<script>var more = ['big/b.png', 'big/a.jpg'];</script>";
    for (const bool scripts : {false, true}) {
        test::CollectingSink before;
        CAnalystWin plain(before, nullptr);
        EXPECT_EQ(plain.Analyse(page.data(), page.size(), kPageUrl, "", 3, 1, scripts), 1);
        test::CollectingSink after;
        CAnalystWin modern(after, nullptr);
        EXPECT_EQ(modern.Analyse(page.data(), page.size(), kPageUrl, "", 3, 1, scripts, true), 1);
        ASSERT_GE(after.links.size(), before.links.size());
        for (size_t i = 0; i < before.links.size(); ++i) {
            EXPECT_EQ(after.links[i].url, before.links[i].url) << i;
            EXPECT_EQ(after.links[i].description, before.links[i].description) << i;
        }
        const std::vector<std::string> all = after.urls();
        const std::vector<std::string> added(all.begin() + static_cast<long>(before.links.size()),
                                             all.end());
        // The pop-up addresses of the page's handlers are found again by the text rule (the
        // queue drops them); the new ones are there once each.
        for (const char* expected :
             {"http://example.test:80/g/big/a.jpg", "http://example.test:80/g/big/b.png"}) {
            EXPECT_EQ(std::count(added.begin(), added.end(), expected), 1) << expected;
        }
        EXPECT_EQ(std::set<std::string>(added.begin(), added.end()).size(), added.size());
        for (size_t i = before.links.size(); i < after.links.size(); ++i) {
            EXPECT_EQ(after.links[i].referrer, kPageUrl);
            EXPECT_EQ(after.links[i].level, 2);
            EXPECT_EQ(after.links[i].taskId, 3);
        }
    }

    test::CollectingSink cut;
    CAnalystWin win(cut, nullptr);
    std::string longPage = std::string(262143, ' ') + "<img data-src=\"late.jpg\">";
    EXPECT_EQ(win.Analyse(longPage.data(), longPage.size(), kPageUrl, "", 1, 0, true, true), 1);
    EXPECT_TRUE(cut.links.empty());
}

// A file the other passes queued is not queued again by the page pass under another form of its
// address (the port written out or not, the host in capitals).
TEST(AnalystWin, PagePassQueuesNoOtherFormOfAnAddressQueuedBefore) {
    const std::string page =
        "<a href=\"big/a.jpg\">a</a><script>var x = ['http://EXAMPLE.test/g/big/a.jpg', "
        "'http://example.test/g/big/b.jpg', 'big/b.jpg'];</script>";
    test::CollectingSink sink;
    CAnalystWin win(sink, nullptr);
    EXPECT_EQ(win.Analyse(page.data(), page.size(), kPageUrl, "", 1, 0, false, true), 1);
    EXPECT_EQ(sink.urls(), (std::vector<std::string>{"http://example.test:80/g/big/a.jpg",
                                                     "http://example.test/g/big/b.jpg"}));
}

// Pages of every kind, hostile ones among them, on several workers at once: each worker gets
// the links of its own pages only, and a stop request ends a worker's pass at once.
TEST(AnalystWin, WorkersRunTheirPagesSideBySide) {
    const std::vector<std::pair<std::string, std::string>> pages = {
        {kGallery, "http://example.test:80/g/big/cat1.jpg"},
        {"<script>location='before.htm'; while (true) {}</script>",
         "http://example.test:80/g/before.htm"},
        {"<script>function f() { f(); } f();</script><script>location='after.htm'</script>",
         "http://example.test:80/g/after.htm"},
        {"<script>location='w.htm'; for (;;) document.write('<b>endless</b>');</script>",
         "http://example.test:80/g/w.htm"},
        {"<form name=\"f\"><select name=\"s\" onchange=\"location=value\"><option value=\"o1.htm\">"
         "<option value=\"o2.htm\"></select></form>",
         "http://example.test:80/g/o2.htm"},
    };
    constexpr int kWorkers = 4;
    std::vector<std::thread> workers;
    std::atomic<int> failures{0};
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            test::CollectingSink sink;
            CAnalystWin win(sink, nullptr);
            for (size_t p = 0; p < pages.size(); ++p) {
                const auto& [page, expected] = pages[(p + static_cast<size_t>(w)) % pages.size()];
                sink.links.clear();
                const std::string url = "http://example.test/g/" + std::to_string(w) + ".htm";
                if (win.Analyse(page.data(), page.size(), url, "", w, 0, true) != 1) ++failures;
                const std::vector<std::string> urls = sink.urls();
                if (std::find(urls.begin(), urls.end(), expected) == urls.end()) {
                    ADD_FAILURE() << "worker " << w << " misses " << expected;
                    ++failures;
                }
                for (const LinkItem& l : sink.links) {
                    if (l.referrer != url || l.taskId != w) ++failures;
                }
            }
        });
    }
    // One more worker stopped while its page loops.
    test::CollectingSink stoppedSink;
    std::atomic<int> stoppedResult{-1};
    std::atomic<CAnalystWin*> stoppedWin{nullptr};
    std::thread stopped([&] {
        CAnalystWin win(stoppedSink, nullptr);
        stoppedWin = &win;
        const std::string page = "<script>while (true) {}</script>";
        stoppedResult = win.Analyse(page.data(), page.size(), kPageUrl, "", 1, 0, true);
        while (stoppedWin.load() != nullptr) std::this_thread::yield();
    });
    while (stoppedWin.load() == nullptr) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stoppedWin.load()->Interrupt();
    while (stoppedResult.load() == -1) std::this_thread::yield();
    stoppedWin = nullptr;
    stopped.join();
    for (std::thread& t : workers) t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(stoppedResult.load(), 0);
    EXPECT_TRUE(stoppedSink.links.empty());
}

}  // namespace
}  // namespace snap
