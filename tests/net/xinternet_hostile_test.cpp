// Servers that misbehave on purpose: endless bodies and headers, trickles, silence, huge
// declared lengths. Memory stays bounded, stalls end with the time-out, refused content
// leaves no file.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "common/paths.h"
#include "net/neterrors.h"
#include "net/picturefile.h"
#include "net/rawtestserver.h"
#include "net/transfertestsupport.h"
#include "support/tempdir.h"

namespace snap {
namespace {

using Clock = std::chrono::steady_clock;
using test::CRawTestServer;
using test::CTestTransfer;

constexpr int kTimeoutMs = 1000;

// Bytes the program's heap has handed out (0 where the allocator does not tell, as under
// the address sanitizer).
int64_t HeapInUse() {
    return static_cast<int64_t>(mallinfo2().uordblks);
}

// Answers every request with head, then sends body pieces from piece(n) until the peer
// goes away, the server stops, or piece gives an empty text.
CRawTestServer::Handler Streaming(std::string head, std::function<std::string(int)> piece,
                                  int pauseMs = 0) {
    return [head, piece, pauseMs](int fd, const std::atomic<bool>& stopping) {
        if (test::ReadRequestHead(fd, stopping).empty()) return;
        if (!test::SendText(fd, head)) return;
        for (int n = 0; !stopping.load(); ++n) {
            const std::string next = piece(n);
            if (next.empty() || !test::SendText(fd, next)) return;
            if (pauseMs > 0) test::PauseUnlessStopping(pauseMs, stopping);
        }
    };
}

std::string Filler(int) {
    return std::string(16384, 'x');
}

class HostileTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Set([](TransferOptions& o) { o.timeoutMs = kTimeoutMs; });
    }

    // Fetches url, noting the most heap the transfer held on top of what it started with.
    int64_t Fetch(const std::string& url) {
        test::CRecordingProgress progress;
        const int64_t before = HeapInUse();
        progress.hook = [&](std::string_view) {
            heapGrowth = std::max(heapGrowth, HeapInUse() - before);
        };
        t.Set([&](TransferOptions& o) { o.progressControl = &progress; });
        const auto start = Clock::now();
        const int64_t result = t.Get(url);
        took = Clock::now() - start;
        t.Set([&](TransferOptions& o) { o.progressControl = nullptr; });
        return result;
    }

    test::TempDir dir;
    CTestTransfer t{dir.path()};
    int64_t heapGrowth = 0;
    Clock::duration took{};
};

TEST_F(HostileTest, EndlessPageIsCutAtTheBuffer) {
    struct Case {
        const char* what;
        std::string head;
    } const cases[] = {
        {"no length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"},
        {"10 GB declared", "HTTP/1.1 200 OK\r\nContent-Length: 10737418240\r\n\r\n"},
    };
    for (const Case& c : cases) {
        CRawTestServer raw(Streaming(c.head, Filler));
        EXPECT_EQ(Fetch(raw.Url("/feed.htm")), 262143) << c.what;
        EXPECT_EQ(t.net.lastError(), 0) << c.what;
        EXPECT_LT(heapGrowth, 2 << 20) << c.what;
        EXPECT_LE(t.bytes.exchange(0), 262143) << c.what;
    }
    EXPECT_EQ(t.net.responseInfo().contentLength, 10737418240LL);
}

