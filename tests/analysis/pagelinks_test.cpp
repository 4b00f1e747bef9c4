/*
 * Tests the readers that find addresses without running any script: ReadPageMarkup over a page's
 * markup, ReadPictureStrings over quoted strings in any text, ExternalScriptAddresses over script
 * elements, and ReadJsonAddresses over a script's quoted .json names. Each reader fills a vector
 * of PageLink resolved against a base address, and the helpers reduce that vector to its
 * addresses, so each check compares both content and order. Relative http addresses come back with
 * ":80" written out. Absolute addresses keep their form, and protocol-relative ones only gain a
 * scheme.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/pagelinks.h"

namespace snap {
namespace {

using Urls = std::vector<std::string>;

// Base of every markup case; relative addresses resolve into its folder /g/.
const std::string kPage = "http://example.test/g/index.htm";
// Prefix of an address resolved against kPage, with the port written out as the readers produce
// it.
const std::string kDir = "http://example.test:80/g/";

// Keeps the reader's order, so expected lists follow document and attribute order.
Urls UrlsOf(const std::vector<PageLink>& links) {
    Urls urls;
    for (const PageLink& link : links) urls.push_back(link.url);
    return urls;
}

Urls MarkupUrls(std::string_view page) {
    std::vector<PageLink> found;
    ReadPageMarkup(page, kPage, found);
    return UrlsOf(found);
}

// Strings resolve against kPage unless a script's own address is given.
Urls StringUrls(std::string_view text, const std::string& base = kPage) {
    std::vector<PageLink> found;
    ReadPictureStrings(text, base, found);
    return UrlsOf(found);
}

struct Case {
    const char* what;
    const char* input;
    Urls urls;
};

TEST(PageMarkup, EachRuleYieldsItsAddresses) {
    // In srcset the largest width or density wins, a candidate without a descriptor counts as 1x,
    // and all candidates are returned only when none has a descriptor. Data attributes give only
    // values that look like picture addresses (data-lazy, data-id and data-page give nothing).
    // Lists, srcset and JSON in data attributes give every item. A plain img src is not reported
    // outside noscript.
    const Case cases[] = {
        {"srcset by width",
         R"(<img src="s.jpg" srcset="a.jpg 480w, b.jpg 1024w, c.jpg 800w">)",
         {kDir + "b.jpg"}},
        {"srcset by density", R"(<img srcset="a.jpg 1x, b.jpg 2x">)", {kDir + "b.jpg"}},
        {"no descriptor counts 1x", R"(<img srcset="a.jpg, b.jpg 1.5x">)", {kDir + "b.jpg"}},
        {"no descriptor loses to 2x", R"(<img srcset="a.jpg 2x, b.jpg">)", {kDir + "a.jpg"}},
        {"no descriptors: every candidate",
         R"(<img srcset="a.jpg, b.jpg ,c.jpg">)",
         {kDir + "a.jpg", kDir + "b.jpg", kDir + "c.jpg"}},
        {"comma without a space joins", R"(<img srcset="a.jpg,b.jpg 2x">)", {kDir + "a.jpg,b.jpg"}},
        {"comma inside a candidate",
         R"(<img srcset="pic.php?a=1,2 2x, small.jpg 1x">)",
         {kDir + "pic.php?a=1,2"}},
        {"picture sources, one each",
         R"(<picture><source type="image/webp" srcset="p1.webp 1x, p2.webp 2x">)"
         R"(<source srcset="q.jpg 800w,r.jpg 1600w"><img src="s.jpg"></picture>)",
         {kDir + "p2.webp", kDir + "r.jpg"}},
        {"source outside picture", R"(<video><source srcset="v.jpg 2x"></video>)", {}},
        {"data attributes naming pictures",
         R"(<img data-src="big/1.jpg" data-original="o.PNG" data-lazy="x" data-id="12" )"
         R"(data-page="p.htm" data-full="https://cdn.example.test/f.jpeg?w=1">)",
         {kDir + "big/1.jpg", kDir + "o.PNG", "https://cdn.example.test/f.jpeg?w=1"}},
        {"data list, every item",
         R"(<div data-responsive="r1.jpg 480, r2.jpg 1024"></div>)",
         {kDir + "r1.jpg", kDir + "r2.jpg"}},
        {"data srcset, every item",
         R"(<img data-srcset="s1.jpg 1x, s2.jpg 2x">)",
         {kDir + "s1.jpg", kDir + "s2.jpg"}},
        {"data value with a space",
         R"(<div data-image="my photo.jpg"></div>)",
         {kDir + "my photo.jpg"}},
        {"data JSON value",
         R"(<a data-options='{"src":"j\/a.jpg","n":2}' data-x="{&quot;big&quot;:&quot;k.jpg&quot;}">)",
         {kDir + "j/a.jpg", kDir + "k.jpg"}},
        {"data URL and script link",
         R"(<img data-src="data:image/png;base64,AAAA.png" )"
         R"~(data-big="javascript:show('a.jpg')">)~",
         {}},
        {"inline style, quoted or not",
         R"~(<div style="background-image: url('bg1.jpg')"></div>)~"
         R"(<div style="background:url(bg2.png) no-repeat"></div>)"
         R"(<div STYLE='background-image:URL( "bg3" )'></div>)",
         {kDir + "bg1.jpg", kDir + "bg2.png", kDir + "bg3"}},
        {"style block: pictures only",
         "<style>.a{background:url(s1.jpg)} @font-face{src:url(f.woff)}</style>",
         {kDir + "s1.jpg"}},
        {"iframe",
         R"~(<iframe src="frame.htm"></iframe><iframe src="javascript:void(0)">)~",
         {kDir + "frame.htm"}},
        {"meta pictures",
         R"(<meta property="og:image" content="/og.jpg"><meta name="twitter:image" )"
         R"(content="tw.jpg"><meta property="og:title" content="t.jpg">)",
         {"http://example.test:80/og.jpg", kDir + "tw.jpg"}},
        {"link image_src",
         R"(<link rel="image_src" href="is.jpg"><link rel="icon" href="i.png">)",
         {kDir + "is.jpg"}},
        {"noscript anchors and images",
         R"(<noscript><a href="big.jpg"><img src="small.jpg"></a></noscript>)"
         R"(<a href="outside.jpg"><img src="o.jpg"></a>)",
         {kDir + "big.jpg", kDir + "small.jpg"}},
        {"base href, also for links before it",
         R"(<head><meta property="og:image" content="og.jpg">)"
         R"(<base href="http://cdn.example.test/pics/"></head><img srcset="a.jpg 2x">)",
         {"http://cdn.example.test:80/pics/og.jpg", "http://cdn.example.test:80/pics/a.jpg"}},
        {"relative base href",
         R"(<base href="../up/"><img data-src="x.jpg">)",
         {"http://example.test:80/up/x.jpg"}},
        {"only the first base counts",
         R"(<base target="_top"><base href="/one/"><base href="/two/"><img data-src="x.jpg">)",
         {"http://example.test:80/one/x.jpg"}},
        {"protocol-relative",
         R"(<img data-src="//cdn.example.test/p.jpg">)",
         {"http://cdn.example.test/p.jpg"}},
        {"names in capitals",
         R"(<IMG SRCSET="u.jpg 2X" Data-Src="d.jpg">)",
         {kDir + "u.jpg", kDir + "d.jpg"}},
        {"unquoted values",
         "<img srcset=a.jpg data-src=b.jpg />",
         {kDir + "a.jpg", kDir + "b.jpg"}},
        {"character references and spaces",
         "<img data-src=\" a.jpg?x=1&amp;y=2&#38;z=3 \" data-big=\"b\n.jpg\">",
         {kDir + "a.jpg?x=1&y=2&z=3", kDir + "b.jpg"}},
        {"comment, script and textarea hide tags",
         R"(<!-- <img data-src="c.jpg"> --><script>s='<img data-src="s.jpg">'</script>)"
         R"(<textarea><img data-src="t.jpg"></textarea><img data-src="after.jpg">)",
         {kDir + "after.jpg"}},
        {"empty comments and the '--!>' end",
         R"(<!--><img data-src="e.jpg"><!---><img data-src="f.jpg"><!-- x --!><img data-src="g.jpg">)",
         {kDir + "e.jpg", kDir + "f.jpg", kDir + "g.jpg"}},
        {"end tag of a raw-text element in capitals",
         R"(<STYLE>p{}</style ><img data-src="h.jpg"><xmp><img data-src="x.jpg"></XMP>)",
         {kDir + "h.jpg"}},
        {"plaintext runs to the end", R"(<plaintext></plaintext><img data-src="p.jpg">)", {}},
        {"a '>' inside a quoted value", R"(<img alt="a > b" data-src="q.jpg">)", {kDir + "q.jpg"}},
        {"stray '<' is text", R"(1 < 2 <3 <img data-src="lt.jpg">)", {kDir + "lt.jpg"}},
        {"tag cut off at the end",
         R"(<img data-src="a.jpg"><img data-src="b.jpg)",
         {kDir + "a.jpg"}},
        {"unclosed comment",
         R"(<img data-src="a.jpg"><!-- <img data-src="b.jpg">)",
         {kDir + "a.jpg"}},
        {"repeated attribute keeps the first",
         R"(<img srcset="a.jpg 2x" srcset="b.jpg 3x">)",
         {kDir + "a.jpg"}},
    };
    // Each case is read anew, and the message names the failing rule.
    for (const Case& c : cases) {
        EXPECT_EQ(MarkupUrls(c.input), c.urls) << c.what;
    }
}

TEST(PageMarkup, LinksCarryTheirElementsText) {
    std::vector<PageLink> found;
    ReadPageMarkup(
        R"(<img srcset="a.jpg 2x" alt="Sea &amp; sky" title="t">)"
        R"(<div data-bg="b.jpg" data-caption=" Harbour "></div>)"
        R"(<picture><source srcset="c.jpg 2x"><img src="c1.jpg" alt="Boats"></picture>)"
        R"(<figure><img data-src="d.jpg"><figcaption>The <b>old</b>
            town</figcaption><div data-full="e.jpg"></div></figure>)"
        R"(<figure><img data-src="f.jpg" alt="Own"><figcaption>Theirs</figcaption></figure>)"
        R"(<img data-src="g.jpg">)",
        kPage, found);
    // a.jpg takes the decoded alt rather than title, and b.jpg its trimmed data-caption. c.jpg
    // takes its picture's img alt. d.jpg and e.jpg share the figcaption with its tags removed and
    // whitespace joined, f.jpg keeps its own alt over the figcaption, and g.jpg gets empty text.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a.jpg", "Sea & sky"},
        {"b.jpg", "Harbour"},
        {"c.jpg", "Boats"},
        {"d.jpg", "The old town"},
        {"e.jpg", "The old town"},
        {"f.jpg", "Own"},
        {"g.jpg", ""},
    };
    // The picture's img src c1.jpg gives no link, so only seven links are found.
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].url, kDir + expected[i].first);
        EXPECT_EQ(found[i].text, expected[i].second) << expected[i].first;
    }
}

// One element, however long, yields a bounded number of links.
TEST(PageMarkup, OneConstructYieldsBoundedLinks) {
    std::string attributes;
    std::string srcset;
    std::string style;
    // 2000 copies of each construct, well past every bound checked below.
    for (int i = 0; i < 2000; ++i) {
        attributes += " data-x" + std::to_string(i) + "=\"a.jpg\"";
        srcset += "a.jpg, ";
        style += "url(a.jpg) ";
    }
    // The bounds hold per element: 64 for data attributes, 32 for srcset candidates and 16 for
    // style url()s.
    EXPECT_LE(MarkupUrls("<div" + attributes + ">").size(), 64u);
    EXPECT_LE(MarkupUrls("<img srcset=\"" + srcset + "\">").size(), 32u);
    EXPECT_LE(MarkupUrls("<div style=\"" + style + "\">").size(), 16u);
    // A picture that is never closed fills its links' text once, not once per image.
    std::string pictures = "<picture>";
    for (int i = 0; i < 20000; ++i) pictures += "<img alt=x srcset=\"a.jpg 2x\">";
    // The bound is per element, not per page: 20000 images give 20000 links.
    EXPECT_EQ(MarkupUrls(pictures).size(), 20000u);
}

TEST(PageMarkup, ExternalScriptsInDocumentOrder) {
    const char* page =
        R"(<head><base href="/lib/"><script src="a.js"></script>)"
        R"(<script type="text/template" src="t.js"></script>)"
        R"(<script type="module" src="m.js"></script>)"
        R"(<script language="VBScript" src="v.vbs"></script>)"
        R"(<script type="application/ld+json" src="l.json"></script>)"
        R"(<SCRIPT TYPE="text/javascript; charset=utf-8" SRC=" https://cdn.example.test/b.js ">)"
        R"(</SCRIPT><script>var x = '<script src="inner.js"><\/script>';</script>)"
        R"(<noscript><script src="n.js"></script></noscript>)"
        R"(<template><script src="tpl.js"></script></template>)"
        R"(<script language="JavaScript1.2" src="old.js"></script><script src=""></script>)"
        R"~(<script src="javascript:void(0)"></script>)~";
    // Listed are scripts with no type, module scripts, JavaScript types with parameters and
    // JavaScript languages. Template, VBScript and JSON types are left out, as are scripts inside
    // noscript, template or another script's text, and empty or javascript: sources. The src is
    // trimmed and the base applies.
    EXPECT_EQ(ExternalScriptAddresses(page, kPage),
              (Urls{"http://example.test:80/lib/a.js", "http://example.test:80/lib/m.js",
                    "https://cdn.example.test/b.js", "http://example.test:80/lib/old.js"}));
    // A file base resolves nothing, so a relative src gives no address.
    EXPECT_TRUE(ExternalScriptAddresses("<script src=a.js>", "file:///home/p.htm").empty());
}

TEST(PictureStrings, AddressesInQuotedAndJsonStrings) {
    // A string counts when it ends in a picture name, optionally followed by a query and fragment.
    // JSON escapes, including a surrogate pair turned into its UTF-8 bytes, are decoded, and so
    // are markup ampersands. Strings inside strings of another quote kind are searched too.
    const Case cases[] = {
        {"double quotes", R"(var a = "pics/a.jpg";)", {kDir + "pics/a.jpg"}},
        {"single quotes, dot segments", "x('../b.png')", {"http://example.test:80/b.png"}},
        {"back quotes, root", "`/c.gif`", {"http://example.test:80/c.gif"}},
        {"protocol-relative", R"("//cdn.example.test/d.jpg")", {"http://cdn.example.test/d.jpg"}},
        {"absolute with query and fragment",
         R"("https://cdn.example.test/e.JPG?w=100#x")",
         {"https://cdn.example.test/e.JPG?w=100#x"}},
        {"query", "'k.png?v=3'", {kDir + "k.png?v=3"}},
        {"JSON escapes",
         R"({"photos":[{"url":"https:\/\/cdn.example.test\/f.jpg"},{"url":"g\u002Fh.jpeg"}]})",
         {"https://cdn.example.test/f.jpg", kDir + "g/h.jpeg"}},
        {"surrogate pair", R"("\ud83d\udcf7.jpg")", {kDir + "\xF0\x9F\x93\xB7.jpg"}},
        {"markup inside a string", R"(html += "<img src=\"i.jpg\">";)", {kDir + "i.jpg"}},
        {"other quotes inside", R"(h = '<a href="big/j.jpg">';)", {kDir + "big/j.jpg"}},
        {"apostrophe in prose",
         "<p>It's here: 'j.jpg' and \"k.jpg\"</p>",
         {kDir + "j.jpg", kDir + "k.jpg"}},
        {"list", R"(["a.jpg","b.jpg"])", {kDir + "a.jpg", kDir + "b.jpg"}},
        {"path after a concatenation",
         R"(base + "/big/a.jpg")",
         {"http://example.test:80/big/a.jpg"}},
        {"ampersands of markup", R"(<a href="b.jpg?w=1&amp;h=2">)", {kDir + "b.jpg?w=1&h=2"}},
        {"non-ASCII name", "\"f\xC3\xB6to.jpg\"", {kDir + "f\xC3\xB6to.jpg"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUrls(c.input), c.urls) << c.what;
    }
}

TEST(PictureStrings, TextsThatAreNoPictureAddresses) {
    // Each is rejected: trailing prose or suffixes, data, javascript and mailto schemes, templates
    // and patterns, concatenated parts, media types, pictures only in a query, fragments,
    // line-break or broken escapes, Windows paths, unclosed or mismatched quotes, unquoted text,
    // and non-picture names.
    const char* texts[] = {
        R"("a.jpg is nice")",
        R"("x.jpgfoo")",
        R"("data:image/png;base64,iVBORw0KGgo.png")",
        R"("javascript:a.jpg")",
        R"("mailto:me@example.jpg")",
        "`img/${n}.jpg`",
        R"("{{src}}.jpg")",
        R"("*.jpg")",
        R"("%s.jpg")",
        R"("photos/" + n + "_big.jpg")",
        R"("image/jpeg")",
        R"(".jpg")",
        R"("show.php?img=a.jpg")",
        R"("#a.jpg")",
        R"("line\nbreak.jpg")",
        R"("bad\u12.jpg")",
        R"("lone\ud83d.jpg")",
        R"("C:\\photos\\a.jpg")",
        "\"a.jpg",
        "\"a.\njpg\"",
        R"("a.jpg')",
        R"(photos/a.jpg)",
        R"("page.htm")",
    };
    for (const char* text : texts) EXPECT_EQ(StringUrls(text), Urls{}) << text;
    // Otherwise well formed, a name this long is still rejected.
    const std::string longName = "\"" + std::string(2100, 'n') + ".jpg\"";
    EXPECT_EQ(StringUrls(longName), Urls{});
}

TEST(PictureStrings, ResolvedAgainstTheScriptsOwnAddress) {
    const std::string script = "http://static.example.test/js/app.js";
    // Relative strings resolve against the script's address, not the page's: 'img/a.jpg' in
    // /js/app.js gives /js/img/a.jpg, and '../b.jpg' climbs to the root.
    EXPECT_EQ(StringUrls("var p = ['img/a.jpg', '../b.jpg', '/c.jpg'];", script),
              (Urls{"http://static.example.test:80/js/img/a.jpg",
                    "http://static.example.test:80/b.jpg", "http://static.example.test:80/c.jpg"}));
    // A protocol-relative string takes the base's scheme, here https.
    EXPECT_EQ(StringUrls("'//cdn.example.test/a.jpg'", "https://example.test/"),
              Urls{"https://cdn.example.test/a.jpg"});
    // Nothing resolves against an address that is not of the web.
    EXPECT_EQ(StringUrls("'a.jpg' 'http://example.test/b.jpg'", "file:///tmp/x.js"),
              Urls{"http://example.test/b.jpg"});
}

// The JSON lists a script names, for a script the engine cannot run.
TEST(JsonAddresses, QuotedJsonFilesOnly) {
    const auto urls = [](const std::string& text) {
        std::vector<PageLink> found;
        ReadJsonAddresses(text, "http://example.test/g/", found);
        Urls out;
        for (const PageLink& link : found) out.push_back(link.url);
        return out;
    };
    // Both quote kinds count, the suffix matches in any case, and a query after it is kept.
    EXPECT_EQ(urls("await fetch(\"photos.json\"); $.getJSON('/api/List.JSON?page=2');"),
              (Urls{"http://example.test:80/g/photos.json",
                    "http://example.test:80/api/List.JSON?page=2"}));
    // Only names ending exactly in .json qualify. json5, a later suffix, a data address, a bare
    // suffix and a name with a space give nothing.
    EXPECT_EQ(urls("'a.jpg' \"photos.json5\" 'x.json.txt' 'data:application/json,.json' "
                   "'.json' \"my list.json\""),
              Urls{});
}

}  // namespace
}  // namespace snap
