#pragma once
// UTF-8 to code points and back, for editing text letter by letter.
#include <string>
#include <string_view>
#include <vector>

namespace zb::utf8 {

// Malformed bytes decode as U+FFFD each, so editing never splits a letter.
std::u32string decode(std::string_view s);
std::string encode(std::u32string_view s);
std::string encode(char32_t c);

} // namespace zb::utf8
