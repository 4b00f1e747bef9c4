// Whole crawls against hostile pages and a project folder with planted links: nothing is written
// outside the project, and addresses of other schemes reach no site.

#include <filesystem>
#include <string>
#include <vector>

#include "crawl/crawlfixture.h"
#include "crawl/errorlog.h"
#include "net/httptestserver.h"
#include "net/transfertestsupport.h"
#include "support/tempdir.h"

namespace snap::test {
namespace {

namespace fs = std::filesystem;

class CrawlHostileTest : public CrawlFixture {};

TEST_F(CrawlHostileTest, LinksPlantedInTheProjectFolderLeadNothingOutOfIt) {
    const std::vector<uint8_t> picture = TestJpeg(120, 90, 1);
    site.Page("/index.html", "<a href=\"pics/a.jpg\">a</a>");
    site.Picture("/pics/a.jpg", picture);
    ASSERT_TRUE(site.Start());
    AddTask(site.Url("/index.html"));

    // The log's name points to a file outside the project, and the sub-folder the picture
    // goes to is a link to a folder outside it.
    TempDir outside;
    const std::vector<uint8_t> kept = {'k', 'e', 'e', 'p'};
    const std::string victim = outside.File("victim.txt");
    WriteBytes(victim, kept);
    const std::string log = project.folder() + CErrorLog::kFileName;
    fs::create_symlink(victim, log);
    const std::string saved =
        ExpectedSavedPath(picture, static_cast<uint32_t>(picture.size()), "a.jpg");
    ASSERT_GT(saved.size(), 2u);
    fs::create_directory_symlink(outside.path(), project.folder() + saved.substr(0, 1));

    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(ReadBytes(victim), kept);
    EXPECT_EQ(FilesBelow(outside.path()), std::vector<std::string>{"victim.txt"});
    EXPECT_FALSE(fs::is_symlink(log));
    // The picture could not be saved in its folder: it is logged, not recorded.
    EXPECT_TRUE(RecordedNames().empty());
    EXPECT_EQ(LogRows(),
              std::vector<std::string>{site.Url("/pics/a.jpg") + ",Can't create local file"});
}

// Completed with "http://", "javascript:x@host:port/a.jpg" would be fetched from that host with
// the account "javascript:x" (and "javascript:0" looked up as the host "javascript").
TEST_F(CrawlHostileTest, AddressesOfOtherSchemesReachNoSite) {
    CHttpTestServer other;
    const std::vector<uint8_t> picture = TestJpeg(100, 80, 2);
    other.server().Get(".*", [picture](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(picture.begin(), picture.end()), "image/jpeg");
    });
    ASSERT_TRUE(other.Start());
    const std::string hostPort = "127.0.0.1:" + std::to_string(other.port());
    site.Page("/index.html", "<a href=\"javascript:x@" + hostPort +
                                 "/script.jpg\">j</a>"
                                 "<a href=\"mailto:x@" +
                                 hostPort +
                                 "/mail.jpg\">m</a>"
                                 "<a href=\"data:x@" +
                                 hostPort +
                                 "/data.jpg\">d</a>"
                                 "<a href=\"go.htm\">go</a>"
                                 "<a href=\"" +
                                 other.Url("/plain.jpg") + "\">plain</a>");
    site.Redirect("/go.htm", "javascript:x@" + hostPort + "/moved.jpg");
    ASSERT_TRUE(site.Start());
    AddTask(site.Url("/index.html"));

    ASSERT_EQ(Crawl(), MonitorState::Running);
    std::vector<std::string> asked;
    for (const SeenRequest& seen : other.requests()) asked.push_back(seen.target);
    EXPECT_EQ(asked, std::vector<std::string>{"/plain.jpg"});
    EXPECT_EQ(RecordedNames(), std::multiset<std::string>{"plain.jpg"});
    EXPECT_TRUE(LogRows().empty());
}

}  // namespace
}  // namespace snap::test
