#pragma once
// The game's random source: seeded from the OS, re-seedable by tests.
#include <cstdint>

namespace zb::random {

void seed(std::uint64_t value);
// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
int range(int minInclusive, int maxExclusive);
// Uniform float in [minInclusive, maxInclusive].
float range(float minInclusive, float maxInclusive);
// Uniform float in [0, 1].
float value();

} // namespace zb::random
