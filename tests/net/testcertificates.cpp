#include "net/testcertificates.h"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace snap::test {
namespace {

void AddExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (!extension) return;
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

}  // namespace

KeyAndCertificate MakeCertificate(const CertificateShape& shape, const KeyAndCertificate* issuer) {
    KeyAndCertificate made;
    made.key.reset(EVP_EC_gen("P-256"));
    made.certificate.reset(X509_new());
    X509* certificate = made.certificate.get();
    X509_set_version(certificate, 2);

    unsigned char serial[16];
    RAND_bytes(serial, sizeof(serial));
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof(serial), nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
    BN_free(number);

    X509_gmtime_adj(X509_getm_notBefore(certificate), shape.validFromSeconds);
    X509_gmtime_adj(X509_getm_notAfter(certificate), shape.validToSeconds);
    X509_set_pubkey(certificate, made.key.get());
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(shape.commonName.c_str()), -1,
                               -1, 0);
    X509* signer = issuer ? issuer->certificate.get() : certificate;
    X509_set_issuer_name(certificate, X509_get_subject_name(signer));

    if (shape.authority) {
        AddExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(certificate, signer, NID_basic_constraints, "CA:FALSE");
        AddExtension(certificate, signer, NID_ext_key_usage, "serverAuth");
    }
    AddExtension(certificate, signer, NID_subject_key_identifier, "hash");
    if (issuer) AddExtension(certificate, signer, NID_authority_key_identifier, "keyid");
    std::string alt;
    for (const std::string& entry : shape.altNames) alt += (alt.empty() ? "" : ",") + entry;
    if (!alt.empty()) AddExtension(certificate, signer, NID_subject_alt_name, alt);

    EVP_PKEY* signingKey = issuer ? issuer->key.get() : made.key.get();
    X509_sign(certificate, signingKey, EVP_sha256());
    return made;
}

bool WriteCertificatePem(X509* certificate, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    const bool written = PEM_write_X509(file, certificate) == 1;
    return std::fclose(file) == 0 && written;
}

}  // namespace snap::test
