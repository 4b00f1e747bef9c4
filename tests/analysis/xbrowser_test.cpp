// The hosted browser: what a script document does when it runs, as the records it yields.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "analysis/scriptsession.h"
#include "analysis/xbrowser.h"

namespace snap {
namespace {

struct Record {
    std::string elementName, url, text, formData;
    bool operator==(const Record&) const = default;
};

void PrintTo(const Record& r, std::ostream* os) {
    *os << "{" << r.elementName << ", " << r.url << ", \"" << r.text << "\", " << r.formData << "}";
}

std::vector<Record> RunDocument(CScriptSession& session, const std::string& document) {
    CXBrowser browser(session);
    EXPECT_TRUE(browser.LoadDocument(document));
    std::vector<Record> out;
    for (const BrowserLink& l : browser.links)
        out.push_back({l.elementName, l.url, l.text, l.formData});
    return out;
}

Record Nav(std::string url, std::string body = "") {
    return {"A", std::move(url), "", std::move(body)};
}

struct Case {
    const char* name;
    std::string document;
    std::vector<Record> expected;
};

// Navigations come first, in the order they were attempted, then the document's
// link-bearing elements, then what driving the select lists caused.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"location href while writing",
         "<script>document.write('<p>');location.href='b.htm';document.write('</p>')</script>",
         {Nav("b.htm")}},
        {"form posted by script",
         "<form name=\"f\" method=\"post\" action=\"post.cgi\"><input name=\"a\" value=\"1\">"
         "<input type=\"hidden\" name=\"b\" value=\"2\"><input type=\"submit\" name=\"go\" "
         "value=\"Go\"></form>"
         "<script>document.f.submit()</script>",
         {Nav("post.cgi", "a=1&b=2")}},
        {"form sent by GET, fields encoded",
         "<form name=\"g\" action=\"find.cgi\"><input name=\"q\" value=\"red cats&dogs\">"
         "<input type=\"checkbox\" name=\"c\"></form><script>g.submit()</script>",
         {Nav("find.cgi?q=red+cats%26dogs")}},
        {"select list f.s driven for each option",
         "<form name=\"f\"><select name=\"s\" "
         "onchange=\"location.href=this.options[this.selectedIndex].value\">"
         "<option value=\"p0.htm\">0<option value=\"p1.htm\">1<option "
         "value=\"p2.htm\">2</select></form>",
         {Nav("p0.htm"), Nav("p1.htm"), Nav("p2.htm")}},
        {"select list outside a form, handler submitting a form",
         "<select name=\"pick\" onchange=\"navigate(value)\"><option value=\"a.htm\"><option "
         "value=\"b.htm\"></select>"
         "<form name=\"f\" method=\"post\" action=\"go.cgi\"><select name=\"s\" "
         "onchange=\"this.form.submit()\">"
         "<option value=\"x\">X<option>Y y</select></form>",
         {Nav("a.htm"), Nav("b.htm"), Nav("go.cgi", "s=x"), Nav("go.cgi", "s=Y+y")}},
        {"unnamed select lists are driven too",
         "<select onchange=\"location=this.value\"><option value=\"u0.htm\"><option "
         "value=\"u1.htm\"></select><form><select name=\"bad-name\" "
         "onchange=\"location=this.value\"><option value=\"v.htm\"></select></form>",
         {Nav("u0.htm"), Nav("u1.htm"), Nav("v.htm")}},
        {"options added by script",
         "<form name=\"f\"><select name=\"s\" onchange=\"location=this.value\"></select></form>"
         "<script>f.s.options[0]=new Option('One','one.htm');"
         "f.s.options[f.s.options.length]=new Option('Two','two.htm');</script>",
         {Nav("one.htm"), Nav("two.htm")}},
        {"named elements on window",
         "<select name=\"jump\"><option value=\"j0\"><option value=\"j1\"></select>"
         "<script>jump.selectedIndex=1; top.location = jump.value + '.htm'</script>",
         {Nav("j1.htm")}},
        {"alert, confirm and prompt answered at once",
         "<script>alert('x'); if (confirm('go?')) location='yes.htm'; else location='no.htm';"
         "window.location.href = 'p-' + prompt('q') + '.htm';</script>",
         {Nav("no.htm"), Nav("p-null.htm")}},
        {"window.open opens nothing",
         "<script>var w = window.open('pop.jpg','w'); document.location = w === null ? 'none.htm' "
         ": 'some.htm';"
         "</script>",
         {Nav("none.htm")}},
        {"image and anchor texts",
         "<a href=\"big.jpg\"><img src=\"small.jpg\"></a><a href=\"page.htm\"> Next page </a>"
         "<area href=\"map.htm\"><iframe src=\"in.htm\"></iframe><link rel=\"x\" "
         "href=\"style.css\">",
         {{"A", "big.jpg", "", ""},
          {"IMG", "small.jpg", "", ""},
          {"A", "page.htm", " Next page ", ""},
          {"AREA", "map.htm", "", ""},
          {"IFRAME", "in.htm", "", ""},
          {"LINK", "style.css", "", ""}}},
        {"about:blank prefix removed",
         "<script>location.assign('about:blankpic.jpg');location.replace('about:blank')"
         "</script><a href=\"about:blankrel.htm\">r</a>",
         {Nav("pic.jpg"), {"A", "rel.htm", "r", ""}}},
        {"one script of three fails",
         "<script>document.write('<a href=\"one.htm\">1</a>')</script><script>this is not "
         "javascript</script>"
         "<script>location.replace('three.htm')</script>",
         {Nav("three.htm"), {"A", "one.htm", "1", ""}}},
        {"handler code with a top-level return",
         "<script>\r\ndocument.writeln(\"<a href=\"+'a.jpg'+\"></a>\")\r\nreturn "
         "false;\r\n</script>",
         {{"A", "a.jpg", "", ""}}},
        {"scripts written by scripts run in order",
         "<script>document.write('<scr'+'ipt>location.href=\"w.htm\"</scr'+'ipt>'); "
         "location='first.htm'</script>"
         "<script>location='last.htm'</script>",
         {Nav("first.htm"), Nav("w.htm"), Nav("last.htm")}},
        {"top-level let and const shared between script elements",
         "<script>let a = 'x'; const b = '.htm'\nlet [c] = ['-']\nfor (let i = 0; i < 2; i++) { "
         "let j = i; }"
         "\nconst s = \"let q = 1\", t = `${ {k: 'let z = 1'}.k }`, r = /let y = '/;</script>"
         "<script>location = a + c + typeof i + typeof j + typeof q + s.length + t.length + "
         "r.source.length + b"
         "</script>",
         {Nav("x-undefinedundefinedundefined999.htm")}},
        {"scripts put in by innerHTML do not run",
         "<div id=\"d\"></div><script>d.innerHTML = "
         "'<script>location=\"no.htm\"<\\/script>';</script>"
         "<script>location='yes.htm'</script>",
         {Nav("yes.htm")}},
        {"VBScript skipped, HTML comments in scripts",
         "<script language=\"VBScript\">Window.Navigate \"v.htm\"</script>"
         "<script language=\"JavaScript\"><!--\nlocation.href='c.htm';\n//--></script>",
         {Nav("c.htm")}},
        {"stubs of the era",
         "<script>var t = setTimeout(function(){location='late.htm'}, 0);"
         "if (navigator.userAgent && screen.width && history.length && document.all && "
         "document.images)"
         " location = 'ok' + document.links.length + '.htm';</script><a href=\"x\">x</a>",
         {Nav("ok1.htm"), {"A", "x", "x", ""}}},
        {"innerHTML and DOM building",
         "<div id=\"box\"></div><script>box.innerHTML = '<a href=\"inner.htm\">In</a>';"
         "var a = document.createElement('a'); a.href = 'made.htm'; a.innerText = 'Made';"
         "document.body.appendChild(a); "
         "document.getElementById('box').firstChild.click();</script>",
         {Nav("inner.htm"), {"A", "inner.htm", "In", ""}, {"A", "made.htm", "Made", ""}}},
    };
    return cases;
}

