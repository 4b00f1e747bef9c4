// The page pass over a whole page: what it queues, once each, and the JSON lists of scripts the
// engine cannot run.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "analysis/htmlparser.h"
#include "analysis/pagepass.h"
#include "analysistestsupport.h"

namespace snap {
namespace {

class TableResources : public CPageResources {
public:
    std::optional<std::string> Fetch(const std::string& url, const std::string&, const std::string&,
                                     size_t) override {
        ++requests[url];
        const auto it = bodies.find(url);
        if (it == bodies.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, std::string> bodies;
    std::map<std::string, int> requests;
};

// A gallery whose script is written for a newer engine (an async function does not compile
// here): the JSON list it names is read all the same, within the request cap, and only on the
// page's own site.
TEST(PagePass, JsonListsOfScriptsTheEngineCannotRun) {
    std::string script =
        "<script>async function show() { const r = await fetch('photos.json');"
        " const list = await r.json(); }\n";
    for (int i = 0; i < 10; ++i)
        script += "var more" + std::to_string(i) + " = 'm" + std::to_string(i) + ".json';\n";
    script += "var other = 'http://elsewhere.test/list.json';</script>";
    TableResources site;
    site.bodies["http://example.test:80/g/photos.json"] =
        R"({"items": [{"full": "big\/1.jpg"}, {"full": "/pics/2.png"}]})";
    test::CollectingSink sink;
    CHtmlParser html(sink, nullptr);
    CPagePass pass(sink, &site, html);
    EXPECT_EQ(pass.Analyse(script, "http://example.test/g/index.html", "", "T", 1, 0, true), 1);
    EXPECT_EQ(sink.urls(), (std::vector<std::string>{"http://example.test:80/g/big/1.jpg",
                                                     "http://example.test:80/pics/2.png"}));
    EXPECT_EQ(pass.requests(), 1);
    int made = 0;
    for (const auto& [url, count] : site.requests) made += count;
    EXPECT_EQ(made, CPageBrowser::kMaxRequests);
    EXPECT_EQ(site.requests.count("http://elsewhere.test/list.json"), 0u);

    // Without scripts nothing is requested for them.
    site.requests.clear();
    sink.links.clear();
    EXPECT_EQ(pass.Analyse(script, "http://example.test/g/index.html", "", "T", 1, 0, false), 1);
    EXPECT_TRUE(site.requests.empty());
}

}  // namespace
}  // namespace snap
