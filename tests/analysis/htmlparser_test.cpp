/*
 * Tests CHtmlParser by analysing pages and checking the links handed to a CollectingSink, plus the
 * handlerText, formText, scriptText, scriptDocument and title it builds. External scripts come
 * from a TableFetcher, which counts each fetch and records the referrer and deadline it was given.
 * The fixture reuses one parser across Analyse calls, so a test can check what carries over from
 * page to page, such as the script cache and the cap on external scripts. The last test runs a
 * gallery page from the test data folder through a parser built outside the fixture.
 */
#include <gtest/gtest.h>

#include "analysis/htmlparser.h"
#include "analysistestsupport.h"
#include "support/tempdir.h"

namespace snap {
namespace {

using Urls = std::vector<std::string>;

// Members are built in declaration order, so sink and fetcher exist before the parser that is
// built from them.
class HtmlParserTest : public ::testing::Test {
protected:
    // Analyses a page of example.test with scripts on, at level 2 of task 7.
    void Analyse(const std::string& page, const std::string& description = "") {
        // Only the sink is emptied; the parser keeps its state, so a second Analyse in one test
        // sees scripts fetched by the first.
        sink.links.clear();
        // A failed ASSERT here returns from this helper only, not from the calling test. Level 2
        // makes every link come out at level 3.
        ASSERT_EQ(parser.Analyse(page, "http://example.test/a/b.htm", description, 7, 2, true), 1);
    }
    test::CollectingSink sink;
    test::TableFetcher fetcher;
    CHtmlParser parser{sink, &fetcher};
};

TEST_F(HtmlParserTest, AnchorBecomesALinkWithItsTextOneLevelDown) {
    Analyse(R"(<p><a href="pics/x.jpg">Holiday</a></p>)");
    ASSERT_EQ(sink.links.size(), 1u);
    const LinkItem& link = sink.links[0];
    // The link address gets the port written out, while the referrer stays the page address
    // exactly as it was passed.
    EXPECT_EQ(link.url, "http://example.test:80/a/pics/x.jpg");
    EXPECT_EQ(link.description, "Holiday");
    EXPECT_EQ(link.level, 3);
    EXPECT_EQ(link.taskId, 7);
    EXPECT_EQ(link.kind, 0);
    EXPECT_EQ(link.referrer, "http://example.test/a/b.htm");
    EXPECT_EQ(link.postData, "");
}

TEST_F(HtmlParserTest, WhichTagsAndAttributesYieldLinks) {
    struct Case {
        const char* page;
        Urls urls;
    };
    // Each row gives a page and the addresses it must yield, in order. The rows show that a tab
    // before an attribute hides it where a line break does not, and that lowsrc is taken instead
    // of src. Option values, anchors inside a form, iframe and link tags, commented-out anchors
    // and anything after a '>' inside a quoted value yield nothing.
    const Case cases[] = {
        {R"(<a href="#top">x</a><a href="x">y</a>)", {}},
        {R"(<a href="mailto:me@example.test">mail</a>)", {}},
        {R"(<img lowsrc="s.gif" src="big.jpg">)", {"http://example.test:80/a/s.gif"}},
        {R"(<a href="p.htm" img="i.jpg">)",
         {"http://example.test:80/a/p.htm", "http://example.test:80/a/i.jpg"}},
        {"<a\thref=\"tab.htm\">tab</a>", {}},
        {"<a\nhref=\"nl.htm\">nl</a>", {"http://example.test:80/a/nl.htm"}},
        {R"(<frame src="f.htm"><area href="m.htm"><button src="b.htm">)",
         {"http://example.test:80/a/f.htm", "http://example.test:80/a/m.htm",
          "http://example.test:80/a/b.htm"}},
        {R"(<body background="bg.gif"><embed src="e.swf"><meta value="/m.jpg">)",
         {"http://example.test:80/a/bg.gif", "http://example.test:80/a/e.swf",
          "http://example.test:80/m.jpg"}},
        {R"(<iframe src="i.htm"><link href="s.css"><div><a href='q.htm'>)",
         {"http://example.test:80/a/q.htm"}},
        {R"(<a nowrap href="n.htm">)", {}},  // a bare word joins the next attribute's name
        {R"(<a href=plain.htm title=x>)", {"http://example.test:80/a/plain.htm"}},
        {R"(<select name=s><option value="o.htm">O</select><a href="after.htm">A</a>)",
         {"http://example.test:80/a/after.htm"}},
        {R"(<form action="s.cgi"><a href="in.htm">in</a></form><a href="out.htm">out</a>)",
         {"http://example.test:80/a/out.htm"}},
        {R"(<!-- <a href="c.htm"> --><a href="d.htm">)", {"http://example.test:80/a/d.htm"}},
        {R"(<a href="x.htm>y.htm">)", {"http://example.test:80/a/x.htm"}},
    };
    // Analyse empties the sink first, so each row's addresses are compared on their own.
    for (const Case& c : cases) {
        Analyse(c.page);
        EXPECT_EQ(sink.urls(), c.urls) << c.page;
    }
}

TEST_F(HtmlParserTest, DescriptionsFallBackToAltTextPageDescriptionAndTitle) {
    // The alt text is used because it differs from the file name; the title is trimmed of its
    // spaces.
    Analyse(R"(<title> Cats </title><img src="p.gif" alt="Sunset"><br>)", "short");
    EXPECT_EQ(parser.title, "Cats");
    ASSERT_EQ(sink.links.size(), 1u);
    EXPECT_EQ(sink.links[0].description, "Sunset");

    // An alt equal to the file name is passed over, and the page description is used when it is
    // long enough.
    Analyse(R"(<img src="p.gif" alt="p.gif"><br>)", "The cat gallery");
    EXPECT_EQ(sink.links[0].description, "The cat gallery");
    // "short" is passed over as too short, so the title is used instead.
    Analyse(R"(<title>Cats</title><img src="p.gif" alt="p.gif"><br>)", "short");
    EXPECT_EQ(sink.links[0].description, "Cats");

    // A 100-character anchor text is cut to its first 64 characters.
    Analyse("<a href=\"long.htm\">" + std::string(100, 'w') + "</a>");
    EXPECT_EQ(sink.links[0].description, std::string(64, 'w'));
}

TEST_F(HtmlParserTest, ScriptLinksAndHandlersGoToTheScriptText) {
    // A javascript: address is not queued. Its code goes to handlerText, wrapped in a JavaScript
    // script tag.
    Analyse(R"~(<a href="javascript:show('x.jpg')">x</a>)~");
    EXPECT_TRUE(sink.links.empty());
    EXPECT_EQ(parser.handlerText,
              "<SCRIPT language=\"JavaScript\">\r\nshow('x.jpg')\r\n</SCRIPT>\r\n");

    // The handler's leading "return" is dropped but its space is kept, and the wrapper has no
    // language attribute. The href still yields a link.
    Analyse(R"~(<a onclick="return go(3)" href="p2.htm">two</a>)~");
    EXPECT_EQ(sink.urls(), Urls{"http://example.test:80/a/p2.htm"});
    EXPECT_EQ(parser.handlerText, "<SCRIPT>\r\n go(3)\r\n</SCRIPT>\r\n");

    // A VBScript: address gets a VBScript wrapper. The second onclick, whose value is "#", adds
    // nothing.
    Analyse(
        R"~(<a href="VBScript:Window.Navigate 'v.htm'">v</a><input type=button onclick="go(1)" onclick="#">)~");
    EXPECT_EQ(parser.handlerText,
              "<SCRIPT language=\"VBScript\">\r\nWindow.Navigate 'v.htm'\r\n</SCRIPT>\r\n"
              "<SCRIPT language=\"JavaScript\">\r\ngo(1)\r\n</SCRIPT>\r\n");
}

TEST_F(HtmlParserTest, FormsAndSelectListsAreCollectedAsPostingHtml) {
    // formText puts each tag on its own line and rewrites a GET form to post. The SELECT tag keeps
    // its case, but its closing tag is written in lower case.
    Analyse(
        R"(<form method="GET" action="s.cgi"><input name=q></form><SELECT Name=s><option>1</SELECT>)");
    EXPECT_EQ(parser.formText,
              "\r\n<form method=\"post\" action=\"s.cgi\">\r\n<input name=q>\r\n</form>\r\n"
              "\r\n<SELECT Name=s>\r\n<option>1\r\n</select>\r\n");
    // An upper-case form tag is lowered whole, its values too, and POST becomes post.
    Analyse(R"(<FORM ACTION="X.CGI" METHOD=POST>body</FORM>)");
    EXPECT_EQ(parser.formText, "\r\n<form action=\"x.cgi\" method=post>\r\nbody\r\n</form>\r\n");
}

TEST_F(HtmlParserTest, InlineScriptsAreCutOutAndWrapped) {
    // The closing tag is found even with a space before '>', and the anchors inside the script are
    // not queued.
    Analyse(
        "<script language=\"JavaScript\">var s = '</a>'; // <a href=\"no.htm\">\n</script ><a "
        "href=\"yes.htm\">");
    EXPECT_EQ(sink.urls(), Urls{"http://example.test:80/a/yes.htm"});
    EXPECT_EQ(parser.scriptText,
              "<SCRIPT language=\"JavaScript\">\r\nvar s = '</a>'; // <a "
              "href=\"no.htm\">\n</SCRIPT>\r\n");
    // The rewriter reads the wrapper as statements too; "href" inside the comment turns its
    // quotes into single quotes, and the text after the last line break is an empty statement.
    EXPECT_EQ(parser.scriptDocument,
              "<SCRIPT language=\"JavaScript\">\r\nvar s = '</a>';\r\n// <a "
              "href='no.htm'>\n</SCRIPT>\r\n\r\n");
}

TEST_F(HtmlParserTest, ExternalScriptsAreFetchedOnceAndProgramFilesNever) {
    // The text begins with the bytes of a program file, so it is fetched but adds only an empty
    // wrapper.
    fetcher.scripts["http://example.test:80/a/lib.js"] = "show('a.jpg')";
    fetcher.scripts["http://example.test:80/a/X.JS"] =
        "MZ\x90"
        "binary";
    const std::string page =
        R"(<script src="lib.js"></script><SCRIPT SRC="X.JS"></SCRIPT><script src="no.vbs"></script>)";
    // The page is analysed twice: the cached scripts are not fetched again, and the .vbs address
    // is never fetched at all.
    Analyse(page);
    Analyse(page);
    EXPECT_EQ(fetcher.fetches["http://example.test:80/a/lib.js"], 1);
    EXPECT_EQ(fetcher.fetches["http://example.test:80/a/X.JS"], 1);
    EXPECT_EQ(fetcher.fetches.count("http://example.test:80/a/no.vbs"), 0u);
    EXPECT_EQ(fetcher.lastReferrer, "http://example.test/a/b.htm");
    // The first wrapper comes from lib.js, the empty second one from X.JS.
    EXPECT_EQ(parser.scriptText, "<SCRIPT>show('a.jpg')\r\n</SCRIPT>\r\n<SCRIPT>\r\n</SCRIPT>\r\n");

    // An unreachable script is not cached: it is tried again on the next page.
    Analyse(R"(<script src="gone.js"></script>)");
    // gone.js is missing from the fetcher's table, so both tries fail and both are counted.
    Analyse(R"(<script src="gone.js"></script>)");
    EXPECT_EQ(fetcher.fetches["http://example.test:80/a/gone.js"], 2);
}

TEST_F(HtmlParserTest, APageTakesAtMostItsCapOfExternalScripts) {
    // The page names eight more scripts than the cap. Only the first cap scripts are fetched, and
    // their code alone reaches scriptText.
    const size_t cap = CHtmlParser::kMaxExternalScripts;
    std::string page;
    for (size_t i = 0; i < cap + 8; ++i) {
        const std::string name = "s" + std::to_string(i) + ".js";
        fetcher.scripts["http://example.test:80/a/" + name] = "go(" + std::to_string(i) + ")";
        page += "<script src=\"" + name + "\"></script>";
    }
    Analyse(page);
    EXPECT_EQ(fetcher.fetches.size(), cap);
    EXPECT_EQ(fetcher.fetches.count("http://example.test:80/a/s" + std::to_string(cap - 1) + ".js"),
              1u);
    EXPECT_NE(parser.scriptText.find("go(" + std::to_string(cap - 1) + ")"), std::string::npos);
    EXPECT_EQ(parser.scriptText.find("go(" + std::to_string(cap) + ")"), std::string::npos);
    // Scripts kept from an earlier page count too: the page's script text stays bounded.
    Analyse(page + page);
    EXPECT_EQ(fetcher.fetches.size(), cap);
    EXPECT_EQ(parser.scriptText.find("go(" + std::to_string(cap) + ")"), std::string::npos);
}

// A page's external scripts share one budget: once a stalling script has used it up, the
// scripts after it are not fetched, and those fetched before still count.
TEST_F(HtmlParserTest, ExternalScriptsShareOneBudgetPerPage) {
    // stall0 sleeps until the single 50 ms deadline, so nothing after it is fetched.
    fetcher.budget = std::chrono::milliseconds(50);
    fetcher.scripts["http://example.test:80/a/first.js"] = "go('first')";
    fetcher.scripts["http://example.test:80/a/late.js"] = "go('late')";
    std::string page = "<script src=\"first.js\"></script>";
    for (int i = 0; i < 12; ++i) {
        const std::string name = "stall" + std::to_string(i) + ".js";
        fetcher.stalling.insert("http://example.test:80/a/" + name);
        page += "<script src=\"" + name + "\"></script>";
    }
    page += "<script src=\"late.js\"></script>";
    Analyse(page);
    EXPECT_EQ(fetcher.fetches["http://example.test:80/a/first.js"], 1);
    EXPECT_EQ(fetcher.fetches["http://example.test:80/a/stall0.js"], 1);
    EXPECT_EQ(fetcher.fetches.count("http://example.test:80/a/stall1.js"), 0u);
    EXPECT_EQ(fetcher.fetches.count("http://example.test:80/a/late.js"), 0u);
    // All fetches on the page received the same deadline.
    EXPECT_EQ(fetcher.deadlines.size(), 1u);  // one budget for the page
    EXPECT_NE(parser.scriptText.find("go('first')"), std::string::npos);

    // The next page has a budget of its own.
    Analyse(R"(<script src="late.js"></script>)");
    EXPECT_EQ(fetcher.fetches["http://example.test:80/a/late.js"], 1);
    EXPECT_EQ(fetcher.deadlines.size(), 2u);
}

TEST_F(HtmlParserTest, ScriptDocumentNeedsScriptsAndTwentyCharacters) {
    const std::string page =
        R"(<form action="f.cgi"><input name=q></form><script>go('x.htm')</script>)";
    // With scripts off, scriptDocument stays empty even though the page has a form and a script.
    ASSERT_EQ(parser.Analyse(page, "http://example.test/", "", 1, 0, false), 1);
    EXPECT_EQ(parser.scriptDocument, "");
    ASSERT_EQ(parser.Analyse(page, "http://example.test/", "", 1, 0, true), 1);
    // The form lines come first, then the script wrapper, then an extra line break.
    EXPECT_EQ(parser.scriptDocument,
              "\r\n<form action=\"f.cgi\">\r\n<input name=q>\r\n</form>\r\n"
              "<SCRIPT>\r\ngo('x.htm')</SCRIPT>\r\n\r\n");
    ASSERT_EQ(parser.Analyse("<input>", "http://example.test/", "", 1, 0, true), 1);
    EXPECT_EQ(parser.scriptDocument, "");  // "\r\n<input>\r\n" is under 20 characters
}

TEST_F(HtmlParserTest, HostilePagesEndTheScanQuietly) {
    // Each page only has to return 1, whatever links it yields.
    const std::vector<std::string> pages = {
        std::string(CHtmlParser::kMaxPage, '<'),
        "<a href=\"x.htm",
        "<script>never closed <a href=\"in.htm\">",
        "<!-- unterminated <a href=\"c.htm\"",
        std::string("<a href=\"nul\0.htm\">", 19),
        [] {
            // 20000 pairs of unclosed form and select tags make 280000 characters of nesting.
            std::string nested;
            for (int i = 0; i < 20000; ++i) nested += "<form><select>";
            return nested;
        }(),
        [] {
            // Empty scripts are repeated until the page reaches kMaxPage.
            std::string many;
            while (many.size() < CHtmlParser::kMaxPage) many += "<script></script>";
            return many;
        }(),
    };
    for (const std::string& page : pages) {
        EXPECT_EQ(parser.Analyse(page, "http://example.test/", "", 1, 0, true), 1);
    }
}

}  // namespace
}  // namespace snap

namespace snap {
namespace {

TEST(HtmlParserFixture, GalleryPageYieldsItsLinksInPageOrder) {
    // ReadBytes loads the fixture file from the folder that SNAP_TEST_DATA names.
    const std::vector<uint8_t> bytes = test::ReadBytes(SNAP_TEST_DATA "/gallery.html");
    const std::string page(bytes.begin(), bytes.end());
    test::CollectingSink sink;
    test::TableFetcher fetcher;
    // The fetched text follows the wrapper's ">" directly: a script starting without a line break
    // would be read as one statement with it.
    fetcher.scripts["http://example.test:80/cats/js/gallery.js"] = "\nlocation = 'from-js.htm';";
    // The parser is built outside the fixture, with its own sink and a fetcher that serves only
    // gallery.js.
    CHtmlParser parser(sink, &fetcher);
    ASSERT_EQ(
        parser.Analyse(page, "http://example.test/cats/index.htm", "Cats of the week", 3, 0, true),
        1);

    EXPECT_EQ(parser.title, "Cat Gallery");
    const std::string base = "http://example.test:80/cats/";
    // The addresses come in the order they appear on the page; those inside the form and the
    // select list are left out.
    EXPECT_EQ(sink.urls(), (Urls{base + "img/bg.gif", base + "page2.htm", base + "tabby.htm",
                                 base + "thumbs/tabby.gif", base + "thumbs/low.gif",
                                 base + "map.htm", base + "frame.htm", base + "after-select.htm"}));
    std::vector<std::string> descriptions;
    for (const LinkItem& link : sink.links) descriptions.push_back(link.description);
    // The text after the body tag runs to the next '<' that is not inside a comment.
    EXPECT_EQ(descriptions,
              (std::vector<std::string>{"<!-- <a href=\"commented.htm\">old</a> -->", "Next page",
                                        "Cats of the week", "Tabby cat", "Cats of the week",
                                        "Cats of the week", "Cats of the week", "After the list"}));
    // gallery.js is the only script the page fetches.
    EXPECT_EQ(fetcher.fetches.size(), 1u);
    EXPECT_NE(parser.scriptDocument.find("<form method=\"post\" action=\"search.cgi\">"),
              std::string::npos);
    EXPECT_NE(parser.scriptDocument.find("inside-form.htm"), std::string::npos);
    EXPECT_NE(
        parser.scriptDocument.find("<select name=\"jump\" onchange=\"location.href=this.value\">"),
        std::string::npos);
    // The assignment in the fetched script is rewritten as a document.writeln of an anchor.
    EXPECT_NE(parser.scriptDocument.find("document.writeln(\"<a href=\"+ 'from-js.htm'+\"></a>\")"),
              std::string::npos);
    // A window.open call is also rewritten as an anchor, with the address expression spliced in.
    EXPECT_NE(parser.scriptDocument.find("document.writeln(\"<a href=\"+'big/' + p+\"></a>\")"),
              std::string::npos);
    // Nothing containing "alert" reaches the script document.
    EXPECT_EQ(parser.scriptDocument.find("alert"), std::string::npos);
    EXPECT_NE(parser.handlerText.find("show('siamese.jpg')"), std::string::npos);
    // The leading space shows that this handler had a "return" dropped from its front.
    EXPECT_NE(parser.handlerText.find(" show('tabby.jpg')"), std::string::npos);
}

}  // namespace
}  // namespace snap
