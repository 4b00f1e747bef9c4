#include "common/base64.h"

#include <openssl/evp.h>

namespace snap {

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    // EVP_EncodeBlock writes a terminating zero after the text, so give it one byte more.
    out.resize(out.size() + 1);
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    out.resize(written < 0 ? 0 : static_cast<size_t>(written));
    return out;
}

}  // namespace snap
