#pragma once
// The digests the outside services check requests with.
#include <string>
#include <string_view>

namespace zb::services::outside {

// Base64 of HMAC-SHA1(key, message): the storage request signature (version 2).
std::string signatureV2(std::string_view secret, std::string_view stringToSign);
// Equal texts, compared in constant time.
bool sameText(std::string_view a, std::string_view b);

} // namespace zb::services::outside
