/*
 * Builds the local date-time in ticks from the system clock and the time zone's current offset.
 */
#include "economy/ticks.h"

#include <chrono>
#include <ctime>

namespace ticks {

std::uint64_t localNow() {
    auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    auto hundredNs =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since1970)
            .count();
    std::time_t t = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&t, &local);
    // One hour east adds 3600 s, or 36,000,000,000 ticks. A western offset is negative; its
    // unsigned form wraps, so the addition subtracts it.
    return k1970 + std::uint64_t(hundredNs) +
           std::uint64_t(std::int64_t(local.tm_gmtoff) * std::int64_t(kPerSecond));
}

} // namespace ticks
