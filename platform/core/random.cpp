/*
 * Draws random numbers from one generator shared by the process, created on first use, so seed()
 * affects all later draws.
 */
#include "platform/core/random.h"

#include <random>

namespace zb::random {
namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}
} // namespace

void seed(std::uint64_t value) {
    engine().seed(value);
}

int range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // The distribution includes both ends, hence the minus one: range(0, 6) gives 0 to 5.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine());
}

float range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive)
        return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine());
}

float value() {
    return range(0.0f, 1.0f);
}

} // namespace zb::random
