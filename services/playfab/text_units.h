#pragma once
// Lengths as the service states its limits: in characters (UTF-8 code points), not bytes.
#include <cstddef>
#include <string_view>

namespace zb::services {

inline std::size_t characterCount(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace zb::services
