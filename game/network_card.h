#pragma once
// The compact form of a card: two unsigned bytes, the suit first, then the rank.
#include <cstdint>

struct NetworkCard {
    std::uint8_t suit = 0;
    std::uint8_t rank = 0;
    friend bool operator==(const NetworkCard&, const NetworkCard&) = default;
};
static_assert(sizeof(NetworkCard) == 2, "the compact form is two bytes");
