// Transfers through a real proxy (tinyproxy, started by the test on 127.0.0.1), with and
// without a proxy account.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "net/httptestserver.h"
#include "net/neterrors.h"
#include "net/outcometext.h"
#include "net/testcertificates.h"
#include "net/transfertestsupport.h"
#include "support/tempdir.h"

extern char** environ;

namespace snap {
namespace {

constexpr const char* kProxyProgram = "/usr/bin/tinyproxy";

// A port that was free a moment ago.
uint16_t FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    uint16_t port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

bool Accepts(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

// One tinyproxy process in the foreground, its log in the test's folder; stopped with the
// object.
class CTinyProxy {
public:
    CTinyProxy(const std::filesystem::path& folder, const std::string& account) {
        port_ = FreePort();
        const std::string config = (folder / "tinyproxy.conf").string();
        const std::string log = (folder / "tinyproxy.log").string();
        std::ofstream(config) << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 10\n"
                              << "MaxClients 10\nAllow 127.0.0.1\nLogLevel Warning\n"
                              << (account.empty() ? "" : "BasicAuth " + account + "\n");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(kProxyProgram), const_cast<char*>("-d"),
                        const_cast<char*>("-c"), const_cast<char*>(config.c_str()), nullptr};
        if (posix_spawn(&pid_, kProxyProgram, &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; pid_ > 0 && i < 500 && !Accepts(port_); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ready_ = pid_ > 0 && Accepts(port_);
    }
    ~CTinyProxy() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    CTinyProxy(const CTinyProxy&) = delete;
    CTinyProxy& operator=(const CTinyProxy&) = delete;

    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
    bool ready_ = false;
};

class ProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::access(kProxyProgram, X_OK) != 0) {
            GTEST_SKIP() << "tinyproxy is not installed; scripts/install-deps installs it";
        }
        server.server().Get("/p.htm", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("through the proxy", "text/html");
        });
        ASSERT_TRUE(server.Start());
    }

    test::TempDir dir;
    test::CHttpTestServer server;
};

TEST_F(ProxyTest, RequestsGoThroughTheProxy) {
    CTinyProxy proxy(dir.path(), "");
    ASSERT_TRUE(proxy.ready());
    test::CTestTransfer t(dir.path());
    t.Set([&](TransferOptions& o) {
        o.accessType = TransferOptions::kProxyAccess;
        o.proxyServer = proxy.address();
    });
    EXPECT_EQ(t.Get(server.Url("/p.htm"), "http://example.test/"), 17);
    EXPECT_EQ(t.net.lastStatus(), 200);
    // The site key names the site, not the proxy.
    EXPECT_EQ(t.net.siteKey(), "http://127.0.0.1:" + std::to_string(server.port()) + "/");
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].Has("Via")) << "the request did not pass the proxy";
    EXPECT_EQ(seen[0].Header("Referer"), "http://example.test/");
    EXPECT_EQ(seen[0].Header("Accept"), "*/*");
}

TEST_F(ProxyTest, ProxyAccountAnswersTheProxysChallenge) {
    CTinyProxy proxy(dir.path(), "anna s3cret");
    ASSERT_TRUE(proxy.ready());
    struct Case {
        const char* user;
        const char* password;
        int64_t result;
        int status;
    } const cases[] = {
        {"", "", -1, 407},
        {"anna", "wrong", -1, 401},  // tinyproxy answers a wrong account so
        {"anna", "s3cret", 17, 200},
    };
    for (const Case& c : cases) {
        test::CTestTransfer t(dir.path());
        t.Set([&](TransferOptions& o) {
            o.accessType = TransferOptions::kProxyAccess;
            o.proxyServer = proxy.address();
            o.proxyUser = c.user;
            o.proxyPassword = c.password;
        });
        EXPECT_EQ(t.Get(server.Url("/p.htm")), c.result) << c.user << ":" << c.password;
        EXPECT_EQ(t.net.lastStatus(), c.status) << c.user;
        EXPECT_EQ(t.net.lastError(), c.status == 200 ? 0 : kErrAccessDenied) << c.user;
        if (c.status == 407) {
            EXPECT_EQ(OutcomeText(t.net.OutcomeCode()), "407:Proxy authentication required");
        }
    }
}

TEST_F(ProxyTest, SecureSiteIsReachedThroughTheProxysTunnel) {
    CTinyProxy proxy(dir.path(), "");
    ASSERT_TRUE(proxy.ready());
    test::CertificateShape authorityShape;
    authorityShape.commonName = "Proxy Test Authority";
    authorityShape.altNames.clear();
    authorityShape.authority = true;
    const auto authority = test::MakeCertificate(authorityShape, nullptr);
    const auto site = test::MakeCertificate({}, &authority);
    const std::string caFile = dir.File("authority.pem");
    ASSERT_TRUE(test::WriteCertificatePem(authority.certificate.get(), caFile));
    test::CHttpTestServer https(site.certificate.get(), site.key.get());
    https.server().Get("/s.htm", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("tunnelled", "text/html");
    });
    ASSERT_TRUE(https.Start());

    test::CTestTransfer t(dir.path());
    t.Set([&](TransferOptions& o) {
        o.accessType = TransferOptions::kProxyAccess;
        o.proxyServer = proxy.address();
        o.caFile = caFile;
    });
    EXPECT_EQ(t.Get(https.Url("/s.htm")), 9);
    EXPECT_EQ(t.Get(https.Url("/s.htm")), 9);
    EXPECT_EQ(t.net.lastStatus(), 200);
    EXPECT_EQ(https.connections(), 1u);  // one tunnel for both
}

TEST_F(ProxyTest, UnreachableProxyFailsAtConnect) {
    test::CTestTransfer t(dir.path());
    t.Set([&](TransferOptions& o) {
        o.accessType = TransferOptions::kProxyAccess;
        o.proxyServer = "127.0.0.1:" + std::to_string(FreePort());
    });
    std::string url = server.Url("/p.htm");
    EXPECT_EQ(t.net.Connect(url, {}), kErrNoConnection);
    t.Set([&](TransferOptions& o) { o.proxyServer = "no port:x"; });
    url = server.Url("/q.htm");
    EXPECT_EQ(t.net.Connect(url, {}), kErrNoConnection);
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace snap
