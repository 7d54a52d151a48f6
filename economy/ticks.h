#pragma once
// Date-time tick counts: 100-nanosecond intervals since 00:00 on 1 January of year 1.
#include <cstdint>

namespace ticks {

inline constexpr std::uint64_t kPerMillisecond = 10'000;
inline constexpr std::uint64_t kPerSecond = 10'000'000;
// Ticks at 1900-01-01 00:00 (the network clock's epoch) and at 1970-01-01 00:00 (the system clock's).
inline constexpr std::uint64_t k1900 = 599'266'080'000'000'000ULL;
inline constexpr std::uint64_t k1970 = 621'355'968'000'000'000ULL;

inline constexpr std::uint64_t fromMillisSince1900(std::uint64_t ms) {
    return k1900 + ms * kPerMillisecond;
}

// The device's local date-time now (system clock plus the local time zone's offset).
std::uint64_t localNow();

} // namespace ticks
