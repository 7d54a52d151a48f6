#pragma once
// Keyed digests and text encodings for signed requests: HMAC-SHA1 and Base64.
#include <string>
#include <string_view>

namespace zb {

// The 20-byte HMAC-SHA1 of `message` keyed with `key` (both taken as bytes).
std::string hmacSha1(std::string_view key, std::string_view message);
// Standard Base64 with padding.
std::string base64Encode(std::string_view bytes);
// Equal texts, compared in time that does not depend on where they differ.
[[nodiscard]] bool constantTimeEquals(std::string_view a, std::string_view b);

} // namespace zb
