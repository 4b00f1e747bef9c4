// The transfer object against real HTTP servers on 127.0.0.1: statuses, request headers,
// connection reuse, pages and pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/fixedtext.h"
#include "common/paths.h"
#include "net/cookieshare.h"
#include "net/httptestserver.h"
#include "net/neterrors.h"
#include "net/outcometext.h"
#include "net/picturefile.h"
#include "net/rawtestserver.h"
#include "net/transfertestsupport.h"
#include "support/tempdir.h"

namespace snap {
namespace {

namespace fs = std::filesystem;
using test::CHttpTestServer;
using test::CTestTransfer;
using test::JpegOfSize;
using test::PageOfSize;

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& http = server.server();
        http.Get("/page.htm", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PageOfSize(5000), "text/html");
        });
        http.Get("/chunked.htm", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "text/html", [](size_t offset, httplib::DataSink& sink) {
                    if (offset >= 20000) {
                        sink.done();
                        return true;
                    }
                    const std::string piece = PageOfSize(20000).substr(offset, 4000);
                    return sink.write(piece.data(), piece.size());
                });
        });
        http.Get("/moved.htm", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(server.Url("/page.htm"));
        });
        http.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status body", "text/plain");
        });
        http.Get("/big.htm", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PageOfSize(300000), "text/html");
        });
        http.Get(R"(/pics/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const auto it = pictures.find(req.matches[1]);
            if (it == pictures.end()) {
                res.status = 404;
                return;
            }
            res.set_content(test::Text(it->second), "image/jpeg");
        });
        http.Get("/chunked.jpg", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("image/jpeg", [this](size_t offset,
                                                                  httplib::DataSink& sink) {
                if (offset >= chunkedPicture.size()) {
                    sink.done();
                    return true;
                }
                const size_t n = std::min<size_t>(3000, chunkedPicture.size() - offset);
                return sink.write(reinterpret_cast<const char*>(chunkedPicture.data()) + offset, n);
            });
        });
        http.Post("/form.php", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("got " + req.body, "text/html");
        });
        ASSERT_TRUE(server.Start());
    }

    test::TempDir dir;
    // Declared before the server, so that the server stops before they go: a refused
    // picture's handler may still be writing when a test ends.
    std::map<std::string, std::vector<uint8_t>> pictures;
    std::vector<uint8_t> chunkedPicture;
    CHttpTestServer server;
    CTestTransfer t{dir.path()};
};

TEST_F(TransferTest, StatusesDecideResultCodesAndLogTexts) {
    struct Case {
        const char* path;
        int64_t result;  // -1 or the body length
        int status;
        int error;
        const char* logText;  // of the outcome code
    } const cases[] = {
        {"/page.htm", 5000, 200, 0, "Can't get the file"},
        {"/chunked.htm", 20000, 200, 0, "Can't get the file"},  // no Content-Length
        {"/status/460", 11, 460, 0, "Download timeout"},        // not a failure: body read
        {"/status/403", -1, 403, kErrAccessDenied, "403:Request forbidden"},
        {"/status/401", -1, 401, kErrAccessDenied, "401:Access denied"},
        {"/status/404", -1, 404, kErrNotFound, "404:Object not found"},
        {"/status/410", -1, 410, kErrNoConnection, "410:Resource is no longer available"},
        {"/status/500", -1, 500, kErrServer, "500:Internal server error"},
        {"/status/503", -1, 503, kErrServer, "503:Temporarily overloaded"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.Get(server.Url(c.path)), c.result) << c.path;
        EXPECT_EQ(t.net.lastStatus(), c.status) << c.path;
        EXPECT_EQ(t.net.lastError(), c.error) << c.path;
        EXPECT_EQ(OutcomeText(t.net.OutcomeCode()), c.logText) << c.path;
        EXPECT_TRUE(t.net.savedPath().empty()) << c.path;
    }
    EXPECT_EQ(test::FilesBelow(t.saveRoot).size(), 0u);
}

TEST_F(TransferTest, PageStaysInTheBufferWithTheResponseHeaders) {
    ASSERT_EQ(t.Get(server.Url("/page.htm")), 5000);
    const std::string page = PageOfSize(5000);
    const auto buffer = t.net.buffer();
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 5000), page);
    EXPECT_EQ(buffer[5000], 0);
    EXPECT_EQ(t.net.responseInfo().contentLength, 5000);
    EXPECT_EQ(t.net.imageInfo().type, ImageType::Page);
    EXPECT_EQ(t.bytes.load(), 5000);
}