TEST_F(HostileTest, EndlessPictureIsRefusedWithoutAFile) {
    const std::vector<uint8_t> header = test::JpegOfSize(8192);
    const auto picture = [&](int n) {
        return n == 0 ? test::Text(header) : std::string(16384, '\x55');
    };
    struct Case {
        const char* what;
        std::string head;
        int64_t mostBytes;  // read before the refusal
    } const cases[] = {
        // Refused by its declared size at the first piece.
        {"10 GB declared", "HTTP/1.1 200 OK\r\nContent-Length: 10737418240\r\n\r\n", 8192 + 16384},
        // Refused once it passes the largest size.
        {"no length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", 1000000 + 16384},
    };
    t.Set([&](TransferOptions& o) { o.profileLimits.maxFileSize = 1000000; });
    for (const Case& c : cases) {
        CRawTestServer raw(Streaming(c.head, picture));
        EXPECT_EQ(Fetch(raw.Url("/endless.jpg")), -3) << c.what;
        EXPECT_LE(t.bytes.exchange(0), c.mostBytes) << c.what;
        EXPECT_LT(heapGrowth, 2 << 20) << c.what;
        EXPECT_TRUE(test::FilesBelow(t.saveRoot).empty()) << c.what;
    }
}

TEST_F(HostileTest, EndlessHeadersEndTheRequest) {
    CRawTestServer raw(Streaming("HTTP/1.1 200 OK\r\n", [](int n) {
        return "X-Filler-" + std::to_string(n) + ": " + std::string(1000, 'h') + "\r\n";
    }));
    EXPECT_EQ(Fetch(raw.Url("/a.htm")), -1);
    EXPECT_EQ(t.net.lastStatus(), 0);
    EXPECT_EQ(t.net.lastError(), kErrNoConnection);
    EXPECT_NE(t.net.lastReason().find("headers"), std::string::npos) << t.net.lastReason();
    EXPECT_LT(HeapInUse(), 64 << 20);
}

TEST_F(HostileTest, StallsEndWithTheTimeOut) {
    const std::string page = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
    struct Case {
        const char* what;
        CRawTestServer::Handler handler;
        int64_t result;
        int error;
        const char* reason;
    } const cases[] = {
        {"silent",
         [](int fd, const std::atomic<bool>& stopping) {
             (void)test::ReadRequestHead(fd, stopping);
             test::PauseUnlessStopping(60000, stopping);
         },
         -1, kErrNoConnection, "nothing arrived for 1000 ms"},
        {"stalls after 10000 bytes",
         Streaming(page, [](int n) { return n == 0 ? test::PageOfSize(10000) : std::string(); }),
         10000, kErrReadData, "nothing arrived for 1000 ms"},
        {"trickles a byte at a time",
         Streaming(
             page, [](int) { return std::string("."); }, 100),
         -2, kErrReadData, "too slow"},
    };
    for (const Case& c : cases) {
        auto handler = c.handler;
        // The handler of "stalls" returns after its pieces; keep the connection open.
        CRawTestServer raw([handler](int fd, const std::atomic<bool>& stopping) {
            handler(fd, stopping);
            test::PauseUnlessStopping(60000, stopping);
        });
        const int64_t result = Fetch(raw.Url("/slow.htm"));
        if (c.result == -2) {
            EXPECT_GT(result, 0) << c.what;
            EXPECT_LT(result, 200) << c.what;
        } else {
            EXPECT_EQ(result, c.result) << c.what;
        }
        EXPECT_EQ(t.net.lastError(), c.error) << c.what;
        EXPECT_NE(t.net.lastReason().find(c.reason), std::string::npos)
            << c.what << ": " << t.net.lastReason();
        EXPECT_LT(took, std::chrono::seconds(15)) << c.what;
    }
}

// A trickle fast enough for the speed check would go on for the whole body; a deadline ends
// it, and the next request without one runs as usual.
TEST_F(HostileTest, DeadlineEndsATrickleThatTheTimeOutWouldNot) {
    t.Set([&](TransferOptions& o) { o.timeoutMs = 60000; });
    CRawTestServer raw(Streaming(
        "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n",
        [](int) { return std::string(100, 'x'); }, 50));
    t.net.SetDeadline(Clock::now() + std::chrono::milliseconds(500));
    const int64_t result = Fetch(raw.Url("/trickle.js"));
    t.net.SetDeadline({});
    EXPECT_GT(result, 0);
    EXPECT_LT(result, 100000);
    EXPECT_EQ(t.net.lastError(), kErrReadData);
    EXPECT_EQ(t.net.lastReason(), "the time allowed for it ran out");

    CRawTestServer whole(Streaming("HTTP/1.1 200 OK\r\nContent-Length: 300\r\n\r\n", [](int n) {
        return n < 3 ? std::string(100, 'x') : std::string();
    }));
    EXPECT_EQ(Fetch(whole.Url("/whole.js")), 300);
}

