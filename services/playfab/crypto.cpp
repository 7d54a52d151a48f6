/*
 * Wraps OpenSSL for random identifiers, digests and password hashes, with hex as the text form
 * throughout. A password hash carries its own iteration count and salt, so checking one needs
 * nothing but the stored string. Failures of OpenSSL's random generator or key derivation throw,
 * while malformed stored text only gives false or 0.
 */
#include "services/playfab/crypto.h"

#include <algorithm>
#include <charconv>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <stdexcept>
#include <vector>

namespace zb::services::crypto {
namespace {
// In a stored hash these sizes become 32 and 64 hex digits.
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

// Each byte gives two digits, high half first: 0xA7 is 10 and 7, so "a7" or "A7".
std::string toHex(const unsigned char* data, std::size_t size, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

// Takes digits in pairs, of either case. An odd length fails, and so does a pair like "4g", where
// the parse stops one character early. Empty text succeeds with no bytes, so callers that need a
// certain length must check it.
bool fromHex(std::string_view hex, std::vector<unsigned char>& out) {
    if (hex.size() % 2)
        return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [p, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (ec != std::errc() || p != hex.data() + i + 2)
            return false;
        out.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

std::vector<unsigned char> pbkdf2(std::string_view password, const std::vector<unsigned char>& salt,
                                  int iterations) {
    std::vector<unsigned char> out(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()), iterations,
                          EVP_sha256(), int(out.size()), out.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}
} // namespace

std::string randomHex(std::size_t bytes, bool upperCase) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), int(buffer.size())) != 1)
        throw std::runtime_error("the secure random generator failed");
    return toHex(buffer.data(), buffer.size(), upperCase);
}

std::string sha256Hex(std::string_view text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return toHex(digest, sizeof digest, false);
}

// The new salt makes two hashes of the same password differ, so hashes can only be compared
// through verifyPassword.
std::string hashPassword(std::string_view password, int iterations) {
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), int(salt.size())) != 1)
        throw std::runtime_error("the secure random generator failed");
    auto hash = pbkdf2(password, salt, iterations);
    return "pbkdf2_sha256$" + std::to_string(iterations) + "$" + toHex(salt.data(), salt.size(), false) +
           "$" + toHex(hash.data(), hash.size(), false);
}

bool verifyPassword(std::string_view password, std::string_view stored) {
    constexpr std::string_view prefix = "pbkdf2_sha256$";
    if (stored.substr(0, prefix.size()) != prefix)
        return false;
    stored.remove_prefix(prefix.size());
    // With "600000$", 32 salt digits, "$" and 64 hash digits, d1 is 6 and d2 is 39, so the salt
    // starts at 7 and is 39 - 6 - 1 = 32 long.
    auto d1 = stored.find('$');
    auto d2 = d1 == std::string_view::npos ? d1 : stored.find('$', d1 + 1);
    if (d2 == std::string_view::npos)
        return false;
    int iterations = 0;
    // The count comes from the stored string, not from the current settings, so hashes made with
    // another count still verify.
    auto [p, ec] = std::from_chars(stored.data(), stored.data() + d1, iterations);
    if (ec != std::errc() || p != stored.data() + d1 || iterations < 1)
        return false;
    std::vector<unsigned char> salt, expected;
    // The size must be checked before the comparison, which reads kHashBytes from both buffers.
    if (!fromHex(stored.substr(d1 + 1, d2 - d1 - 1), salt) || !fromHex(stored.substr(d2 + 1), expected) ||
        expected.size() != kHashBytes)
        return false;
    auto actual = pbkdf2(password, salt, iterations);
    return CRYPTO_memcmp(actual.data(), expected.data(), kHashBytes) == 0;
}

int hashIterations(std::string_view stored) {
    constexpr std::string_view prefix = "pbkdf2_sha256$";
    if (stored.substr(0, prefix.size()) != prefix)
        return 0;
    stored.remove_prefix(prefix.size());
    int iterations = 0;
    auto end = stored.find('$');
    // Without a closing "$", find gives npos and min limits the parse to the end of the text.
    auto [p, ec] = std::from_chars(stored.data(), stored.data() + std::min(end, stored.size()), iterations);
    return ec == std::errc() ? iterations : 0;
}

// The cost follows `iterations`, so the timing matches a real check only if the stored hashes use
// the same count.
void burnPasswordCheck(std::string_view password, int iterations) {
    static const std::vector<unsigned char> salt(kSaltBytes, 0x5a);
    (void)pbkdf2(password, salt, iterations);
}

} // namespace zb::services::crypto
