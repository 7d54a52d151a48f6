#pragma once
// The version document's address is kept as a setting with every UTF-16 code unit raised by a shift, so
// the plain address does not stand in the configuration; these turn it back and forth.
#include <cstdint>
#include <optional>
#include <string>

namespace zb::online {

// The address of a shifted text (UTF-8 in, UTF-8 out): every code unit lowered by `shift` modulo 2^16.
// Nothing when the shift is out of range for the text's length L: shift < L - 2^31 or shift > 2^31-1-L.
[[nodiscard]] std::optional<std::string> unshiftAddress(const std::string& shifted, std::int64_t shift);
// The setting's text for `address` (every code unit raised by `shift` modulo 2^16).
std::string shiftAddress(const std::string& address, std::int64_t shift);

} // namespace zb::online