TEST_F(HostileTest, StalledPictureKeepsItsPartForAResume) {
    const std::vector<uint8_t> picture = test::JpegOfSize(30000);
    CRawTestServer raw([&](int fd, const std::atomic<bool>& stopping) {
        if (test::ReadRequestHead(fd, stopping).empty()) return;
        test::SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 30000\r\n\r\n" +
                               test::Text(picture).substr(0, 12000));
        test::PauseUnlessStopping(60000, stopping);
    });
    EXPECT_EQ(Fetch(raw.Url("/p.jpg")), 12000);
    EXPECT_EQ(t.net.lastError(), kErrReadData);
    ASSERT_FALSE(t.net.savedPath().empty());
    const std::string partial =
        PictureFilePath(t.saveRoot, PartialPictureName(t.net.savedPath()))->string();
    EXPECT_EQ(test::ReadBytes(partial),
              std::vector<uint8_t>(picture.begin(), picture.begin() + 12000));
    // Given up, it leaves nothing behind.
    t.net.DiscardPicture();
    EXPECT_TRUE(test::FilesBelow(t.saveRoot).empty());
}

TEST_F(HostileTest, EndlessErrorBodyIsDropped) {
    CRawTestServer raw(Streaming("HTTP/1.1 404 Not Found\r\n\r\n", Filler));
    EXPECT_EQ(Fetch(raw.Url("/gone.jpg")), -1);
    EXPECT_EQ(t.net.lastStatus(), 404);
    EXPECT_EQ(t.net.lastError(), kErrNotFound);
    EXPECT_EQ(t.bytes.load(), 0);
}

TEST_F(HostileTest, GarbledAnswersAreConnectionFailures) {
    for (const std::string& answer :
         {std::string("SPAM SPAM SPAM\r\n\r\n"), std::string("HTTP/1.1 abc\r\n\r\n"),
          std::string(100000, '\0')}) {
        CRawTestServer raw([answer](int fd, const std::atomic<bool>& stopping) {
            if (!test::ReadRequestHead(fd, stopping).empty()) test::SendText(fd, answer);
        });
        EXPECT_EQ(Fetch(raw.Url("/a.htm")), -1);
        EXPECT_EQ(t.net.lastStatus(), 0);
        EXPECT_EQ(t.net.lastError(), kErrNoConnection);
    }
}

TEST_F(HostileTest, InterruptEndsABlockedTransferFromAnotherThread) {
    t.Set([&](TransferOptions& o) { o.timeoutMs = 60000; });
    CRawTestServer raw([](int fd, const std::atomic<bool>& stopping) {
        (void)test::ReadRequestHead(fd, stopping);
        test::PauseUnlessStopping(60000, stopping);
    });
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        t.net.Interrupt();
    });
    EXPECT_EQ(Fetch(raw.Url("/a.htm")), -1);
    stopper.join();
    EXPECT_LT(took, std::chrono::seconds(10));
    // It stays in force until the next crawl opens the transfer again.
    std::string url = raw.Url("/b.htm");
    EXPECT_EQ(t.net.Connect(url, {}), 0);  // the same site: nothing to open
    EXPECT_EQ(t.net.Download({}, {}), -1);
    ASSERT_EQ(t.net.OpenInternet(t.saveRoot), 0);
    url = raw.Url("/c.htm");
    EXPECT_EQ(t.net.Connect(url, {}), 0);
}

}  // namespace
}  // namespace snap
