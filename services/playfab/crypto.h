#pragma once
// Random identifiers, ticket hashing and PBKDF2-HMAC-SHA256 password hashes (OpenSSL).
#include <cstddef>
#include <string>
#include <string_view>

namespace zb::services::crypto {

// `bytes` bytes from the OS's secure generator as lower- or upper-case hex; throws if it fails.
std::string randomHex(std::size_t bytes, bool upperCase = false);
// SHA-256 of `text` as lower-case hex: how tickets are kept, so the file holds no usable ticket.
std::string sha256Hex(std::string_view text);

// "pbkdf2_sha256$<iterations>$<salt hex>$<hash hex>", with a new 16-byte salt.
std::string hashPassword(std::string_view password, int iterations);
// Checks `password` against a stored hash in constant time; false for a malformed hash.
[[nodiscard]] bool verifyPassword(std::string_view password, std::string_view stored);
// The iteration count a stored hash was made with (0 for a malformed one).
int hashIterations(std::string_view stored);
// Spends the same work as a real check, so an unknown account answers as slowly as a wrong password.
void burnPasswordCheck(std::string_view password, int iterations);

} // namespace zb::services::crypto
