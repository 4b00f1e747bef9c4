// The pieces of the transfer that need no server: response headers, stored picture names,
// progress texts, proxy settings and the set-up from the application settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "net/cookieshare.h"
#include "net/picturefile.h"
#include "net/progressrow.h"
#include "net/siteconnector.h"
#include "net/transfersettings.h"
#include "net/xinternet.h"
#include "net/xurlinfo.h"
#include "support/tempdir.h"

namespace snap {
namespace {

TEST(ResponseHeaders, KeepTheFourFieldsTheTransferUses) {
    CXURLInfo info;
    info.ReadHeaderLine("Content-Length: 50000\r\n");
    info.ReadHeaderLine("accept-ranges:   Bytes\r\n");
    info.ReadHeaderLine("LOCATION: http://example.test/next.htm\r\n");
    info.ReadHeaderLine("Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n");
    info.ReadHeaderLine("X-Other: 1\r\n");
    info.ReadHeaderLine("no colon here\r\n");
    EXPECT_EQ(info.contentLength, 50000);
    EXPECT_TRUE(info.acceptsRanges);
    EXPECT_EQ(info.location, "http://example.test/next.htm");
    const CalendarTime expected{1994, 11, 0, 6, 8, 49, 37, 0};
    EXPECT_EQ(info.lastModified, expected);
    info.Clear();
    EXPECT_EQ(info.contentLength, 0);
    EXPECT_FALSE(info.acceptsRanges);
    EXPECT_TRUE(info.lastModified.empty());
}

TEST(ResponseHeaders, AcceptRangesMustBeginWithByte) {
    struct Case {
        const char* value;
        bool accepts;
    } const cases[] = {{"bytes", true}, {"BYTES", true}, {"byte", true},   {"none", false},
                       {"byt", false},  {"", false},     {" bytes ", true}};
    for (const Case& c : cases) {
        CXURLInfo info;
        info.ReadHeaderLine(std::string("Accept-Ranges: ") + c.value);
        EXPECT_EQ(info.acceptsRanges, c.accepts) << c.value;
    }
}

TEST(ResponseHeaders, LocationIsCutAt258Characters) {
    CXURLInfo info;
    info.ReadHeaderLine("Location: http://example.test/" + std::string(400, 'a'));
    EXPECT_EQ(info.location.size(), 258u);
}

TEST(ResponseHeaders, ContentLengthReadsOnlyPlainNumbers) {
    struct Case {
        const char* value;
        int64_t length;
    } const cases[] = {
        {"0", 0},
        {" 123 ", 123},
        {"10737418240", 10737418240LL},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", 0},  // past the largest number
        {"-5", 0},
        {"12abc", 0},
        {"", 0},
        {"1 2", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseContentLength(c.value), c.length) << c.value;
}

TEST(ResponseHeaders, DatesInTheThreeHttpFormsAndNonsense) {
    const CalendarTime expected{1994, 11, 0, 6, 8, 49, 37, 0};
    EXPECT_EQ(ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), expected);
    EXPECT_EQ(ParseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT"), expected);
    EXPECT_EQ(ParseHttpDate("Sun Nov  6 08:49:37 1994"), expected);
    EXPECT_TRUE(ParseHttpDate("yesterday").empty());
    EXPECT_TRUE(ParseHttpDate("").empty());
}

TEST(StoredPictureNames, TakeTheLinksNameAsPrefix) {
    const std::string storage = "Q\\abcdefghijklmnopqrst.jpg";  // 20 characters and ".jpg"
    struct Case {
        const char* link;
        const char* stored;
    } const cases[] = {
        {"holiday-photo-2002.jpg", "Q\\holiday-phot_nopqrst.jpg"},
        {"cat.jpg", "Q\\cat_efghijklmnopqrst.jpg"},
        {"cat.tar.gz", "Q\\cat_efghijklmnopqrst.jpg"},  // up to the first '.'
        {"noextension", "Q\\abcdefghijklmnopqrst.jpg"},
        {".hidden.jpg", "Q\\abcdefghijklmnopqrst.jpg"},
        {"", "Q\\abcdefghijklmnopqrst.jpg"},
        {"a:b*c.jpg", "Q\\a_b_c_ghijklmnopqrst.jpg"},
        {"my%20cat.jpg", "Q\\my%20cat_jklmnopqrst.jpg"},
    };
    for (const Case& c : cases) {
        const std::string stored = StoredPictureName(storage, c.link);
        EXPECT_EQ(stored, c.stored) << c.link;
        EXPECT_EQ(stored.size(), storage.size()) << c.link;
    }
    EXPECT_EQ(StoredPictureName("", "a.jpg"), "");
    EXPECT_EQ(StoredPictureName("Qabc.jpg", "a.jpg"), "");
    EXPECT_EQ(StoredPictureName("Q\\ab", "holiday.jpg"), "");
}

// A picture is written under a name of its own until it is complete: one that no stored name
// can ever take, in the same folder, and that a crawl start clears away.
TEST(StoredPictureNames, PartialFilesAreNamedApartAndClearedFromThePictureFolders) {
    const std::string storage = "Q\\abcdefghijklmnopqrst.jpg";
    for (const char* link : {"cat.jpg", "noextension", ".hidden.jpg", "a.jpg.part", ""}) {
        const std::string stored = StoredPictureName(storage, link);
        const std::string partial = PartialPictureName(stored);
        EXPECT_EQ(partial, "Q\\." + stored.substr(2) + ".part") << link;
        EXPECT_TRUE(IsPartialPictureName(partial.substr(2))) << link;
        EXPECT_FALSE(IsPartialPictureName(stored.substr(2))) << link;
    }
    EXPECT_FALSE(IsPartialPictureName(".part"));

    namespace fs = std::filesystem;
    test::TempDir project;
    test::TempDir outside;
    const fs::path folder = project.path() / "P.files";
    fs::create_directories(folder / "Q");
    fs::create_directories(folder / "QR");
    test::WriteBytes((folder / "Q" / ".cat_x.jpg.part").string(), {1});
    test::WriteBytes((folder / "Q" / "cat_x.jpg").string(), {2});
    test::WriteBytes((folder / "QR" / ".cat_x.jpg.part").string(), {3});  // not a picture folder
    test::WriteBytes((folder / ".top.jpg.part").string(), {4});
    test::WriteBytes((outside.path() / "kept").string(), {5});
    test::WriteBytes((outside.path() / ".far.jpg.part").string(), {6});
    fs::create_symlink(outside.path() / "kept", folder / "Q" / ".link.jpg.part");
    fs::create_symlink(outside.path(), folder / "Z");  // a picture folder that leads out

    RemovePartialPictures(folder.string() + "/");
    EXPECT_FALSE(fs::exists(folder / "Q" / ".cat_x.jpg.part"));
    EXPECT_FALSE(fs::is_symlink(folder / "Q" / ".link.jpg.part"));
    EXPECT_TRUE(fs::exists(folder / "Q" / "cat_x.jpg"));
    EXPECT_TRUE(fs::exists(folder / "QR" / ".cat_x.jpg.part"));
    EXPECT_TRUE(fs::exists(folder / ".top.jpg.part"));
    EXPECT_EQ(test::ReadBytes((outside.path() / "kept").string()), std::vector<uint8_t>{5});
    EXPECT_TRUE(fs::exists(outside.path() / ".far.jpg.part"));
    RemovePartialPictures((project.path() / "missing").string() + "/");  // nothing to do
}

TEST(StoredPictureNames, LinkFileNameIsTheLastSegmentWithoutQuery) {
    EXPECT_EQ(LinkFileName("/pics/a.jpg"), "a.jpg");
    EXPECT_EQ(LinkFileName("/pics/a.jpg?size=2&x=/y"), "y");  // the last '/' counts, query or not
    EXPECT_EQ(LinkFileName("/show.php?id=4"), "show.php");
    EXPECT_EQ(LinkFileName("/dir\\b.gif"), "b.gif");
    EXPECT_EQ(LinkFileName("/dir/"), "");
    EXPECT_EQ(LinkFileName(""), "");
}

TEST(ProgressTexts, NameTheUrlByKind) {
    const std::string url = "http://example.test/a.jpg";
    EXPECT_EQ(ProgressText(1, url), "Connect to http://example.test/a.jpg");
    EXPECT_EQ(ProgressText(5, url), "Start download <http://example.test/a.jpg>");
    EXPECT_EQ(ProgressText(6, url), "Resume download <http://example.test/a.jpg>");
    EXPECT_EQ(ProgressText(7, url), "Downloading <http://example.test/a.jpg>");
    EXPECT_EQ(ProgressText(8, url), "Waiting...");
    EXPECT_EQ(ProgressText(9, url), "Analyst URL: http://example.test/a.jpg");
    EXPECT_EQ(ProgressText(2, url), "Genaral process");
}

TEST(ProxySettings, HostAndPort) {
    struct Case {
        const char* text;
        bool valid;
        const char* host;
        uint16_t port;
    } const cases[] = {
        {"proxy.example.test:8080", true, "proxy.example.test", 8080},
        {"http://proxy.example.test:3128/", true, "proxy.example.test", 3128},
        {"proxy.example.test", true, "proxy.example.test", 1080},
        {"[::1]:8888", true, "[::1]", 8888},
        {"10.0.0.1:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:80x", false, "", 0},
        {":8080", false, "", 0},
        {"", false, "", 0},
        {"user@host:1", false, "", 0},
        {"[::1:80", false, "", 0},
    };
    for (const Case& c : cases) {
        const auto endpoint = ParseProxyEndpoint(c.text);
        ASSERT_EQ(endpoint.has_value(), c.valid) << c.text;
        if (!endpoint) continue;
        EXPECT_EQ(endpoint->host, c.host) << c.text;
        EXPECT_EQ(endpoint->port, c.port) << c.text;
    }
}

TEST(TransferSetUp, FollowsTheApplicationSettings) {
    AppSettings settings;
    settings.useProxy = 1;
    settings.proxyAddress = "proxy.example.test";
    settings.proxyPort = 3128;
    settings.proxyUser = "anna";
    settings.proxyPassword = "pw";
    settings.timeout = 30;
    const auto jar = MakeCookieJar(settings);
    ASSERT_TRUE(jar);
    TransferOptions transfer = TransferOptionsFrom(settings, false, jar);
    EXPECT_EQ(transfer.accessType, TransferOptions::kProxyAccess);
    EXPECT_EQ(transfer.proxyServer, "proxy.example.test:3128");
    EXPECT_EQ(transfer.proxyUser, "anna");
    EXPECT_EQ(transfer.proxyPassword, "pw");
    EXPECT_EQ(transfer.agent, "Snapgarner 1.1");
    EXPECT_EQ(transfer.timeoutMs, 30000);
    EXPECT_EQ(transfer.retries, 1);
    EXPECT_EQ(transfer.cookies, jar);
    EXPECT_FALSE(transfer.insecureTls);

    settings.useProxy = 0;
    settings.noCookie = 1;
    EXPECT_FALSE(MakeCookieJar(settings));
    transfer = TransferOptionsFrom(settings, true, jar);
    EXPECT_EQ(transfer.accessType, TransferOptions::kDirectAccess);
    EXPECT_TRUE(transfer.proxyServer.empty());
    EXPECT_TRUE(transfer.proxyUser.empty());
    EXPECT_FALSE(transfer.cookies);
    EXPECT_TRUE(transfer.insecureTls);
}

TEST(TransferSetUp, LenientCertificatesOnlyWhenSetToOne) {
    struct Case {
        const char* stored;  // null: missing
        bool insecure;
    } const cases[] = {{nullptr, false}, {"0", false}, {"1", true}, {"2", false}, {"yes", false}};
    for (const Case& c : cases) {
        CMemorySettingsStore store;
        if (c.stored) store.Set("CONNECTION", "INSECURETLS", c.stored);
        EXPECT_EQ(InsecureTlsSetting(store), c.insecure) << (c.stored ? c.stored : "missing");
    }
}

TEST(TransferWithoutConnection, EveryOperationFailsCleanly) {
    CXInternet transfer;
    std::vector<uint8_t> destination(10);
    EXPECT_EQ(transfer.Download({}, {}), -1);
    EXPECT_EQ(transfer.lastError(), 10005);
    EXPECT_EQ(transfer.Resume("A\\abc.jpg", {}), -1);
    EXPECT_EQ(transfer.FetchToMemory(destination, {}), -1);
    EXPECT_EQ(transfer.lastStatus(), 0);
    EXPECT_EQ(transfer.buffer().size(), CXInternet::kBufferSize);
    // Connect before OpenInternet parses but cannot connect.
    std::string url = "http://127.0.0.1:9/a.htm";
    EXPECT_EQ(transfer.Connect(url, {}), 10005);
}

}  // namespace
}  // namespace snap
