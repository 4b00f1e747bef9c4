// HTTPS: certificates are checked unless the lenient setting is on; a refused certificate
// is a connection failure with its reason.
#include <gtest/gtest.h>

#include <string>

#include "net/httptestserver.h"
#include "net/neterrors.h"
#include "net/outcometext.h"
#include "net/testcertificates.h"
#include "net/transfertestsupport.h"
#include "support/tempdir.h"

namespace snap {
namespace {

using test::CertificateShape;
using test::KeyAndCertificate;

// Each test gets a fresh temporary directory and a certificate authority whose PEM file the
// transfers are told to trust.
class TlsTest : public ::testing::Test {
protected:
    // The authority is made with no issuer, so it signs itself; server certificates it signs are
    // the only ones that pass checking when lenient mode is off.
    void SetUp() override {
        CertificateShape shape;
        shape.commonName = "Snapgarner Test Authority";
        shape.altNames.clear();
        shape.authority = true;
        authority = test::MakeCertificate(shape, nullptr);
        ASSERT_TRUE(authority.certificate);
        ASSERT_TRUE(test::WriteCertificatePem(authority.certificate.get(), caFile));
    }

    test::TempDir dir;
    // Must stay declared after dir, since members initialize in declaration order and this reads
    // dir's path.
    std::string caFile = dir.File("authority.pem");
    KeyAndCertificate authority;
};

TEST_F(TlsTest, CertificatesAreCheckedUnlessTheLenientSettingIsOn) {
    CertificateShape good;
    CertificateShape otherName;
    otherName.commonName = "other.test";
    otherName.altNames = {"DNS:other.test"};
    CertificateShape expired;
    // The validity window runs from ten days back (864000 seconds) to one day back (86400), so the
    // certificate has lapsed.
    expired.validFromSeconds = -10 * 86400;
    expired.validToSeconds = -86400;
    struct Case {
        const char* what;
        const CertificateShape* shape;
        bool signedByAuthority;
        // A null reason means the certificate should be accepted even with checking on.
        const char* reason;  // part of the explanation when refused
    } const cases[] = {
        {"trusted, right name", &good, true, nullptr},
        {"another name", &otherName, true, "127.0.0.1"},
        {"expired", &expired, true, "expired"},
        {"unknown authority", &good, false, "self-signed"},
    };
    // Each case starts its own server; a null issuer makes the certificate self-signed, which is
    // why that case's reason is "self-signed".
    for (const Case& c : cases) {
        const KeyAndCertificate server =
            test::MakeCertificate(*c.shape, c.signedByAuthority ? &authority : nullptr);
        test::CHttpTestServer https(server.certificate.get(), server.key.get());
        https.server().Get("/p.htm", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secret page", "text/html");
        });
        ASSERT_TRUE(https.Start()) << c.what;
        for (const bool insecure : {false, true}) {
            test::CTestTransfer t(dir.path());
            t.Set([&](TransferOptions& o) {
                o.caFile = caFile;
                o.insecureTls = insecure;
            });
            // Lenient mode accepts every case; with checking on, only a case without a reason
            // succeeds.
            const bool accepted = insecure || !c.reason;
            const int64_t result = t.Get(https.Url("/p.htm"));
            // 11 is the byte length of "secret page"; -1 marks a failed transfer.
            EXPECT_EQ(result, accepted ? 11 : -1) << c.what << " insecure " << insecure;
            if (accepted) {
                EXPECT_EQ(t.net.lastStatus(), 200) << c.what;
                continue;
            }
            // A refused handshake means no HTTP reply ever arrived, so no status is recorded.
            EXPECT_EQ(t.net.lastStatus(), 0) << c.what;
            EXPECT_EQ(t.net.lastError(), kErrNoConnection) << c.what;
            EXPECT_EQ(OutcomeText(t.net.OutcomeCode()), "Can't connect to the server");
            ASSERT_EQ(t.explained.size(), 1u) << c.what;
            EXPECT_NE(t.explained[0].find("TLS certificate not accepted"), std::string::npos)
                << t.explained[0];
            EXPECT_NE(t.explained[0].find(c.reason), std::string::npos) << t.explained[0];
        }
    }
}

TEST_F(TlsTest, SecureSiteIsItsOwnSiteKey) {
    // Default shape, signed by the trusted authority, so it is accepted.
    const KeyAndCertificate server = test::MakeCertificate({}, &authority);
    test::CHttpTestServer https(server.certificate.get(), server.key.get());
    https.server().Get("/a.jpg", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(test::Text(test::JpegOfSize(30000)), "image/jpeg");
    });
    ASSERT_TRUE(https.Start());
    test::CTestTransfer t(dir.path());
    t.Set([&](TransferOptions& o) { o.caFile = caFile; });
    EXPECT_EQ(t.Get(https.Url("/a.jpg")), 30000);
    EXPECT_EQ(t.Get(https.Url("/a.jpg")), 30000);  // no database: never a duplicate
    // The key holds scheme, host and port, so another port would be a different site.
    EXPECT_EQ(t.net.siteKey(), "https://127.0.0.1:" + std::to_string(https.port()) + "/");
    // Both fetches share a single connection.
    EXPECT_EQ(https.connections(), 1u);
}

}  // namespace
}  // namespace snap
