#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "net/linkresolver.h"
#include "net/urlsplit.h"

namespace snap {
namespace {

struct ResolveCase {
    std::string page;
    std::string link;
    std::optional<std::string> expected;
};

void ExpectResolved(const ResolveCase& c) {
    EXPECT_EQ(ResolveLink(c.page, c.link), c.expected) << c.link << " on " << c.page;
}

TEST(ResolveLink, RelativeLinksTakeSchemeHostAndExplicitPortFromThePage) {
    const std::string page = "http://example.test/x/y/p.htm";
    const ResolveCase cases[] = {
        {page, "../b.jpg", "http://example.test:80/x/b.jpg"},
        {page, "b.jpg", "http://example.test:80/x/y/b.jpg"},
        {page, "./b.jpg", "http://example.test:80/x/y/b.jpg"},
        {page, "pics/b.jpg", "http://example.test:80/x/y/pics/b.jpg"},
        {page, "/b.jpg", "http://example.test:80/b.jpg"},
        {page, "/a/./b/../c.jpg", "http://example.test:80/a/c.jpg"},
        {page, "../../../b.jpg", "http://example.test:80/../b.jpg"},
        {page, "//cdn.test/b.jpg", "http://cdn.test/b.jpg"},
        {page, "?page=2", "http://example.test:80/x/y/p.htm?page=2"},
        {page, "", "http://example.test:80/x/y/p.htm"},
        {page, "#top", "http://example.test:80/x/y/p.htm#top"},
        {page, "a b.jpg", "http://example.test:80/x/y/a b.jpg"},  // nothing is escaped
        {page, "b.jpg?x=../y", "http://example.test:80/x/y/b.jpg?x=../y"},
        {"http://example.test/dir/page.htm", "a.jpg", "http://example.test:80/dir/a.jpg"},
        {"https://secure.test:8443/a/b", "c.png", "https://secure.test:8443/a/c.png"},
        {"https://secure.test/a/", "c.png", "https://secure.test:443/a/c.png"},
        {"ftp://ftp.test/pub/", "x.gif", "ftp://ftp.test:21/pub/x.gif"},
        {"http://anna:pw@example.test/a/", "b.jpg", "http://example.test:80/a/b.jpg"},
        {"HTTP://Example.Test/A/", "B.JPG", "http://Example.Test:80/A/B.JPG"},
        // A page without a path lies at the root of its site.
        {"http://example.test", "a.jpg", "http://example.test:80/a.jpg"},
        {"http://example.test?x=1", "a.jpg", "http://example.test:80/a.jpg"},
        {"http://example.test/x/page.php?s=a/b", "c.jpg", "http://example.test:80/x/c.jpg"},
    };
    for (const ResolveCase& c : cases) ExpectResolved(c);
}

TEST(ResolveLink, LinksWithASchemeComeBackAsWritten) {
    const std::string page = "http://example.test/x/y/p.htm";
    const ResolveCase cases[] = {
        {page, "http://other.test/c.jpg", "http://other.test/c.jpg"},
        {page, "HTTPS://Other.Test:8443/C.JPG?a=b#c", "HTTPS://Other.Test:8443/C.JPG?a=b#c"},
        {page, "http://other.test/a/../b/./c.jpg", "http://other.test/b/c.jpg"},
        {page, "ftp://other.test/pub/a.gif", "ftp://other.test/pub/a.gif"},
        {page, "http://other.test/a b.jpg", "http://other.test/a b.jpg"},
        {page, "javascript:go()", "javascript:go()"},
        {page, "about:blank", "about:blank"},
        {page, "http:g", "http:g"},
        // Links of schemes that are never fetched yield nothing.
        {page, "mailto:anna@example.test", std::nullopt},
        {page, "news:comp.graphics", std::nullopt},
        {page, "file:///etc/passwd", std::nullopt},
        {page, "gopher://example.test/", std::nullopt},
    };
    for (const ResolveCase& c : cases) ExpectResolved(c);
}

TEST(ResolveLink, RelativeLinksNeedAWebPage) {
    const ResolveCase cases[] = {
        {"", "a.jpg", std::nullopt},
        {"file:///home/anna/page.htm", "a.jpg", std::nullopt},
        {"mailto:anna@example.test", "a.jpg", std::nullopt},
        {"example.test/page.htm", "a.jpg", std::nullopt},
        // An absolute link needs no page.
        {"", "http://example.test/a.jpg", "http://example.test/a.jpg"},
    };
    for (const ResolveCase& c : cases) ExpectResolved(c);
}

// The examples of RFC 1808 section 5, on a base written with its default port. Dot segments
// are removed after any combination, so "/./g" loses its dot.
TEST(ResolveLink, FollowsTheRelativeUrlRules) {
    const std::string base = "http://a/b/c/d;p?q#f";
    const ResolveCase cases[] = {
        {base, "g:h", "g:h"},
        {base, "g", "http://a:80/b/c/g"},
        {base, "./g", "http://a:80/b/c/g"},
        {base, "g/", "http://a:80/b/c/g/"},
        {base, "/g", "http://a:80/g"},
        {base, "//g", "http://g"},
        {base, "?y", "http://a:80/b/c/d;p?y"},
        {base, "g?y", "http://a:80/b/c/g?y"},
        {base, "g?y/./x", "http://a:80/b/c/g?y/./x"},
        {base, "#s", "http://a:80/b/c/d;p?q#s"},
        {base, "g#s", "http://a:80/b/c/g#s"},
        {base, "g#s/./x", "http://a:80/b/c/g#s/./x"},
        {base, "g?y#s", "http://a:80/b/c/g?y#s"},
        {base, ";x", "http://a:80/b/c/d;x"},
        {base, "g;x", "http://a:80/b/c/g;x"},
        {base, "g;x?y#s", "http://a:80/b/c/g;x?y#s"},
        {base, ".", "http://a:80/b/c/"},
        {base, "./", "http://a:80/b/c/"},
        {base, "..", "http://a:80/b/"},
        {base, "../", "http://a:80/b/"},
        {base, "../g", "http://a:80/b/g"},
        {base, "../..", "http://a:80/"},
        {base, "../../", "http://a:80/"},
        {base, "../../g", "http://a:80/g"},
        {base, "", "http://a:80/b/c/d;p?q#f"},
        {base, "../../../g", "http://a:80/../g"},
        {base, "../../../../g", "http://a:80/../../g"},
        {base, "/./g", "http://a:80/g"},
        {base, "/../g", "http://a:80/../g"},
        {base, "g.", "http://a:80/b/c/g."},
        {base, ".g", "http://a:80/b/c/.g"},
        {base, "g..", "http://a:80/b/c/g.."},
        {base, "..g", "http://a:80/b/c/..g"},
        {base, "./../g", "http://a:80/b/g"},
        {base, "./g/.", "http://a:80/b/c/g/"},
        {base, "g/./h", "http://a:80/b/c/g/h"},
        {base, "g/../h", "http://a:80/b/c/h"},
        {base, "http:g", "http:g"},
        {base, "http:", "http:"},
    };
    for (const ResolveCase& c : cases) ExpectResolved(c);
}

TEST(ResolveLink, ResultsOver1023CharactersYieldNothing) {
    const std::string page =
        "http://example.test/";  // relative results start "http://example.test:80/"
    const std::string prefix = "http://example.test:80/";
    EXPECT_EQ(ResolveLink(page, std::string(1023 - prefix.size(), 'a')),
              prefix + std::string(1023 - prefix.size(), 'a'));
    EXPECT_EQ(ResolveLink(page, std::string(1024 - prefix.size(), 'a')), std::nullopt);
    const std::string absolute = "http://other.test/" + std::string(1100, 'b');
    EXPECT_EQ(ResolveLink(page, absolute), std::nullopt);
    EXPECT_EQ(ResolveLink(page, absolute.substr(0, 1023)), absolute.substr(0, 1023));
}

TEST(ResolveLink, RemembersTheBaseDirectoryWithItsPort) {
    CLinkResolver resolver;
    resolver.pageUrl = "http://example.test/x/y/p.htm";
    ASSERT_TRUE(resolver.ResolveLink("../b.jpg"));
    EXPECT_EQ(resolver.baseDirectory, "http://example.test:80/x/y/");
    ASSERT_TRUE(resolver.ResolveLink("https://other.test/c/d.jpg"));
    EXPECT_EQ(resolver.baseDirectory, "https://other.test:443/c/");
    resolver.pageUrl = "http://example.test/x/page.php?s=a/b";
    ASSERT_TRUE(resolver.ResolveLink("c.jpg"));
    EXPECT_EQ(resolver.baseDirectory, "http://example.test:80/x/page.php?s=a/");
    resolver.pageUrl = "http://example.test";
    const auto result = resolver.ResolveLink("c.jpg");
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, "http://example.test:80/c.jpg");
    EXPECT_EQ(resolver.baseDirectory, "http://example.test:80/");
}

TEST(UrlSplit, NoEscapingKeepsEveryByteButRemovesDotSegments) {
    const UrlParts parts = SplitUrl("http://h/a/../b c.jpg?x=<y>", UrlEscaping::None);
    EXPECT_EQ(parts.kind, SchemeKind::Http);
    EXPECT_EQ(parts.object, "/b c.jpg?x=<y>");
    EXPECT_EQ(parts.canonical, "http://h/b c.jpg?x=<y>");
    EXPECT_FALSE(parts.explicitPort);
    const UrlParts escaped = SplitUrl("http://h/a/../b c.jpg?x=<y>", UrlEscaping::Escape);
    EXPECT_EQ(escaped.object, "/b%20c.jpg?x=<y>");
    EXPECT_EQ(SplitUrl("relative/a.jpg", UrlEscaping::None).kind, SchemeKind::Unrecognised);
    EXPECT_EQ(SplitUrl("mailto:a@b", UrlEscaping::None).object, "a@b");
}

TEST(UrlSplit, DirectoryOfAnObject) {
    const struct {
        const char* object;
        const char* directory;
    } cases[] = {
        {"", "/"},
        {"/", "/"},
        {"/pics/a.jpg", "/pics/"},
        {"/pics/", "/pics/"},
        {"/x/page.php?s=a/b", "/x/page.php?s=a/"},
        {"?q", "?q/"},
        {"a.jpg", "a.jpg/"},
    };
    for (const auto& c : cases) EXPECT_EQ(DirectoryOf(c.object), c.directory) << c.object;
}

TEST(UrlSplit, RemoveDotSegments) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/a/b/c/./../../g", "/a/g"},
        {"mid/content=5/../6", "mid/6"},
        {"/a//../b", "/a/b"},
        {"a/..", ""},
        {"/a/..", "/"},
        {"/..", "/.."},
        {"../../a/../b", "../../b"},
        {"/./", "/"},
        {".", ""},
        {"/a/b", "/a/b"},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoveDotSegments(c.path), c.expected) << c.path;
}

}  // namespace
}  // namespace snap
