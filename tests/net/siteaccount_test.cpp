#include <gtest/gtest.h>

#include <string>

#include "net/siteaccount.h"

namespace snap {
namespace {

TEST(SiteAccount, TheSiteOfAnAddressIsItsSchemeHostAndPort) {
    const struct {
        const char* address;
        const char* site;
    } cases[] = {
        {"http://example.test/gallery/index.html", "http://example.test:80/"},
        {"http://example.test:80/a", "http://example.test:80/"},
        {"https://example.test/a", "https://example.test:443/"},
        {"https://Example.test:8443/a?b=c", "https://Example.test:8443/"},
        {"http://anna:pw@example.test:8080/", "http://example.test:8080/"},
        {"  http://example.test/a  ", "http://example.test:80/"},
        {"example.test/gallery.html", "http://example.test:80/"},  // completed as http
        {"ftp://example.test/pub/", ""},
        {"javascript:go()", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SiteKeyOf(c.address), c.site) << c.address;
}

TEST(SiteAccount, AddressesLoseTheAccountWrittenBeforeTheirHost) {
    const struct {
        const char* address;
        const char* shown;
    } cases[] = {
        {"http://anna:s3cret@example.test/a.htm", "http://example.test/a.htm"},
        {"https://anna@example.test:8443", "https://example.test:8443"},
        {"http://a:b@c@example.test?x=1", "http://example.test?x=1"},
        {"http://:pw@example.test/#top", "http://example.test/#top"},
        // An '@' after the host belongs to the path, query or fragment.
        {"http://example.test/mail@home.htm?to=a@b#c@d",
         "http://example.test/mail@home.htm?to=a@b#c@d"},
        {"http://example.test", "http://example.test"},
        {"mailto:anna@example.test", "mailto:anna@example.test"},
        {"pics/a.jpg", "pics/a.jpg"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutAccount(c.address), c.shown) << c.address;
}

}  // namespace
}  // namespace snap