TEST_F(TransferTest, RedirectIsRecordedNotFollowed) {
    EXPECT_GE(t.Get(server.Url("/moved.htm")), 0);
    EXPECT_EQ(t.net.lastStatus(), 302);
    EXPECT_EQ(t.net.lastError(), 0);
    EXPECT_EQ(t.net.responseInfo().location, server.Url("/page.htm"));
    ASSERT_EQ(server.requests().size(), 1u);  // the target was not fetched

    // The next link's failure does not report the old target.
    EXPECT_EQ(t.Get(server.Url("/status/404")), -1);
    EXPECT_EQ(t.net.responseInfo().location, "");
}

TEST_F(TransferTest, PageOverTheBufferIsCutAt262143Bytes) {
    EXPECT_EQ(t.Get(server.Url("/big.htm")), 262143);
    const std::string page = PageOfSize(300000);
    const auto buffer = t.net.buffer();
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 262143), page.substr(0, 262143));
    EXPECT_EQ(buffer[262143], 0);
    EXPECT_EQ(t.net.lastError(), 0);
}

TEST_F(TransferTest, RequestsCarryExactlyTheExpectedHeaders) {
    std::string url = server.Url("/page.htm");
    ASSERT_EQ(t.net.Connect(url, "http://example.test/list.htm"), 0);
    ASSERT_EQ(t.net.Download({}, {}), 5000);
    ASSERT_EQ(t.net.Download({}, "name=anna&age=7"), -1);  // no POST handler on this path

    url = server.Url("/form.php");
    ASSERT_EQ(t.net.Connect(url, "http://ignored.test/"), 0);
    ASSERT_EQ(t.net.Download({}, "name=anna&age=7"), 19);
    EXPECT_EQ(std::string(t.net.buffer().begin(), t.net.buffer().begin() + 19),
              "got name=anna&age=7");

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    const auto& get = seen[0];
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.target, "/page.htm");
    EXPECT_EQ(get.Header("Accept"), "*/*");
    EXPECT_EQ(get.Header("User-Agent"), "Snapgarner test");
    EXPECT_EQ(get.Header("Referer"), "http://example.test/list.htm");
    for (const char* absent :
         {"Accept-Encoding", "Expect", "Range", "Content-Type", "Cookie", "Authorization"}) {
        EXPECT_FALSE(get.Has(absent)) << absent;
    }
    const auto& post = seen[2];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(post.Header("Accept"), "*/*");
    EXPECT_FALSE(post.Has("Expect"));
    // Same site: the connection and its referrer were kept.
    EXPECT_EQ(post.Header("Referer"), "http://example.test/list.htm");
}

TEST_F(TransferTest, LinksOfOneSiteShareOneConnectionAndItsReferrer) {
    EXPECT_EQ(t.Get(server.Url("/page.htm"), "http://first.test/"), 5000);
    EXPECT_EQ(t.Get(server.Url("/chunked.htm"), "http://second.test/"), 20000);
    EXPECT_EQ(t.Get(server.Url("/status/404")), -1);  // a short error body keeps it too
    EXPECT_EQ(t.Get(server.Url("/page.htm")), 5000);
    EXPECT_EQ(server.connections(), 1u);
    for (const auto& seen : server.requests()) {
        EXPECT_EQ(seen.Header("Referer"), "http://first.test/") << seen.target;
    }

    // Another site key (here another host name for the same server) connects anew and takes
    // the new referrer.
    const std::string other = "http://localhost:" + std::to_string(server.port()) + "/page.htm";
    EXPECT_EQ(t.Get(other, "http://third.test/"), 5000);
    EXPECT_EQ(t.net.siteKey(), "http://localhost:" + std::to_string(server.port()) + "/");
    EXPECT_EQ(server.connections(), 2u);
    EXPECT_EQ(server.requests().back().Header("Referer"), "http://third.test/");
}

