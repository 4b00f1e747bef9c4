// What the page pass loads: a site's scripts once per worker, everything else every time.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "analysis/htmlparser.h"
#include "analysis/pagesources.h"
#include "analysistestsupport.h"

namespace snap {
namespace {

// Answers from a table and counts the requests by address.
class CountingResources : public CPageResources {
public:
    std::optional<std::string> Fetch(const std::string& url, const std::string&, const std::string&,
                                     size_t maxBytes) override {
        ++requests[url];
        const auto it = bodies.find(url);
        if (it == bodies.end()) return std::nullopt;
        return it->second.substr(0, maxBytes);
    }
    std::map<std::string, std::string> bodies;
    std::map<std::string, int> requests;
};

TEST(PageSources, ScriptsAreFetchedOncePerWorkerAndAnswersEveryTime) {
    test::CollectingSink sink;
    test::TableFetcher markupFetcher;
    markupFetcher.scripts["http://example.test:80/lib.js"] = "var lib = 1;";
    CHtmlParser html(sink, &markupFetcher);
    const std::string page = "<script src=\"lib.js\"></script>";
    ASSERT_EQ(html.Analyse(page, "http://example.test/", "", 1, 0, true), 1);

    CountingResources network;
    network.bodies = {{"http://example.test:80/app.JS?v=2", "go();"},
                      {"http://example.test:80/list.json", "[\"a.jpg\"]"},
                      {"http://example.test:80/lib.js", "not this copy"}};
    CPageSources sources(&network, html);
    for (int page = 0; page < 3; ++page) {
        // The markup pass's copy serves without a request.
        EXPECT_EQ(sources.Fetch("http://example.test:80/lib.js", "r", "", 1000), "var lib = 1;");
        EXPECT_EQ(sources.Fetch("http://example.test:80/app.JS?v=2", "r", "", 1000), "go();");
        EXPECT_EQ(sources.Fetch("http://example.test:80/list.json", "r", "", 1000), "[\"a.jpg\"]");
        EXPECT_EQ(sources.Fetch("http://example.test:80/app.JS?v=2", "r", "x=1", 1000), "go();");
        EXPECT_EQ(sources.Fetch("http://example.test:80/gone.js", "r", "", 1000), std::nullopt);
    }
    EXPECT_EQ(network.requests["http://example.test:80/lib.js"], 0);
    // Once for the kept GET; the POST is a request of the page's scripts, made every time.
    EXPECT_EQ(network.requests["http://example.test:80/app.JS?v=2"], 1 + 3);
    EXPECT_EQ(network.requests["http://example.test:80/list.json"], 3);
    // A script that could not be had is asked for again on the next page.
    EXPECT_EQ(network.requests["http://example.test:80/gone.js"], 3);

    // Without a fetcher only the kept scripts are there.
    CPageSources offline(nullptr, html);
    EXPECT_EQ(offline.Fetch("http://example.test:80/lib.js", "r", "", 1000), "var lib = 1;");
    EXPECT_EQ(offline.Fetch("http://example.test:80/list.json", "r", "", 1000), std::nullopt);
}

}  // namespace
}  // namespace snap
