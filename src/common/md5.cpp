#include "common/md5.h"

#include <openssl/evp.h>

#include <memory>

namespace snap {

Md5Digest Md5(std::span<const uint8_t> bytes) {
    Md5Digest digest{};
    unsigned int length = 0;
    // EVP_Digest can only fail on allocation failure inside OpenSSL; the digest then stays zero.
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
    return digest;
}

Md5Digest Md5(std::string_view text) {
    return Md5(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace snap
