#include <gtest/gtest.h>

#include <string>

#include "net/neterrors.h"
#include "net/urlparser.h"

namespace snap {
namespace {

struct Parsed {
    SchemeKind serviceType;
    std::string host;
    uint16_t port;
    std::string object;
    std::string directory;
    std::string userName = "";
    std::string password = "";
};

void ExpectParsed(const CURLParser& url, const Parsed& p, const std::string& what) {
    EXPECT_EQ(url.serviceType, p.serviceType) << what;
    EXPECT_EQ(url.host, p.host) << what;
    EXPECT_EQ(url.port, p.port) << what;
    EXPECT_EQ(url.object, p.object) << what;
    EXPECT_EQ(url.directory, p.directory) << what;
    EXPECT_EQ(url.userName, p.userName) << what;
    EXPECT_EQ(url.password, p.password) << what;
}

TEST(UrlParse, SplitsAcceptedUrls) {
    struct Case {
        const char* url;
        Parsed expected;
    } const cases[] = {
        {"http://example.test", {SchemeKind::Http, "example.test", 80, "", "/"}},
        {"http://example.test/", {SchemeKind::Http, "example.test", 80, "/", "/"}},
        {"https://example.test:8443/a/b.gif?x=1",
         {SchemeKind::Https, "example.test", 8443, "/a/b.gif?x=1", "/a/"}},
        {"ftp://anna:s3cret@ftp.example.test/pub/",
         {SchemeKind::Ftp, "ftp.example.test", 21, "/pub/", "/pub/", "anna", "s3cret"}},
        {"ftp://anna@ftp.example.test/",
         {SchemeKind::Ftp, "ftp.example.test", 21, "/", "/", "anna", ""}},
        {"file:///home/anna/a.jpg", {SchemeKind::File, "", 0, "/home/anna/a.jpg", "/home/anna/"}},
        {"file:/tmp/a.jpg", {SchemeKind::File, "", 0, "/tmp/a.jpg", "/tmp/"}},
        {"HTTP://Example.TEST/Pics/A.JPG",
         {SchemeKind::Http, "Example.TEST", 80, "/Pics/A.JPG", "/Pics/"}},
        {"http://example.test/pics/a.jpg",
         {SchemeKind::Http, "example.test", 80, "/pics/a.jpg", "/pics/"}},
        // A '/' in the query counts like any other.
        {"http://example.test/x/page.php?s=a/b",
         {SchemeKind::Http, "example.test", 80, "/x/page.php?s=a/b", "/x/page.php?s=a/"}},
        {"http://example.test?q=1", {SchemeKind::Http, "example.test", 80, "?q=1", "?q=1/"}},
        {"http://example.test/a.jpg#top",
         {SchemeKind::Http, "example.test", 80, "/a.jpg#top", "/"}},
        {"http://example.test:/a", {SchemeKind::Http, "example.test", 80, "/a", "/"}},
        {"http://example.test:00080/a", {SchemeKind::Http, "example.test", 80, "/a", "/"}},
        {"http://[::1]:8080/a/b", {SchemeKind::Http, "[::1]", 8080, "/a/b", "/a/"}},
        {"https://[2001:db8::7]/", {SchemeKind::Https, "[2001:db8::7]", 443, "/", "/"}},
        {"http://127.0.0.1:65535/", {SchemeKind::Http, "127.0.0.1", 65535, "/", "/"}},
    };
    for (const auto& c : cases) {
        CURLParser url;
        EXPECT_EQ(url.Parse(c.url), kNetOk) << c.url;
        EXPECT_EQ(url.url, c.url);
        ExpectParsed(url, c.expected, c.url);
    }
}

TEST(UrlParse, CanonicalisesThePathOnly) {
    struct Case {
        const char* url;
        const char* object;
    } const cases[] = {
        {"http://h/my pics/a b.jpg", "/my%20pics/a%20b.jpg"},
        {"http://h/a b.jpg?q=a b#x y", "/a%20b.jpg?q=a b#x y"},  // nothing after '?' changes
        {"http://h/a<b>\"c{d}e|f\\g^h~i[j]k`l",
         "/a%3Cb%3E%22c%7Bd%7De%7Cf%5Cg%5Eh%7Ei%5Bj%5Dk%60l"},
        {"http://h/caf\xC3\xA9.jpg", "/caf%C3%A9.jpg"},
        {"http://h/tab\there\x7F", "/tab%09here%7F"},
        {"http://h/100%25.jpg", "/100%25.jpg"},  // escapes are not escaped again
        {"http://h/a/./b/../c.jpg", "/a/c.jpg"},
        {"http://h/a/b/..", "/a/"},
        {"http://h/a/.", "/a/"},
        {"http://h/../a.jpg", "/../a.jpg"},  // nothing above the root to remove
        {"http://h/a/../b?x=/../y", "/b?x=/../y"},
        {"http://h/a/.b/..c/d.", "/a/.b/..c/d."},
    };
    for (const auto& c : cases) {
        CURLParser url;
        ASSERT_EQ(url.Parse(c.url), kNetOk) << c.url;
        EXPECT_EQ(url.object, c.object) << c.url;
    }
}

TEST(UrlParse, RefusalsKeepThePreviousComponents) {
    struct Case {
        const char* url;
        int code;
    } const cases[] = {
        {"mailto:anna@example.test", kErrUrlUnsplittable},
        {"news:comp.graphics", kErrUrlUnsplittable},
        {"gopher://example.test/1", kErrUrlUnsplittable},
        {"javascript://go()", kErrUrlUnsplittable},
        {"//example.test/a.jpg", kErrUrlUnsplittable},
        {"http:example.test/a.jpg", kErrUrlUnsplittable},
        {"http://example.test:99999/", kErrUrlUnsplittable},
        {"http://example.test:0/", kErrUrlUnsplittable},
        {"http://example.test:8o/", kErrUrlUnsplittable},
        {"http://[::1/", kErrUrlUnsplittable},
        {"http://[::1]x/", kErrUrlUnsplittable},
        {"http://exa mple.test/", kErrUrlUnsplittable},
        {"http://example.test\r\nX: y/", kErrUrlUnsplittable},
        {"http://an na@example.test/", kErrUrlUnsplittable},
        {"", kErrUrlUnsplittable},
    };
    for (const auto& c : cases) {
        CURLParser url;
        ASSERT_EQ(url.Parse("https://anna:pw@old.test:444/old/x.jpg"), kNetOk);
        url.referrer = "http://referrer.test/";
        EXPECT_EQ(url.Parse(c.url), c.code) << c.url;
        // Text that cannot be split and has no "//" is completed with "http://".
        const std::string text = c.url;
        const bool completed = text.find("//") == std::string::npos &&
                               text.rfind("mailto:", 0) != 0 && text.rfind("news:", 0) != 0;
        EXPECT_EQ(url.url, completed ? "http://" + text : text);
        ExpectParsed(url, {SchemeKind::Https, "old.test", 444, "/old/x.jpg", "/old/", "anna", "pw"},
                     c.url);
        EXPECT_EQ(url.referrer, "http://referrer.test/");
    }
}

TEST(UrlParse, TextWithoutSchemeIsCompletedForTheNextTry) {
    CURLParser url;
    ASSERT_EQ(url.Parse("http://old.test/"), kNetOk);
    EXPECT_EQ(url.Parse("pics.example.test/a.jpg"), kErrUrlUnsplittable);
    EXPECT_EQ(url.url, "http://pics.example.test/a.jpg");
    EXPECT_EQ(url.host, "old.test");
    const std::string completed = url.url;
    EXPECT_EQ(url.Parse(completed), kNetOk);
    EXPECT_EQ(url.host, "pics.example.test");
    EXPECT_EQ(url.object, "/a.jpg");

    // An unknown scheme without "//" is completed too; one with "//" is not.
    EXPECT_EQ(url.Parse("javascript:go()"), kErrUrlUnsplittable);
    EXPECT_EQ(url.url, "http://javascript:go()");
    EXPECT_EQ(url.Parse("foo://x/y"), kErrUrlUnsplittable);
    EXPECT_EQ(url.url, "foo://x/y");
}

TEST(UrlParse, LengthLimits) {
    const std::string host255(255, 'h');
    struct Case {
        std::string url;
        int code;
    } const cases[] = {
        {"http://example.test/" + std::string(254, 'o'), kNetOk},  // object of 255
        {"http://example.test/" + std::string(255, 'o'), kErrUrlTooLong},
        {"http://example.test/" + std::string(299, 'o'), kErrUrlTooLong},   // object of 300
        {"http://example.test/" + std::string(2046, 'o'), kErrUrlTooLong},  // the splitter's limit
        {"http://example.test/" + std::string(2047, 'o'), kErrUrlUnsplittable},
        {"http://example.test/" + std::string(100, ' '), kErrUrlTooLong},       // 300 once escaped
        {"http://example.test/" + std::string(700, ' '), kErrUrlUnsplittable},  // 2100 once escaped
        {"http://" + host255 + "/", kNetOk},
        {"http://" + host255 + "h/", kErrUrlUnsplittable},
        {"http://" + std::string(127, 'u') + ":" + std::string(127, 'p') + "@h/", kNetOk},
        {"http://" + std::string(128, 'u') + "@h/", kErrUrlUnsplittable},
        {"http://u:" + std::string(128, 'p') + "@h/", kErrUrlUnsplittable},
    };
    for (const auto& c : cases) {
        CURLParser url;
        ASSERT_EQ(url.Parse("http://old.test/old/"), kNetOk);
        EXPECT_EQ(url.Parse(c.url), c.code) << c.url.size();
        if (c.code != kNetOk) {
            EXPECT_EQ(url.object, "/old/") << c.url.size();
        }
    }
}

TEST(UrlParse, DirectoryTooLongKeepsTheNewComponentsButNotTheRest) {
    CURLParser url;
    ASSERT_EQ(url.Parse("https://anna:pw@old.test:444/old/x.jpg"), kNetOk);
    // An object of 255 characters without '/' gives a directory of 256.
    const std::string object = "?" + std::string(254, 'q');
    EXPECT_EQ(url.Parse("http://new.test" + object), kErrUrlTooLong);
    EXPECT_EQ(url.host, "new.test");
    EXPECT_EQ(url.object, object);
    EXPECT_EQ(url.userName, "");
    EXPECT_EQ(url.password, "");
    EXPECT_EQ(url.directory, "/old/");
    EXPECT_EQ(url.serviceType, SchemeKind::Https);
    EXPECT_EQ(url.port, 444);
}

}  // namespace
}  // namespace snap