TEST_F(TransferTest, ConnectOpensTheConnectionThatTheRequestsThenUse) {
    // A tiny keep-alive server that counts the connections it accepts.
    test::CRawTestServer raw([](int fd, const std::atomic<bool>& stopping) {
        while (!test::ReadRequestHead(fd, stopping).empty()) {
            if (!test::SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")) return;
        }
    });
    ASSERT_TRUE(raw.ok());
    std::string url = raw.Url("/a.htm");
    ASSERT_EQ(t.net.Connect(url, {}), 0);
    // The connection exists before any request is made.
    for (int i = 0; i < 200 && raw.accepted() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(raw.accepted(), 1);
    EXPECT_EQ(t.net.Download({}, {}), 2);
    url = raw.Url("/b.htm");
    ASSERT_EQ(t.net.Connect(url, {}), 0);
    EXPECT_EQ(t.net.Download({}, {}), 2);
    std::vector<uint8_t> script(10);
    EXPECT_EQ(t.net.FetchToMemory(script, {}), 2);
    EXPECT_EQ(raw.accepted(), 1);
}

TEST_F(TransferTest, ConnectRefusesOtherSchemesWithoutConnecting) {
    test::CRawTestServer raw([](int, const std::atomic<bool>&) {});
    ASSERT_TRUE(raw.ok());
    const std::string port = std::to_string(raw.port());
    struct Case {
        std::string url;
        int code;
    } const cases[] = {
        {"ftp://127.0.0.1:" + port + "/pub/a.jpg", kErrUrlUnsplittable},
        {"file:///tmp/a.jpg", kErrUrlUnsplittable},
        {"mailto:anna@example.test", kErrUrlUnsplittable},
        {"http://127.0.0.1:" + port + "/" + std::string(300, 'a'), kErrUrlTooLong},
    };
    for (const Case& c : cases) {
        std::string url = c.url;
        EXPECT_EQ(t.net.Connect(url, {}), c.code) << c.url;
        EXPECT_EQ(t.net.Download({}, {}), -1) << c.url;
        EXPECT_EQ(t.net.lastError(), kErrNoConnection) << c.url;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(raw.accepted(), 0);

    std::string empty;
    EXPECT_EQ(t.net.Connect(empty, {}), 0);
    EXPECT_TRUE(empty.empty());
}

TEST_F(TransferTest, ConnectTrimsAndRewritesTheAddress) {
    std::string url = "  " + server.Url("/x/../page.htm") + " \t";
    ASSERT_EQ(t.net.Connect(url, {}), 0);
    EXPECT_EQ(url, server.Url("/x/../page.htm"));
    EXPECT_EQ(t.net.Download({}, {}), 5000);
    EXPECT_EQ(server.requests().back().target, "/page.htm");
}

TEST_F(TransferTest, UnreachableSiteFailsAtConnectAndLeavesTheCodesAlone) {
    EXPECT_EQ(t.Get(server.Url("/status/404")), -1);
    // A port that nothing listens on: take one from a closed raw server.
    uint16_t deadPort = 0;
    {
        test::CRawTestServer gone([](int, const std::atomic<bool>&) {});
        deadPort = gone.port();
    }
    std::string url = "http://127.0.0.1:" + std::to_string(deadPort) + "/a.jpg";
    EXPECT_EQ(t.net.Connect(url, {}), kErrNoConnection);
    EXPECT_EQ(t.net.lastStatus(), 404);
    EXPECT_EQ(t.net.lastError(), kErrNotFound);
    EXPECT_FALSE(t.net.lastReason().empty());
    ASSERT_FALSE(t.explained.empty());
    EXPECT_NE(t.explained.back().find("cannot connect to http://127.0.0.1:"), std::string::npos);
    EXPECT_EQ(t.net.Download({}, {}), -1);
    EXPECT_EQ(t.net.lastError(), kErrNoConnection);
}

TEST_F(TransferTest, RequestWithoutAnswerDoesNotKeepThePreviousStatus) {
    EXPECT_EQ(t.Get(server.Url("/status/404")), -1);
    ASSERT_EQ(t.net.lastStatus(), 404);
    // A site that accepts the connection and closes it without a word.
    test::CRawTestServer mute([](int fd, const std::atomic<bool>& stopping) {
        (void)test::ReadRequestHead(fd, stopping);
    });
    ASSERT_TRUE(mute.ok());
    EXPECT_EQ(t.Get(mute.Url("/a.htm")), -1);
    EXPECT_EQ(t.net.lastStatus(), 0);
    EXPECT_EQ(t.net.lastError(), kErrNoConnection);
    EXPECT_EQ(OutcomeText(t.net.OutcomeCode()), "Can't connect to the server");
}

TEST_F(TransferTest, FetchToMemoryFillsTheCallersBufferOnly) {
    EXPECT_EQ(t.Get(server.Url("/moved.htm")), 0);
    std::vector<uint8_t> destination(CXInternet::kBufferSize, 0xEE);
    std::string url = server.Url("/big.htm");
    ASSERT_EQ(t.net.Connect(url, {}), 0);
    EXPECT_EQ(t.net.FetchToMemory(destination, {}), 262143);
    EXPECT_EQ(test::Text(destination).substr(0, 262143), PageOfSize(300000).substr(0, 262143));
    EXPECT_EQ(destination[262143], 0xEE);
    // The page's response record is not touched by fetched scripts.
    EXPECT_EQ(t.net.responseInfo().location, server.Url("/page.htm"));

    url = server.Url("/page.htm");
    ASSERT_EQ(t.net.Connect(url, {}), 0);
    std::vector<uint8_t> small(100);
    EXPECT_EQ(t.net.FetchToMemory(small, {}), 100);
    EXPECT_EQ(t.net.FetchToMemory(small, "a=1"), -1);  // no POST handler: 404
    EXPECT_EQ(t.net.lastStatus(), 404);

    // The page pass reads answers past the page size: up to its own buffer's size.
    std::vector<uint8_t> whole(300001, 0xEE);
    url = server.Url("/big.htm");
    ASSERT_EQ(t.net.Connect(url, {}), 0);
    EXPECT_EQ(t.net.FetchAnswer(whole, {}), 300000);
    EXPECT_EQ(test::Text(whole).substr(0, 300000), PageOfSize(300000));

    CXInternet unopened;
    EXPECT_EQ(unopened.FetchToMemory(small, {}), -1);
}

TEST_F(TransferTest, AcceptedPictureIsStreamedToItsContentName) {
    pictures["holiday-photo-2002.jpg"] = JpegOfSize(50000);
    test::CRecordingProgress progress;
    t.Set([&](TransferOptions& o) { o.progressControl = &progress; });
    // While the picture arrives, at most a little over 10240 bytes wait in memory.
    int64_t worstWaiting = 0;
    progress.hook = [&](std::string_view text) {
        if (text.substr(0, 11) != "Downloading" || t.net.savedPath().size() > 0) return;
        std::error_code ignored;
        int64_t onDisk = 0;
        for (const auto& file : test::FilesBelow(t.saveRoot)) {
            onDisk += static_cast<int64_t>(fs::file_size(fs::path(t.saveRoot) / file, ignored));
        }
        if (t.net.receivedBytes() > 8192) {
            worstWaiting = std::max(worstWaiting, t.net.receivedBytes() - onDisk);
        }
    };
    ASSERT_EQ(t.Get(server.Url("/pics/holiday-photo-2002.jpg")), 50000);
    EXPECT_LE(worstWaiting, static_cast<int64_t>(CXInternet::kFlushThreshold));

    const std::string expected = test::ExpectedSavedPath(pictures["holiday-photo-2002.jpg"], 50000,
                                                         "holiday-photo-2002.jpg");
    EXPECT_EQ(t.net.savedPath(), expected);
    ASSERT_EQ(expected.size(), 26u);
    EXPECT_EQ(expected.substr(1, 14), "\\holiday-phot_");
    // The picture waits in its partial file until the worker commits it.
    const std::string partial = PictureFilePath(t.saveRoot, PartialPictureName(expected))->string();
    EXPECT_EQ(test::ReadBytes(partial), pictures["holiday-photo-2002.jpg"]);
    EXPECT_FALSE(fs::exists(*PictureFilePath(t.saveRoot, expected)));
    ASSERT_TRUE(t.net.CommitPicture());
    EXPECT_EQ(test::ReadBytes(PictureFilePath(t.saveRoot, expected)->string()),
              pictures["holiday-photo-2002.jpg"]);
    EXPECT_FALSE(fs::exists(partial));
    EXPECT_EQ(t.net.imageInfo().type, ImageType::Jpeg);
    EXPECT_EQ(t.net.imageInfo().width, 640u);
    EXPECT_EQ(t.net.imageInfo().fileSize, 50000u);
    EXPECT_EQ(t.net.lastError(), 0);

    ASSERT_GE(progress.shown.size(), 5u);
    EXPECT_EQ(progress.shown.front().text,
              "Analyst URL: " + server.Url("/pics/holiday-photo-2002.jpg"));
    EXPECT_EQ(progress.shown[1].text, "Connect to " + server.Url("/pics/holiday-photo-2002.jpg"));
    EXPECT_EQ(progress.shown[2].text,
              "Start download <" + server.Url("/pics/holiday-photo-2002.jpg") + ">");
    EXPECT_EQ(progress.shown[2].position, 0);
    EXPECT_EQ(progress.shown[progress.shown.size() - 2].position, 100);
    EXPECT_EQ(progress.shown.back().text, "Waiting...");

    EXPECT_FALSE(t.net.CommitPicture());  // nothing is in hand any more
    EXPECT_EQ(t.net.lastError(), kErrWriteFile);
}

TEST_F(TransferTest, SmallPictureIsSniffedOnceAtTheEnd) {
    pictures["small.jpg"] = JpegOfSize(5000);
    pictures["noname"] = JpegOfSize(3000, {}, 7);
    ASSERT_EQ(t.Get(server.Url("/pics/small.jpg")), 5000);
    ASSERT_TRUE(t.net.CommitPicture());
    EXPECT_EQ(t.net.savedPath(), test::ExpectedSavedPath(pictures["small.jpg"], 5000, "small.jpg"));
    EXPECT_EQ(t.net.savedPath().substr(1, 7), "\\small_");
    EXPECT_EQ(test::ReadBytes(PictureFilePath(t.saveRoot, t.net.savedPath())->string()),
              pictures["small.jpg"]);
    // A link name without a '.' gives no prefix.
    ASSERT_EQ(t.Get(server.Url("/pics/noname")), 3000);
    ASSERT_TRUE(t.net.CommitPicture());
    EXPECT_EQ(t.net.savedPath(), test::ExpectedSavedPath(pictures["noname"], 3000, "noname"));
    EXPECT_EQ(test::FilesBelow(t.saveRoot).size(), 2u);
}

TEST_F(TransferTest, PictureWithoutDeclaredLengthIsJudgedByWhatArrived) {
    chunkedPicture = JpegOfSize(60000);
    ASSERT_EQ(t.Get(server.Url("/chunked.jpg")), 60000);
    ASSERT_TRUE(t.net.CommitPicture());
    EXPECT_EQ(test::ReadBytes(PictureFilePath(t.saveRoot, t.net.savedPath())->string()),
              chunkedPicture);

    // Over the profile's largest size: refused as soon as it passes it, the file removed.
    fs::remove_all(t.saveRoot);
    fs::create_directories(t.saveRoot);
    t.Set([&](TransferOptions& o) { o.profileLimits.maxFileSize = 30000; });
    EXPECT_EQ(t.Get(server.Url("/chunked.jpg")), -3);
    EXPECT_LT(t.net.receivedBytes(), 30000 + 16384 + 1);
    EXPECT_TRUE(t.net.savedPath().empty());
    EXPECT_EQ(test::FilesBelow(t.saveRoot).size(), 0u);
}

TEST_F(TransferTest, PictureBytesAreKeptInMemoryWhenAskedAndSmallEnough) {
    pictures["declared.jpg"] = JpegOfSize(50000);
    pictures["small.jpg"] = JpegOfSize(5000);
    chunkedPicture = JpegOfSize(60000);
    struct Case {
        const char* path;
        size_t limit;
        const std::vector<uint8_t>* kept;  // null: nothing kept
    } const cases[] = {
        {"/pics/declared.jpg", 0, nullptr},
        {"/pics/declared.jpg", 32 << 20, &pictures["declared.jpg"]},
        {"/pics/declared.jpg", 50000, &pictures["declared.jpg"]},
        {"/pics/declared.jpg", 49999, nullptr},  // the declared length is over the limit
        {"/pics/small.jpg", 32 << 20, &pictures["small.jpg"]},  // sniffed at the end
        {"/chunked.jpg", 32 << 20, &chunkedPicture},
        {"/chunked.jpg", 40000, nullptr},  // grows past the limit while it arrives
        {"/page.htm", 32 << 20, nullptr},
    };
    for (const Case& c : cases) {
        t.Set([&](TransferOptions& o) { o.keepPictureBytes = c.limit; });
        EXPECT_GT(t.Get(server.Url(c.path)), 0) << c.path;
        const auto kept = t.net.pictureBytes();
        if (c.kept) {
            EXPECT_TRUE(std::equal(kept.begin(), kept.end(), c.kept->begin(), c.kept->end()))
                << c.path << " " << c.limit;
        } else {
            EXPECT_TRUE(kept.empty()) << c.path << " " << c.limit;
        }
        // What is kept is what the file holds.
        if (!kept.empty()) {
            const auto partial = PictureFilePath(t.saveRoot, PartialPictureName(t.net.savedPath()));
            EXPECT_EQ(test::ReadBytes(partial->string()),
                      std::vector<uint8_t>(kept.begin(), kept.end()));
        }
        // Given back once the worker has made the thumbnail.
        t.net.ReleasePictureBytes();
        EXPECT_TRUE(t.net.pictureBytes().empty()) << c.path;
        t.net.DiscardPicture();
    }
}

TEST_F(TransferTest, PictureBytesAreKeptWithinTheSharedBudget) {
    pictures["declared.jpg"] = JpegOfSize(50000);
    // A budget too small for the picture: nothing kept, and all of it given back.
    CByteBudget small(30000);
    t.Set([&](TransferOptions& o) {
        o.keepPictureBytes = 32 << 20;
        o.keptBytesBudget = &small;
    });
    EXPECT_GT(t.Get(server.Url("/pics/declared.jpg")), 0);
    EXPECT_TRUE(t.net.pictureBytes().empty());
    EXPECT_TRUE(small.TryTake(30000));
    t.net.DiscardPicture();

    // Room enough: the copy holds its bytes of the budget until it is given back.
    CByteBudget room(60000);
    t.Set([&](TransferOptions& o) {
        o.keepPictureBytes = 32 << 20;
        o.keptBytesBudget = &room;
    });
    EXPECT_GT(t.Get(server.Url("/pics/declared.jpg")), 0);
    EXPECT_EQ(t.net.pictureBytes().size(), 50000u);
    EXPECT_FALSE(room.TryTake(10001));
    t.net.ReleasePictureBytes();
    EXPECT_TRUE(room.TryTake(60000));
    room.Give(60000);
    t.net.DiscardPicture();
}

TEST_F(TransferTest, ProfileRefusesAPictureAfterItsFirstPiece) {
    test::JpegShape small;
    small.width = small.height = 50;
    pictures["tiny.jpg"] = JpegOfSize(400000, small);
    t.Set([&](TransferOptions& o) { o.profileLimits.minWidth = 100; });
    EXPECT_EQ(t.Get(server.Url("/pics/tiny.jpg")), -3);
    // Reading stopped with the first piece that passed 8192 bytes (pieces are at most 16 KB).
    EXPECT_GT(t.bytes.load(), 8192);
    EXPECT_LE(t.bytes.load(), 8192 + 16384);
    EXPECT_EQ(t.net.imageInfo().width, 50u);
    EXPECT_TRUE(t.net.savedPath().empty());
    EXPECT_EQ(test::FilesBelow(t.saveRoot).size(), 0u);

    // A small refused picture: sniffed at the end, nothing written either.
    pictures["tiny-small.jpg"] = JpegOfSize(2000, small);
    EXPECT_EQ(t.Get(server.Url("/pics/tiny-small.jpg")), -3);
    EXPECT_EQ(test::FilesBelow(t.saveRoot).size(), 0u);
}

TEST_F(TransferTest, PictureAlreadyInTheProjectIsADuplicate) {
    pictures["a.jpg"] = JpegOfSize(40000);
    pictures["b.jpg"] = pictures["a.jpg"];  // the same picture under another address
    test::CNameClaims claims;
    t.Set([&](TransferOptions& o) { o.claims = &claims; });

    // Known by its name in the database: nothing is written.
    CImageInfo info;
    info.fileSize = 40000;
    (void)info.InspectHeader("a.jpg", std::span<const uint8_t>(pictures["a.jpg"].data(), 8192));
    claims.recorded.insert(info.storageName);
    EXPECT_EQ(t.Get(server.Url("/pics/a.jpg")), -2);
    EXPECT_EQ(t.net.lastError(), kErrPictureTaken);
    EXPECT_TRUE(t.net.savedPath().empty());
    EXPECT_EQ(test::FilesBelow(t.saveRoot).size(), 0u);

    // A file that no record names is no duplicate: the next download of its picture replaces
    // it (a crawl killed before recording, or a cut file of an older version, leaves one).
    test::CNameClaims empty;
    t.Set([&](TransferOptions& o) { o.claims = &empty; });
    pictures["c.jpg"] = JpegOfSize(30000, {}, 9);
    pictures["c2.jpg"] = pictures["c.jpg"];
    ASSERT_EQ(t.Get(server.Url("/pics/c.jpg")), 30000);
    ASSERT_TRUE(t.net.CommitPicture());
    const std::string first = t.net.savedPath();
    const std::string firstFile = PictureFilePath(t.saveRoot, first)->string();
    test::WriteBytes(firstFile, std::vector<uint8_t>(12000, 0xEE));
    ASSERT_EQ(t.Get(server.Url("/pics/c.jpg")), 30000);
    EXPECT_EQ(t.net.savedPath(), first);
    EXPECT_EQ(test::ReadBytes(firstFile), std::vector<uint8_t>(12000, 0xEE));  // until committed
    ASSERT_TRUE(t.net.CommitPicture());
    EXPECT_EQ(test::ReadBytes(firstFile), pictures["c.jpg"]);
    EXPECT_EQ(test::FilesBelow(t.saveRoot).size(), 1u);
    // Under another link name the prefix differs, so it is stored once more.
    ASSERT_EQ(t.Get(server.Url("/pics/c2.jpg")), 30000);
    EXPECT_NE(t.net.savedPath(), first);
}

TEST_F(TransferTest, LocalPathReceivesTheBodyWhateverItIs) {
    pictures["x.jpg"] = JpegOfSize(25000);
    const std::string target = dir.File("given.bin");
    test::WriteBytes(target, std::vector<uint8_t>(90000, 1));
    std::string url = server.Url("/pics/x.jpg");
    ASSERT_EQ(t.net.Connect(url, {}), 0);
    EXPECT_EQ(t.net.Download(target, {}), 25000);
    EXPECT_EQ(test::ReadBytes(target), pictures["x.jpg"]);
    EXPECT_TRUE(t.net.savedPath().empty());
    EXPECT_EQ(test::FilesBelow(t.saveRoot).size(), 0u);

    url = server.Url("/pics/x.jpg");
    ASSERT_EQ(t.net.Connect(url, {}), 0);
    EXPECT_EQ(t.net.Download(dir.File("missing/folder/y.bin"), {}), -1);
    EXPECT_EQ(t.net.lastError(), kErrCreateFile);
}

TEST_F(TransferTest, PictureFolderProblemsAreReported) {
    pictures["p.jpg"] = JpegOfSize(20000);
    fs::remove_all(t.saveRoot);  // the project folder is gone
    EXPECT_EQ(t.Get(server.Url("/pics/p.jpg")), -1);
    EXPECT_EQ(t.net.lastError(), kErrCreateFile);

    CTestTransfer untitled(dir.path() / "u");
    ASSERT_EQ(untitled.net.OpenInternet(""), 0);  // no project folder while untitled
    EXPECT_EQ(untitled.Get(server.Url("/pics/p.jpg")), -1);
    EXPECT_EQ(untitled.net.lastError(), kErrCreateFile);
}

TEST_F(TransferTest, SiteAccountAnswersTheServersChallenge) {
    server.server().Get("/private/p.htm", [](const httplib::Request& req, httplib::Response& res) {
        // "anna:s3cret" in Base64.
        if (req.get_header_value("Authorization") != "Basic YW5uYTpzM2NyZXQ=") {
            res.status = 401;
            res.set_header("WWW-Authenticate", "Basic realm=\"private\"");
            res.set_content("who are you", "text/plain");
            return;
        }
        res.set_content("welcome", "text/plain");
    });
    const std::string port = std::to_string(server.port());
    const std::string url = server.Url("/private/p.htm");
    const std::string site = "http://127.0.0.1:" + port + "/";
    struct Case {
        std::string url;
        std::string siteUser, sitePassword;
        std::string accountSite;  // the site of the task's start address
        int64_t result;
        int status;
    } const cases[] = {
        {url, "", "", site, -1, 401},
        {url, "anna", "s3cret", site, 7, 200},
        {url, "anna", "wrong", site, -1, 401},
        // The task's account goes to the site of its start address alone: another port,
        // another scheme or no start site at all gets none.
        {url, "anna", "s3cret", "http://127.0.0.1:1/", -1, 401},
        {url, "anna", "s3cret", "https://127.0.0.1:" + port + "/", -1, 401},
        {url, "anna", "s3cret", "", -1, 401},
        // The URL's own account wins over the task's.
        {"http://anna:s3cret@127.0.0.1:" + port + "/private/p.htm", "bob", "x", site, 7, 200},
    };
    for (const Case& c : cases) {
        CTestTransfer fresh(dir.path() / "auth");
        fresh.Set([&](TransferOptions& o) {
            o.siteUser = c.siteUser;
            o.sitePassword = c.sitePassword;
            o.accountSite = c.accountSite;
        });
        EXPECT_EQ(fresh.Get(c.url), c.result)
            << c.url << " " << c.siteUser << c.sitePassword << " for " << c.accountSite;
        EXPECT_EQ(fresh.net.lastStatus(), c.status) << c.url;
        EXPECT_EQ(fresh.net.lastError(), c.status == 401 ? kErrAccessDenied : 0) << c.url;
    }
}

TEST_F(TransferTest, AnAccountWrittenIntoAnAddressIsNeitherPassedOnNorShown) {
    test::CRecordingProgress progress;
    t.Set([&](TransferOptions& o) { o.progressControl = &progress; });
    const std::string site = "127.0.0.1:" + std::to_string(server.port());
    ASSERT_EQ(
        t.Get("http://anna:s3cret@" + site + "/page.htm", "http://bob:hush@" + site + "/index.htm"),
        5000);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Header("Referer"), "http://" + site + "/index.htm");
    ASSERT_FALSE(progress.shown.empty());
    for (const auto& shown : progress.shown) {
        EXPECT_EQ(shown.text.find("s3cret"), std::string::npos) << shown.text;
        EXPECT_EQ(shown.text.find("anna"), std::string::npos) << shown.text;
    }
}

TEST_F(TransferTest, CookiesGoToEveryWorkerOfTheCrawlUnlessTurnedOff) {
    server.server().Get("/set", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "visit=42; Path=/");
        res.set_content("set", "text/plain");
    });
    const auto jar = std::make_shared<CCookieShare>();
    CTestTransfer first(dir.path() / "w1");
    CTestTransfer second(dir.path() / "w2");
    CTestTransfer without(dir.path() / "w3");
    for (CTestTransfer* worker : {&first, &second}) {
        worker->Set([&](TransferOptions& o) { o.cookies = jar; });
        ASSERT_EQ(worker->net.OpenInternet(worker->saveRoot), 0);
    }
    EXPECT_EQ(first.Get(server.Url("/set")), 3);
    EXPECT_EQ(second.Get(server.Url("/page.htm")), 5000);
    EXPECT_EQ(without.Get(server.Url("/page.htm")), 5000);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].Header("Cookie"), "visit=42");
    EXPECT_FALSE(seen[2].Has("Cookie"));
}