TEST(XBrowser, RecordsWhatTheDocumentDoes) {
    CScriptSession session;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunDocument(session, c.document), c.expected);
    }
}

TEST(XBrowser, PagesDoNotSeeEachOthersGlobals) {
    CScriptSession session;
    (void)RunDocument(session,
                      "<form name=\"f\"></form><script>function show(){} var x = 1; alert = 5;"
                      "window.y = 2; document.title = 'T';</script>");
    EXPECT_EQ(
        RunDocument(session,
                    "<script>location = [typeof show, typeof x, typeof alert, typeof y, typeof f,"
                    "document.title].join('-')</script>"),
        std::vector<Record>{Nav("undefined-undefined-function-undefined-undefined-")});
    // A global an earlier page declared does not hide this page's named elements.
    EXPECT_EQ(
        RunDocument(session,
                    "<form name=\"show\" action=\"s.cgi\"></form><script>show.submit()</script>"),
        std::vector<Record>{Nav("s.cgi")});
}

// A page that changes the engine's built-in objects, or those of the document model, changes
// nothing for the next page of the session: what can be put back is, and an engine whose
// built-ins cannot be put back is replaced.
TEST(XBrowser, PagesDoNotSeeEachOthersBuiltIns) {
    const std::string later =
        "<form name=\"f\"><select name=\"s\" "
        "onchange=\"location.href=this.options[this.selectedIndex].value\">"
        "<option value=\"o1.htm\">1<option value=\"o2.htm\">2</select></form>"
        "<script>var list = []; list.push('pushed.htm'); location = list.join('');"
        "location.assign('a,b'.split(',').map(function (p) { return p + '.htm'; }).slice(1)[0]);"
        "for (var u of ['iter.htm']) location.replace(u);"
        "var o = JSON.parse('{\"u\":\"json' + Math.max(1, 2) + '.htm\"}'); location.href = o.u;"
        "document.writeln('<a href=' + 'w.htm' + '>' + 'W'.toLowerCase() + '</a>');"
        "</script>";
    const std::vector<Record> expected = {
        Nav("pushed.htm"),       Nav("b.htm"),  Nav("iter.htm"), Nav("json2.htm"),
        {"A", "w.htm", "w", ""}, Nav("o1.htm"), Nav("o2.htm")};
    struct Tampering {
        const char* name;
        std::string script;
    };
    const std::vector<Tampering> tamperings = {
        {"Array.prototype.push replaced", "Array.prototype.push = function () { return 0; };"},
        {"array methods replaced",
         "['join', 'slice', 'splice', 'map', 'filter', 'forEach', 'concat', 'indexOf', 'shift']"
         ".forEach(function (m) { Array.prototype[m] = function () { throw new Error(m); }; });"},
        {"string methods replaced",
         "String.prototype.slice = String.prototype.split = String.prototype.replace = "
         "String.prototype.toLowerCase = String.prototype.toUpperCase = "
         "String.prototype.trim = function () { return ''; };"},
        {"Object, Function, JSON and Math replaced",
         "Object.create = Object.defineProperty = Object.keys = function () { throw 1; };"
         "JSON.parse = function () { return []; }; Math.max = function () { return 0; };"
         "Function.prototype.call = Function.prototype.apply = null;"},
        {"methods given properties of their own", "Array.prototype.join.call = null;"},
        {"built-ins deleted, added to, re-parented",
         "delete Array.prototype.push; delete String.prototype.split;"
         "Object.prototype.get = function () {}; Object.prototype.value = 1;"
         "Object.setPrototypeOf(Array.prototype, null);"},
        {"iterators replaced",
         "Object.getPrototypeOf([][Symbol.iterator]()).next = function () {"
         " return { done: true }; };"},
        {"the document model's own objects replaced",
         "Element.prototype.getAttribute = null; Node.prototype.appendChild = null;"
         "Document.prototype.writeln = function () {}; location.assign = function () {};"
         "Object.getPrototypeOf(document.createTextNode('x')).nodeType = 1;"},
        {"built-ins locked so they cannot be put back",
         "Object.defineProperty(Array.prototype, 'push',"
         " { value: function () {}, writable: false, configurable: false });"
         "delete String.prototype.split; Object.preventExtensions(String.prototype);"
         "Object.freeze(Math);"},
    };
    CScriptSession untouched;
    ASSERT_EQ(RunDocument(untouched, later), expected);
    for (const Tampering& t : tamperings) {
        SCOPED_TRACE(t.name);
        CScriptSession session;
        {
            // The page may well break its own run.
            CXBrowser browser(session);
            (void)browser.LoadDocument("<script>" + t.script + "</script>");
        }
        EXPECT_EQ(RunDocument(session, later), expected);
    }
}

