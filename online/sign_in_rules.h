#pragma once
// The input rules of the sign-in screens: which e-mail addresses and passwords are accepted.
#include <string_view>

namespace sign_in_rules {

// True when the whole address matches the game's address pattern, compared case-sensitively (so an
// address with a capital letter is refused). The empty text never matches.
[[nodiscard]] bool emailAccepted(std::string_view address);

// True when the password has at least 8 characters, a digit, a capital letter A-Z and a small letter a-z.
[[nodiscard]] bool passwordAccepted(std::string_view password);

} // namespace sign_in_rules
