#pragma once
// The timed rewards' clock on the game's trusted network clock (UnbiasedTime), made on first use.
#include "economy/reward_clock.h"

class UnbiasedRewardClock : public RewardClock {
public:
    bool hasNetworkTime() const override;
    bool failed() const override;
    std::uint64_t nowTicks() const override;
    zb::Connection subscribe(Listener listener) override;
};
