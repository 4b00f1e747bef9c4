#include <gtest/gtest.h>

#include "analysis/scriptrewriter.h"

namespace snap {
namespace {

TEST(ScriptRewriter, RewritesNavigationsAndDropsDialogs) {
    struct Case {
        const char* script;
        const char* rewritten;
    };
    const Case cases[] = {
        {"alert('Welcome')", ""},
        {"var alertText = 1;", ""},
        {"window.close(); x = 1;", "x = 1;\r\n"},
        {"window.open(\"pics/a.jpg\",\"x\")",
         "document.writeln(\"<a href=\"+'pics/a.jpg'+\"></a>\")\r\n"},
        {"window.open('big/01.jpg','w','width=600')",
         "document.writeln(\"<a href=\"+'big/01.jpg'+\"></a>\")\r\n"},
        {"location.href='b.htm'", "location.href='b.htm'\r\n"},
        {"location.href='a.htm';", "document.writeln(\"<a href=\"+'a.htm'+\"></a>\")\r\n"},
        {"top.location = \"pic2.htm\";",
         "document.writeln(\"<a href=\"+ 'pic2.htm'+\"></a>\")\r\n"},
        {"if (x) { navigate('c.htm'); }",
         "if (x) {\r\ndocument.writeln(\"<a href=\"+'c.htm'+\"></a>\")\r\n}\r\n"},
        {"document.write('<a href=\"x\">')", "document.write('<a href=\"x\">')\r\n"},
        {"Window.Navigate _\r\n  \"pic.htm\"", "Window.Navigate      'pic.htm'\r\n"},
        {"x = a ? b : c; y()", "x = a ? b : c;\r\ny()\r\n"},
        {"f(1,\n2); g()", "f(1, 2);\r\ng()\r\n"},
        {"a = 1 // note\nb = 2", "a = 1 // note\nb = 2\r\n"},
        // A comment that runs to the end of the text ends inside a skip: an empty statement.
        {"<!-- hide\nopen('w.htm'); // -->",
         "<!-- hide\n\r\ndocument.writeln(\"<a href=\"+'w.htm'+\"></a>\")\r\n\r\n"},
        {"s = \"never closed", "\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RewriteScript(c.script), c.rewritten) << c.script;
    }
}

TEST(ScriptRewriter, FindCallArgumentFollowsKeywordsOutsideStrings) {
    struct Case {
        const char* statement;
        const char* keyword;
        const char* argument;
        const char* statementAfter;
    };
    const Case cases[] = {
        {"window.open('big/01.jpg','w','width=600')", "open", "'big/01.jpg'", nullptr},
        {"top.location = \"pic2.htm\";", "location", " 'pic2.htm'", "top.location = 'pic2.htm';"},
        {"document.write('<a href=\"x\">')", "href", "", nullptr},
        {"reopen('a')", "open", "", nullptr},  // not a word on its own
        {"open", "open", "", nullptr},         // ends the text
        {"navigate(f(1), 2)", "navigate", "f(1)", nullptr},
        {"showModalDialog(url)", "showmodaldialog", "url", nullptr},
        {"x.href=y;", "href", "y", nullptr},
        {"x.href=();", "href", "()", nullptr},
        {"x.href=;", "href", "", nullptr},
    };
    for (const Case& c : cases) {
        std::string statement = c.statement;
        EXPECT_EQ(FindCallArgument(statement, c.keyword), c.argument) << c.statement;
        EXPECT_EQ(statement, c.statementAfter ? c.statementAfter : c.statement) << c.statement;
    }
}

}  // namespace
}  // namespace snap