TEST_F(TransferTest, ProgressWithoutLengthKeepsThePositionAndADisplayMayFail) {
    test::CRecordingProgress progress;
    t.Set([&](TransferOptions& o) { o.progressControl = &progress; });
    ASSERT_EQ(t.Get(server.Url("/chunked.htm")), 20000);
    int downloading = 0;
    for (const auto& shown : progress.shown) {
        if (shown.text.rfind("Downloading <", 0) != 0) continue;
        ++downloading;
        EXPECT_FALSE(shown.position.has_value());  // no declared length: the position stays
    }
    EXPECT_GT(downloading, 0);

    class CBrokenDisplay final : public ProgressRow {
    public:
        void ShowProgress(std::string_view, std::optional<int>) override {
            throw std::runtime_error("the window is gone");
        }
    } broken;
    t.Set([&](TransferOptions& o) { o.progressControl = &broken; });
    EXPECT_EQ(t.Get(server.Url("/page.htm")), 5000);
    EXPECT_EQ(t.net.lastError(), 0);
}

TEST_F(TransferTest, ReceivedBytesGoToTheSharedCounter) {
    std::atomic<int32_t> shared{0};
    CTestTransfer other(dir.path() / "o");
    t.Set([&](TransferOptions& o) { o.byteCounter = &shared; });
    other.Set([&](TransferOptions& o) { o.byteCounter = &shared; });
    std::thread worker([&] { EXPECT_EQ(other.Get(server.Url("/chunked.htm")), 20000); });
    EXPECT_EQ(t.Get(server.Url("/page.htm")), 5000);
    worker.join();
    EXPECT_EQ(shared.load(), 25000);
}

}  // namespace
}  // namespace snap
