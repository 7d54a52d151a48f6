/*
 * Wraps OpenSSL to make a keyed digest, turn bytes into text and compare two texts. The functions
 * keep no state; the digest is raw bytes, so it needs the encoder before it can travel as text.
 */
#include "platform/net/signing.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace zb {

std::string hmacSha1(std::string_view key, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // A key of length zero still needs a valid pointer.
    static const unsigned char empty = 0;
    const void* keyBytes = key.empty() ? static_cast<const void*>(&empty) : key.data();
    // A failed digest comes back as an empty string.
    if (!HMAC(EVP_sha1(), keyBytes, int(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
              message.size(), digest, &size))
        return {};
    return std::string(reinterpret_cast<const char*>(digest), size);
}

std::string base64Encode(std::string_view bytes) {
    // Four characters for each started group of three bytes: 5 bytes give 4 * (7 / 3) = 8.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(std::size_t(n < 0 ? 0 : n));
    return out;
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace zb
