#pragma once
// The trusted network clock as the timed rewards use it: whether it has a reading, the current trusted
// date-time in ticks, and the time-request results (success, milliseconds since 1900).
#include "platform/core/signal.h"

#include <cstdint>
#include <functional>

class RewardClock {
public:
    using Listener = std::function<void(bool success, std::uint64_t time)>;
    virtual ~RewardClock() = default;
    // A good network reading has arrived (until then the current time is not trustworthy).
    virtual bool hasNetworkTime() const = 0;
    // The last request ended without a reading and no further one is running.
    virtual bool failed() const = 0;
    virtual std::uint64_t nowTicks() const = 0;
    // The time-request results until the connection goes.
    [[nodiscard]] virtual zb::Connection subscribe(Listener listener) = 0;

    // The clock the rewards use: the game's trusted network clock unless a test set another.
    static RewardClock* shared();
    static void setShared(RewardClock* clock); // nullptr: back to the trusted clock
};
