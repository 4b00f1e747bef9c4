#pragma once

// Keys and certificates made by the tests with OpenSSL: a certificate authority of our own
// and server certificates for chosen names and validity periods.

#include <memory>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace snap::test {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertificatePtr = std::unique_ptr<X509, CertificateFree>;

struct KeyAndCertificate {
    KeyPtr key;
    CertificatePtr certificate;
};

// What a certificate says about itself.
struct CertificateShape {
    std::string commonName = "127.0.0.1";
    // Subject alternative names in OpenSSL's form: "IP:127.0.0.1", "DNS:other.test".
    std::vector<std::string> altNames = {"IP:127.0.0.1"};
    long validFromSeconds = -3600;  // relative to now
    long validToSeconds = 86400;
    bool authority = false;
};

// A new P-256 key and a certificate for it, signed by issuer (self-signed when null).
[[nodiscard]] KeyAndCertificate MakeCertificate(const CertificateShape& shape,
                                                const KeyAndCertificate* issuer);

// Writes the certificate in PEM form; false on failure.
bool WriteCertificatePem(X509* certificate, const std::string& path);

}  // namespace snap::test
