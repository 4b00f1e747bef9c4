// Whole crawls with a site account: the task's account and an account written into a start
// address reach the site they belong to and nothing else, neither another host that asks for
// one nor a referrer, the error log or a picture record.

#include <string>

#include "common/fixedtext.h"
#include "crawl/crawlfixture.h"
#include "crawl/errorlog.h"
#include "net/httptestserver.h"
#include "support/tempdir.h"

namespace snap::test {
namespace {

constexpr char kAccount[] = "Basic YW5uYTpzM2NyZXQ=";  // "anna:s3cret" in Base64

void AskForAnAccount(httplib::Response& res) {
    res.status = 401;
    res.set_header("WWW-Authenticate", "Basic realm=\"private\"");
    res.set_content("who are you", "text/plain");
}

class CrawlSecretsTest : public CrawlFixture {
protected:
    // own: the site of the start address, whose index asks for anna's account; it links to a
    // picture of its own, to a missing picture, to a picture and a page of the other site, and
    // to an address that redirects to the other site. other: another port of the same host
    // that asks every visitor for an account.
    void SetUp() override {
        CrawlFixture::SetUp();
        other.server().Get(
            ".*", [](const httplib::Request&, httplib::Response& res) { AskForAnAccount(res); });
        ASSERT_TRUE(other.Start());
        const std::string index =
            "<a href=\"pic.jpg\">own</a><a href=\"missing.jpg\">gone</a>"
            "<a href=\"" +
            other.Url("/secret.jpg") +
            "\">other</a>"
            "<a href=\"" +
            other.Url("/page.htm") +
            "\">page</a>"
            "<a href=\"away.htm\">away</a>";
        own.server().Get("/index.html",
                         [index](const httplib::Request& req, httplib::Response& res) {
                             if (req.get_header_value("Authorization") != kAccount)
                                 return AskForAnAccount(res);
                             res.set_content(index, "text/html");
                         });
        const std::vector<uint8_t> picture = TestJpeg(120, 90, 1);
        own.server().Get("/pic.jpg", [picture](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(picture.begin(), picture.end()), "image/jpeg");
        });
        own.server().Get("/away.htm", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(other.Url("/moved.jpg"));
        });
        ASSERT_TRUE(own.Start());
    }

    // The requests the other site received for path.
    std::vector<SeenRequest> OtherRequests(const std::string& path) const {
        std::vector<SeenRequest> found;
        for (const SeenRequest& seen : other.requests()) {
            if (seen.target == path) found.push_back(seen);
        }
        return found;
    }

    CHttpTestServer own;
    CHttpTestServer other;
};

TEST_F(CrawlSecretsTest, TheTasksAccountGoesToTheSiteOfItsStartAddressAlone) {
    AddTask(own.Url("/index.html"), [](TaskRecord& t) {
        SetText(t.options.siteUser, "anna");
        SetText(t.options.sitePassword, "s3cret");
        t.options.siteRequiresPassword = 1;
    });
    ASSERT_EQ(Crawl(), MonitorState::Running);
    // The own site took the account: its index was read and its picture found.
    EXPECT_EQ(RecordedNames(), std::multiset<std::string>{"pic.jpg"});
    // The other site was asked for a linked picture, a linked page and a redirect target,
    // and each time answered with a challenge that got no account.
    for (const char* path : {"/secret.jpg", "/page.htm", "/moved.jpg"}) {
        const auto seen = OtherRequests(path);
        EXPECT_FALSE(seen.empty()) << path;
        for (const SeenRequest& request : seen) EXPECT_FALSE(request.Has("Authorization")) << path;
    }
}

TEST_F(CrawlSecretsTest, AnAccountInTheStartAddressAuthenticatesThatRequestOnly) {
    const std::string start = "http://anna:s3cret@127.0.0.1:" + std::to_string(own.port());
    AddTask(start + "/index.html");
    AddTask(start + "/gone.html");  // fails: the log names it
    ASSERT_EQ(Crawl(), MonitorState::Running);

    ASSERT_EQ(RecordedNames(), std::multiset<std::string>{"pic.jpg"});
    const PictureRecord row = project.pictures.rows.AllRows().front();
    EXPECT_EQ(row.url, own.Url("/index.html"));

    // Referrers sent on carry no account, to the own site or another. A worker that stays on
    // the own site keeps the referrer its connection was opened with (none after the start
    // address), so only the other site's requests surely carry one.
    for (const SeenRequest& seen : own.requests()) {
        if (!seen.Has("Referer")) continue;
        EXPECT_EQ(seen.Header("Referer").rfind(own.Url("/"), 0), 0u) << seen.Header("Referer");
    }
    ASSERT_GE(other.requests().size(), 3u);
    for (const SeenRequest& seen : other.requests()) {
        EXPECT_EQ(seen.Header("Referer").rfind(own.Url("/"), 0), 0u)
            << seen.target << ": " << seen.Header("Referer");
    }

    // The error log names the failed start address, the missing picture and the other site's
    // refusals, and none with the account.
    const std::vector<uint8_t> log = ReadBytes(project.folder() + CErrorLog::kFileName);
    const std::string text(log.begin(), log.end());
    EXPECT_NE(text.find("\"" + own.Url("/gone.html") + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"" + own.Url("/index.html") + "\""), std::string::npos) << text;
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    EXPECT_EQ(text.find("anna"), std::string::npos) << text;
}

}  // namespace
}  // namespace snap::test