// Hostile documents: each is stopped, what it did before is kept, and the session runs the
// next document normally.
TEST(XBrowser, HostileDocumentsAreStopped) {
    const std::vector<Case> cases = {
        {"endless loop",
         "<script>location='before.htm'; while (true) "
         "{}</script><script>location='no.htm'</script>",
         {Nav("before.htm")}},
        {"endless recursion",
         "<script>function f(n) { return f(n + 1) + 1; } f(0);</script>"
         "<script>location='next.htm'</script>",
         {Nav("next.htm")}},
        {"endless navigation", "<script>while (true) location = 'n.htm';</script>", {}},
        {"endless element making",
         "<script>location='m.htm'; var a = []; for (;;) "
         "a.push(document.createElement('div'));</script>"
         "<script>location='no.htm'</script>",
         {Nav("m.htm")}},
        {"write loop catching its errors",
         "<script>location='w0.htm'; while (true) { try { document.write('x') } catch (e) {} "
         "}</script>"
         "<script>location='no.htm'</script>",
         {Nav("w0.htm")}},
    };
    CScriptSession session;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Record> records = RunDocument(session, c.document);
        if (c.expected.empty()) {
            EXPECT_FALSE(records.empty());
            EXPECT_LE(records.size(), 5000u);
        } else {
            EXPECT_EQ(records, c.expected);
        }
        EXPECT_EQ(RunDocument(session, "<script>location='fine.htm'</script>"),
                  std::vector<Record>{Nav("fine.htm")});
    }
}

