// The page browser: today's pages run as they are, and the addresses their scripts use are found.

#include "analysis/pagebrowser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace snap {
namespace {

// Answers from a table of addresses; remembers what was asked.
class CTableResources : public CPageResources {
public:
    std::optional<std::string> Fetch(const std::string& url, const std::string&,
                                     const std::string& postData, size_t maxBytes) override {
        asked.push_back(postData.empty() ? url : url + " POST " + postData);
        auto it = bodies.find(url);
        if (it == bodies.end()) return std::nullopt;
        return it->second.substr(0, maxBytes);
    }
    std::map<std::string, std::string> bodies;
    std::vector<std::string> asked;
};

const std::string kPage = "http://site.test/gallery/index.html";

bool Found(const PageRun& run, const std::string& url) {
    return std::any_of(run.links.begin(), run.links.end(),
                       [&](const PageLink& l) { return l.url == url; });
}

std::string Html(const std::string& body, const std::string& head = "") {
    return "<!DOCTYPE html><html><head>" + head + "</head><body>" + body + "</body></html>";
}

class PageBrowserTest : public ::testing::Test {
protected:
    PageRun RunPage(const std::string& page, const std::string& url = kPage) {
        PageRun run;
        EXPECT_TRUE(browser.Run(page, url, run));
        return run;
    }
    CTableResources resources;
    CPageBrowser browser{&resources};
};

TEST_F(PageBrowserTest, JsonListFetchedBuildsPictures) {
    resources.bodies["http://site.test/gallery/photos.json"] =
        R"({"photos":[{"full":"big/one.jpg"},{"full":"/pics/two.jpg"}]})";
    const PageRun run = RunPage(Html(R"(<div id="g"></div><script>
        fetch('photos.json').then(function (r) { return r.json(); }).then(function (d) {
            var g = document.getElementById('g');
            d.photos.forEach(function (p) {
                var img = document.createElement('img');
                img.src = p.full;
                g.appendChild(img);
            });
        });
    </script>)"));
    EXPECT_TRUE(Found(run, "http://site.test/gallery/big/one.jpg"));
    EXPECT_TRUE(Found(run, "http://site.test/pics/two.jpg"));
    ASSERT_EQ(run.answers.size(), 1u);
    EXPECT_EQ(run.answers[0].first, "http://site.test/gallery/photos.json");
    EXPECT_FALSE(run.cutShort);
}

TEST_F(PageBrowserTest, XmlHttpRequestListBuildsLinks) {
    resources.bodies["http://site.test/gallery/list.json"] = R"(["a.jpg","b.jpg"])";
    const PageRun run = RunPage(Html(R"(<ul id="l"></ul><script>
        var x = new XMLHttpRequest();
        x.onreadystatechange = function () {
            if (x.readyState !== 4 || x.status !== 200) return;
            JSON.parse(x.responseText).forEach(function (name) {
                document.getElementById('l').insertAdjacentHTML('beforeend',
                    '<li><a href="photos/' + name + '">' + name + '</a></li>');
            });
        };
        x.open('GET', 'list.json');
        x.send();
    </script>)"));
    EXPECT_TRUE(Found(run, "http://site.test/gallery/photos/a.jpg"));
    EXPECT_TRUE(Found(run, "http://site.test/gallery/photos/b.jpg"));
}

TEST_F(PageBrowserTest, TimersRunInTimeOrder) {
    const PageRun run = RunPage(Html(R"(<script>
        var order = [];
        setTimeout(function () { order.push('c'); location.href = 'x/' + order.join('') + '.html'; }, 300);
        setTimeout(function () { order.push('a'); }, 10);
        var n = 0, t = setInterval(function () { if (++n === 3) { clearInterval(t); order.push('b'); } }, 50);
    </script>)"));
    EXPECT_TRUE(Found(run, "http://site.test/gallery/x/abc.html"));
}

TEST_F(PageBrowserTest, PageWithoutScriptsIsNotRun) {
    const PageRun run = RunPage(Html("<a href='a.html'>a</a><img src='b.jpg'>"));
    EXPECT_TRUE(run.links.empty());
}

}  // namespace
}  // namespace snap
