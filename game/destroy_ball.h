#pragma once
// One entry of a hand's ball list: the rank of a ball whose pot strikes a card of the hand.
#include <cstdint>

struct DestroyBall {
    std::int32_t rank = 0;
    friend bool operator<(const DestroyBall& a, const DestroyBall& b) { return a.rank < b.rank; }
    friend bool operator==(const DestroyBall&, const DestroyBall&) = default;
};