TEST(XBrowser, EndlessDocumentIsCutAndKept) {
    CScriptSession session;
    const std::vector<Record> records =
        RunDocument(session,
                    "<script>location='w0.htm'; while (true) document.write('<a "
                    "href=\"w.htm\">w</a>');</script>");
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0], Nav("w0.htm"));
    EXPECT_EQ(records[1], (Record{"A", "w.htm", "w", ""}));
    EXPECT_LE(records.size(), 20001u);
}

TEST(XBrowser, DocumentOverTheNodeLimitKeepsWhatFitsAndRunsNoScripts) {
    std::string document = "<script>location='s.htm'</script>";
    for (int i = 0; i < 25000; ++i) document += "<a href=\"a.htm\">a</a>";
    CScriptSession session;
    const std::vector<Record> records = RunDocument(session, document);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0], (Record{"A", "a.htm", "a", ""}));
    EXPECT_LT(records.size(), 20000u);
    EXPECT_EQ(RunDocument(session, "<script>location='fine.htm'</script>"),
              std::vector<Record>{Nav("fine.htm")});
}

TEST(XBrowser, StopEndsARunningScriptAtOnceAndStays) {
    CScriptSession session;
    bool loaded = true;
    const auto start = std::chrono::steady_clock::now();
    std::thread worker([&] {
        CXBrowser browser(session);
        loaded = browser.LoadDocument("<script>while (true) {}</script>");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    session.Stop();
    worker.join();
    EXPECT_FALSE(loaded);
    // Well before the document's own time limit would have ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(CXBrowser::kDocumentMilliseconds));
    CXBrowser later(session);
    EXPECT_FALSE(later.LoadDocument("<script>location='x.htm'</script>"));
}

}  // namespace
}  // namespace snap
