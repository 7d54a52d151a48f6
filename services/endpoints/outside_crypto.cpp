/*
 * Signs a text with OpenSSL's HMAC and compares texts without the time telling where they differ.
 */
#include "services/endpoints/outside_crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace zb::services::outside {

std::string signatureV2(std::string_view secret, std::string_view stringToSign) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    static const unsigned char empty = 0;
    // An empty view may hold a null pointer; HMAC gets a real address with length 0 instead.
    const void* key = secret.empty() ? static_cast<const void*>(&empty) : secret.data();
    if (!HMAC(EVP_sha1(), key, int(secret.size()),
              reinterpret_cast<const unsigned char*>(stringToSign.data()), stringToSign.size(), digest,
              &size))
        return {};
    // SHA-1's 20 bytes need 4 * (22 / 3) = 28 characters; EncodeBlock's closing zero lands on the
    // string's own terminator.
    std::string out(4 * ((size + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), digest, int(size));
    out.resize(std::size_t(n < 0 ? 0 : n));
    return out;
}

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0);
}

} // namespace zb::services::outside
