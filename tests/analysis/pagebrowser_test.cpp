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
    // Records each request as its address, with " POST " and the body appended when a body is
    // given, then answers from bodies. An address missing from the table gets no answer, and a
    // body longer than maxBytes is cut to its first maxBytes bytes. The second argument is
    // ignored.
    std::optional<std::string> Fetch(const std::string& url, const std::string&,
                                     const std::string& postData, size_t maxBytes) override {
        asked.push_back(postData.empty() ? url : url + " POST " + postData);
        auto it = bodies.find(url);
        if (it == bodies.end()) return std::nullopt;
        return it->second.substr(0, maxBytes);
    }
    std::map<std::string, std::string> bodies;
    // Every request in order. Tests compare its size with request caps and clear it between runs.
    std::vector<std::string> asked;
};

const std::string kPage = "http://site.test/gallery/index.html";

// Plain string equality on each found link, so the expected address must carry the ":80" the
// browser writes.
bool Found(const PageRun& run, const std::string& url) {
    return std::any_of(run.links.begin(), run.links.end(),
                       [&](const PageLink& l) { return l.url == url; });
}

// A library shipped by a Debian package, loaded from the page's site.
std::string LibraryFile(const std::string& path) {
    // A missing file leaves the stream failed and the result empty. Libraries checks for that, so
    // a missing package shows up as a failure.
    std::ifstream in("/usr/share/javascript/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Repeats are counted each time, which the lazy-load and library tests rely on.
size_t Count(const PageRun& run, const std::string& url) {
    return static_cast<size_t>(std::count_if(run.links.begin(), run.links.end(),
                                             [&](const PageLink& l) { return l.url == url; }));
}

// The head part goes first, so base and library script elements come before the body's markup.
std::string Html(const std::string& body, const std::string& head = "") {
    return "<!DOCTYPE html><html><head>" + head + "</head><body>" + body + "</body></html>";
}

class PageBrowserTest : public ::testing::Test {
protected:
    // Run must accept the page, but the run is returned either way, so the later checks still
    // report what was found.
    PageRun RunPage(const std::string& page, const std::string& url = kPage) {
        PageRun run;
        EXPECT_TRUE(browser.Run(page, url, run));
        return run;
    }
    // Script elements for the given library files, each served from the site's /js/ folder.
    std::string Libraries(std::initializer_list<std::string> paths) {
        std::string tags;
        for (const std::string& path : paths) {
            const std::string url = "http://site.test/js/" + path.substr(path.rfind('/') + 1);
            resources.bodies[url] = LibraryFile(path);
            EXPECT_FALSE(resources.bodies[url].empty()) << path << " is not installed";
            tags += "<script src=\"" + url + "\"></script>";
        }
        return tags;
    }
    // Declared before browser, so it is built first and destroyed last; browser is given its
    // address.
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
    // The fetched names resolve against the page's folder: 'big/one.jpg' lands in /gallery/big/,
    // while '/pics/two.jpg' starts at the site's root.
    EXPECT_TRUE(Found(run, "http://site.test:80/gallery/big/one.jpg"));
    EXPECT_TRUE(Found(run, "http://site.test:80/pics/two.jpg"));
    // One entry per answered request, keyed by the address as asked, without the port.
    ASSERT_EQ(run.answers.size(), 1u);
    EXPECT_EQ(run.answers[0].first, "http://site.test/gallery/photos.json");
    // The promise chain settles within the run's budget, so the run is not marked as cut short.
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
    // The handler returns until readyState is 4 and status is 200, so these links appear only if
    // the browser reports both values for the answered request.
    EXPECT_TRUE(Found(run, "http://site.test:80/gallery/photos/a.jpg"));
    EXPECT_TRUE(Found(run, "http://site.test:80/gallery/photos/b.jpg"));
}

TEST_F(PageBrowserTest, TimersRunInTimeOrder) {
    const PageRun run = RunPage(Html(R"(<script>
        var order = [];
        setTimeout(function () { order.push('c'); location.href = 'x/' + order.join('') + '.html'; }, 300);
        setTimeout(function () { order.push('a'); }, 10);
        var n = 0, t = setInterval(function () { if (++n === 3) { clearInterval(t); order.push('b'); } }, 50);
    </script>)"));
    // The address is set last and spells the order in which the timers fired: 'a' at 10 ms, 'b' on
    // the interval's third 50 ms tick at 150 ms, and 'c' at 300 ms. This gives "abc", although 'c'
    // was registered first.
    EXPECT_TRUE(Found(run, "http://site.test:80/gallery/x/abc.html"));
}

TEST_F(PageBrowserTest, PageWithoutScriptsIsNotRun) {
    const PageRun run = RunPage(Html("<a href='a.html'>a</a><img src='b.jpg'>"));
    // The markup holds an anchor and an image, yet with no script the page is not run, so no link
    // is reported.
    EXPECT_TRUE(run.links.empty());
}

TEST_F(PageBrowserTest, JqueryReadyHandlerAppendsLinks) {
    resources.bodies["http://site.test/gallery/list.json"] = R"(["p/1.jpg","p/2.jpg"])";
    const PageRun run = RunPage(Html(R"(<div id="g"></div><script>
        $(function () {
            $('#g').append('<a class="full" href="p/0.jpg">zero</a>');
            $.getJSON('list.json', function (list) {
                $.each(list, function (i, u) { $('<a>').attr('href', u).text('n' + i).appendTo('#g'); });
            });
        });
    </script>)",
                                     Libraries({"jquery/jquery.min.js"})));
    // "p/0.jpg" comes from the ready handler's append and the other two from the getJSON answer,
    // so finding all three shows both paths ran.
    for (const char* name : {"0", "1", "2"})
        EXPECT_TRUE(Found(run, std::string("http://site.test:80/gallery/p/") + name + ".jpg"))
            << name;
    // scripts lists each external script loaded, keyed by the address it was served from.
    ASSERT_EQ(run.scripts.size(), 1u);
    EXPECT_EQ(run.scripts[0].first, "http://site.test/js/jquery.min.js");
}

TEST_F(PageBrowserTest, LazyLoadLoopOverDataSource) {
    const PageRun run =
        RunPage(Html(R"(<img class="lazy" data-src="a.jpg"><img class="lazy" data-src="b.jpg">
        <script>
        document.addEventListener('DOMContentLoaded', function () {
            var io = new IntersectionObserver(function (entries) {
                entries.forEach(function (e) {
                    if (e.isIntersecting) { e.target.src = e.target.dataset.src; io.unobserve(e.target); }
                });
            });
            document.querySelectorAll('img.lazy[data-src]').forEach(function (img) { io.observe(img); });
        });
        </script>)"));
    // The images are found only if the observer reports them as intersecting, so that the callback
    // copies data-src into src.
    EXPECT_EQ(Count(run, "http://site.test:80/gallery/a.jpg"),
              3u);  // set, then the src and data-src
    EXPECT_EQ(Count(run, "http://site.test:80/gallery/b.jpg"), 3u);
}

TEST_F(PageBrowserTest, ClickBuiltLightboxList) {
    const PageRun run = RunPage(Html(R"(<a class="t" data-id="7" href="#"><img src="t7.png"></a>
        <a class="t" data-id="8" href="#"><img src="t8.png"></a><img id="view">
        <script>
        document.addEventListener('click', function (e) {
            var a = e.target.closest('a.t');
            if (!a) return;
            e.preventDefault();
            document.getElementById('view').src = 'full/' + a.getAttribute('data-id') + '.jpg';
        });
        </script>)"));
    // Both addresses appear only if each anchor is clicked and the click reaches the document's
    // listener. There closest finds the anchor from whatever element was the target.
    EXPECT_TRUE(Found(run, "http://site.test:80/gallery/full/7.jpg"));
    EXPECT_TRUE(Found(run, "http://site.test:80/gallery/full/8.jpg"));
}

// Every way a script gives an address: element properties and attributes, srcset, style
// backgrounds, new Image, the location, window.open, and what written or added scripts do.
TEST_F(PageBrowserTest, AddressesScriptsUseAreFound) {
    // Served from the site's /js/ folder, yet the 'added.jpg' it sets still resolves against the
    // page's folder, giving /gallery/added.jpg.
    resources.bodies["http://site.test/js/added.js"] = "new Image().src = 'added.jpg';";
    const struct {
        const char* script;
        const char* found;
    } cases[] = {
        {"var a = document.createElement('a'); a.href = 'p.html';",
         "http://site.test:80/gallery/p.html"},
        {"document.createElement('img').setAttribute('src', '/x/q.png');",
         "http://site.test:80/x/q.png"},
        {"document.createElement('img').srcset = 's.jpg 480w, l.jpg 1200w';",
         "http://site.test:80/gallery/l.jpg"},
        {"document.body.style.backgroundImage = 'url(\"bg.jpg\")';",
         "http://site.test:80/gallery/bg.jpg"},
        {"var d = document.createElement('div'); d.innerHTML = '<i data-full=\"f.webp\"></i>';"
         "document.body.appendChild(d);",
         "http://site.test:80/gallery/f.webp"},
        {"new Image().src = 'i.gif';", "http://site.test:80/gallery/i.gif"},
        {"location.assign('as.html');", "http://site.test:80/gallery/as.html"},
        {"location.replace('rp.html');", "http://site.test:80/gallery/rp.html"},
        {"window.location = 'wl.html';", "http://site.test:80/gallery/wl.html"},
        {"window.open('../op.html', 'w');", "http://site.test:80/op.html"},
        {"document.write('<script>location.href=\"wr.html\"<\\/script>');",
         "http://site.test:80/gallery/wr.html"},
        {"var s = document.createElement('script'); s.src = '/js/added.js'; "
         "document.head.appendChild(s);",
         "http://site.test:80/gallery/added.jpg"},
        {"var s = document.createElement('script'); s.text = 'location.href=\"in.html\"'; "
         "document.head.appendChild(s);",
         "http://site.test:80/gallery/in.html"},
    };
    // Each case runs as a page of its own, so one case's address cannot satisfy another case's
    // check. For srcset, only the widest candidate, l.jpg at 1200w, is checked.
    for (const auto& c : cases) {
        const PageRun run = RunPage(Html(std::string("<script>") + c.script + "</script>"));
        EXPECT_TRUE(Found(run, c.found)) << c.script;
    }
}

TEST_F(PageBrowserTest, AddressesResolveAgainstTheBaseElement) {
    const PageRun run = RunPage(Html("<script>new Image().src = 'b.jpg';</script>",
                                     "<base href='http://cdn.site.test/p/'>"));
    // The base element's address replaces the page's, so 'b.jpg' resolves into cdn.site.test/p/.
    EXPECT_TRUE(Found(run, "http://cdn.site.test:80/p/b.jpg"));
}

TEST_F(PageBrowserTest, SelectorsMatchAsBrowsersDo) {
    const PageRun run = RunPage(
        Html(R"(<div id="g" class="gal x"><ul><li><a class="t" href="1.jpg" data-k="a-1">1</a></li>
        <li><a class="t" href="2.jpg">2</a></li></ul><p></p></div><script>
        var q = [
            ['#g ul > li a.t', 2], ['div.gal.x a[href$=".jpg"]', 2], ['a[data-k|="a"]', 1], ['li:first-child a', 1],
            ['li:last-child > a', 1], ['a:not([data-k])', 1], ['ul + p', 1], ['ul ~ p', 1], ['li:nth-child(2n) a', 1],
            ['a[href^="1"], a[href*="2"]', 2], ['p:empty', 1], ['#g > a', 0]
        ];
        var bad = q.filter(function (c) { return document.querySelectorAll(c[0]).length !== c[1]; }).map(function (c) { return c[0]; });
        var unsupported = 0;
        try { document.querySelector('a:hover'); } catch (e) { if (e instanceof SyntaxError) unsupported = 1; }
        var a = document.querySelector('a.t');
        var ok = !bad.length && unsupported && a.matches('li > a') && a.closest('div').id === 'g';
        location.href = ok ? 'ok.html' : 'bad.html?' + encodeURIComponent(bad.join('|'));
    </script>)"));
    // The script goes to ok.html only when every count matches, ':hover' throws a SyntaxError, and
    // matches and closest give the expected answers. Otherwise it goes to bad.html with the
    // failing selectors joined by '|'.
    EXPECT_TRUE(Found(run, "http://site.test:80/gallery/ok.html"));
}

TEST_F(PageBrowserTest, OtherSitesAndRequestsOverTheCapFail) {
    for (int i = 1; i <= 9; ++i)
        resources.bodies["http://site.test/gallery/" + std::to_string(i) + ".json"] = "[]";
    resources.bodies["http://other.test/x.json"] = "[]";
    const PageRun run = RunPage(Html(R"(<script>
        var results = [];
        function note(mark) { return function () { results.push(mark); if (results.length === 10) location.href = 'r/' + results.join('') + '.html'; }; }
        fetch('http://other.test/x.json').then(note('o'), note('-'));
        for (var i = 1; i <= 9; i++) fetch(i + '.json').then(note('o'), note('-'));
    </script>)"));
    // Of ten requests, the cross-site one fails first ('-'), eight same-site ones succeed, and the
    // ninth fails, giving "-oooooooo-". The address is set only after all ten have settled.
    EXPECT_TRUE(Found(run, "http://site.test:80/gallery/r/-oooooooo-.html"));
    // Eight requests reached the table and none of them names other.test, so the cross-site
    // request never reaches the resources.
    EXPECT_EQ(resources.asked.size(), 8u);
    // Each of the eight answered requests has its own entry in answers.
    EXPECT_EQ(run.answers.size(), 8u);
    for (const std::string& url : resources.asked)
        EXPECT_EQ(url.find("other.test"), std::string::npos);
}

// Hostile pages end within the budget with what they found before, and the browser goes on.
TEST_F(PageBrowserTest, HostilePagesEndAndTheNextPageRuns) {
    resources.bodies["http://site.test/gallery/a.json"] = "[]";
    // Most bodies set before.jpg before they loop. The busy promise chain sets it with new Image
    // on each turn, and in the endless click the anchor names it; the empty script there gives
    // that page a script, so it is run like the others.
    const struct {
        const char* name;
        const char* body;
    } cases[] = {
        {"fetch loop",
         "<script>location.href='before.jpg';(function "
         "f(){fetch('a.json').then(f,f);})();</script>"},
        {"xhr loop",
         "<script>location.href='before.jpg';(function f(){var x=new XMLHttpRequest();"
         "x.onloadend=f;x.open('GET','a.json');x.send();})();</script>"},
        {"timer storm",
         "<script>location.href='before.jpg';setInterval(function(){},0);"
         "(function t(){setTimeout(t,0);setTimeout(t,0);})();</script>"},
        {"promise chain",
         "<script>location.href='before.jpg';(function "
         "p(){Promise.resolve().then(p);})();</script>"},
        {"busy promise chain",
         "<script>(function p(){new "
         "Image().src='before.jpg';Promise.resolve().then(p);})();</script>"},
        {"endless script", "<script>location.href='before.jpg';while(true){}</script>"},
        {"endless click", "<a href='before.jpg' onclick='while(true){}'>x</a><script></script>"},
        {"endless handler loop",
         "<script>location.href='before.jpg';document.addEventListener('DOMContentLoaded',"
         "function(){for(;;){try{for(;;){}}catch(e){}}});</script>"},
        {"markup loop",
         "<script>location.href='before.jpg';"
         "for(;;)document.body.innerHTML+='<div><img src=\"a.jpg\"></div>';</script>"},
    };
    for (const auto& c : cases) {
        const PageRun run = RunPage(Html(c.body));
        // Finding before.jpg shows that the run kept what it found up to the cut.
        EXPECT_TRUE(Found(run, "http://site.test:80/gallery/before.jpg")) << c.name;
        EXPECT_LE(resources.asked.size(), static_cast<size_t>(CPageBrowser::kMaxRequests))
            << c.name;
        // Cleared so the next case's bound is checked against its own requests only.
        resources.asked.clear();
        // A short timer page, run right after the hostile one, must find its own address, show
        // nothing of the hostile page, and end on its own.
        const PageRun next =
            RunPage(Html("<script>setTimeout(function(){location.href='next.html';},5);</script>"));
        EXPECT_TRUE(Found(next, "http://site.test:80/gallery/next.html")) << c.name;
        EXPECT_FALSE(Found(next, "http://site.test:80/gallery/before.jpg")) << c.name;
        EXPECT_FALSE(next.cutShort) << c.name;
    }
}

// The first run leaves a global, a prototype change, stored data, a cookie, a pending timer and
// jQuery behind. The second page goes to clean.html only if none of them is visible.
TEST_F(PageBrowserTest, NothingOfAPageLeaksIntoTheNext) {
    (void)RunPage(
        Html("<script>window.leak = 1; Array.prototype.leak = 2; localStorage.setItem('k', 'v');"
             "document.cookie = 'c=1'; setTimeout(function () {}, 100000);</script>",
             Libraries({"jquery/jquery.min.js"})));
    const PageRun run = RunPage(Html(R"(<script>
        var clean = typeof leak === 'undefined' && [].leak === undefined && typeof jQuery === 'undefined' &&
            localStorage.getItem('k') === null && document.cookie === '';
        location.href = clean ? 'clean.html' : 'dirty.html';
    </script>)"));
    EXPECT_TRUE(Found(run, "http://site.test:80/gallery/clean.html"));
}

TEST_F(PageBrowserTest, InterruptedBrowserRefusesPages) {
    // Once interrupted, Run returns false and reports no links, even for a page whose script sets
    // an address.
    browser.Interrupt();
    PageRun run;
    EXPECT_FALSE(browser.Run(Html("<script>location.href='a.html';</script>"), kPage, run));
    EXPECT_TRUE(run.links.empty());
}

// Each lightbox library's documented set-up, its viewer opened by the clicks: the full picture's
// address is given to the viewer by the library's own code (found beside the link itself).
struct LibraryCase {
    // Becomes the test's name; the sanitizer check also matches on its first eight characters.
    const char* name;
    // Paths under /usr/share/javascript, added to the head as script elements in this order.
    std::vector<std::string> files;
    // Body markup, usually with the library's set-up call. The lightbox2 cases have none, since
    // that library picks up data-lightbox links itself.
    const char* body;
    // The pictures checked (fancybox's viewer stays busy after the first picture; galleriffic
    // turns its thumbnail links into "#n" and its first picture is found once, by its
    // preloader, which this count cannot tell from the markup).
    std::vector<std::string> shown = {"1", "2"};
    // Times each is found: the link in the markup and the viewer's picture, or only the
    // viewer's when no markup names the picture.
    size_t times = 2;
};

class PageBrowserLibraryTest : public PageBrowserTest,
                               public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(PageBrowserLibraryTest, ViewerShowsTheFullPicture) {
    const LibraryCase& c = GetParam();
#ifdef SNAP_SANITIZED_BUILD
    // The address sanitizer reports a read past an array's storage inside the script engine's
    // own built-ins (Qt 6.4) while colorbox sets up; nothing of ours is on that stack.
    if (std::string_view(c.name).substr(0, 8) == "colorbox")
        GTEST_SKIP() << "engine fault under the sanitizer";
#endif
    // Libraries is called once per file, so each file becomes its own script element and the
    // listed order is kept.
    std::string tags;
    for (const std::string& file : c.files) tags += Libraries({file});
    // The list a gallery loads with an AJAX call.
    resources.bodies["http://site.test/gallery/list.json"] = R"(["big/1.jpg","big/2.jpg"])";
    const PageRun run = RunPage(Html(c.body, tags));
    // Each library file is loaded as an external script exactly once.
    EXPECT_EQ(run.scripts.size(), c.files.size());
    for (const std::string& name : c.shown) {
        const std::string url = "http://site.test:80/gallery/big/" + name + ".jpg";
        // At least times, since a library may set the same address more than once.
        EXPECT_GE(Count(run, url), c.times) << url;
    }
}

// The lambda makes each case's name the test's name, so names keep to letters, digits and
// underscores as gtest requires. In colorbox_script_list the pictures are opened only by script,
// the second after a 2000 ms timer, so each is expected once.
INSTANTIATE_TEST_SUITE_P(
    Libraries, PageBrowserLibraryTest,
    ::testing::Values(
        LibraryCase{
            "lightbox2",
            {"jquery/jquery.min.js", "libjs-lightbox2/js/lightbox.js"},
            R"(<a href="big/1.jpg" data-lightbox="set" data-title="One"><img src="th/1.jpg"></a>
                       <a href="big/2.jpg" data-lightbox="set"><img src="th/2.jpg"></a>)"},
        LibraryCase{"colorbox",
                    {"jquery/jquery.min.js", "jquery-colorbox/jquery.colorbox-min.js"},
                    R"(<a class="group" rel="g" href="big/1.jpg"><img src="th/1.jpg"></a>
                       <a class="group" rel="g" href="big/2.jpg"><img src="th/2.jpg"></a>
                       <script>$(document).ready(function () { $('a.group').colorbox({rel: 'g'}); });</script>)"},
        LibraryCase{"fancybox",
                    {"jquery/jquery.min.js", "jquery-fancybox/jquery.fancybox.js"},
                    R"(<a rel="example_group" href="big/1.jpg"><img src="th/1.jpg"></a>
                       <a rel="example_group" href="big/2.jpg"><img src="th/2.jpg"></a>
                       <script>$(document).ready(function () { $('a[rel=example_group]').fancybox(); });</script>)",
                    {"1"}},
        LibraryCase{
            "galleriffic",
            {"jquery/jquery.min.js", "jquery-galleriffic/jquery.galleriffic.js"},
            R"(<div id="controls"></div><div id="loading"></div><div id="slideshow"></div><div id="caption"></div>
                       <div id="thumbs"><ul class="thumbs noscript">
                       <li><a class="thumb" href="big/1.jpg" title="One"><img src="th/1.jpg"></a></li>
                       <li><a class="thumb" href="big/2.jpg" title="Two"><img src="th/2.jpg"></a></li></ul></div>
                       <script>$(document).ready(function () {
                         $('#thumbs').galleriffic({imageContainerSel: '#slideshow', controlsContainerSel: '#controls',
                           captionContainerSel: '#caption', loadingContainerSel: '#loading', preloadAhead: 10});
                       });</script>)",
            {"2"}},
        LibraryCase{"lazyload",
                    {"jquery/jquery.min.js", "jquery-lazyload/jquery.lazyload.js"},
                    R"(<img class="lazy" data-original="big/1.jpg" width="640" height="480">
                       <img class="lazy" data-original="big/2.jpg" width="640" height="480">
                       <script>$(function () { $('img.lazy').lazyload(); });</script>)"},
        LibraryCase{
            "mootools",
            {"mootools/mootools-core.min.js"},
            R"(<div id="g"><a class="thumb" href="big/1.jpg">1</a><a class="thumb" href="big/2.jpg">2</a></div>
                       <img id="viewer">
                       <script>window.addEvent('domready', function () {
                         $$('a.thumb').each(function (a) {
                           a.addEvent('click', function (e) { e.stop(); $('viewer').set('src', a.get('href')); });
                         });
                       });</script>)"},
        LibraryCase{"lightbox2_ajax_list",
                    {"jquery/jquery.min.js", "libjs-lightbox2/js/lightbox.js"},
                    R"(<div id="g"></div><script>$.getJSON('list.json', function (list) {
                         $.each(list, function (i, u) {
                           $('#g').append($('<a data-lightbox="s">').attr('href', u).append('<img src="th.jpg">'));
                         });
                       });</script>)"},
        LibraryCase{"colorbox_script_list",
                    {"jquery/jquery.min.js", "jquery-colorbox/jquery.colorbox-min.js"},
                    R"(<script>$(function () {
                         $.colorbox({href: 'big/1.jpg', photo: true});
                         setTimeout(function () { $.colorbox({href: 'big/2.jpg', photo: true}); }, 2000);
                       });</script>)",
                    {"1", "2"},
                    1}),
    [](const ::testing::TestParamInfo<LibraryCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace snap
