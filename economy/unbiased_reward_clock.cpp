#include "economy/unbiased_reward_clock.h"

#include "economy/ticks.h"
#include "online/unbiased_time.h"

bool UnbiasedRewardClock::hasNetworkTime() const {
    return UnbiasedTime::Instance().lastNetworkTime != 0;
}

bool UnbiasedRewardClock::failed() const {
    return UnbiasedTime::Instance().failed;
}

std::uint64_t UnbiasedRewardClock::nowTicks() const {
    return ticks::fromMillisSince1900(UnbiasedTime::Instance().time());
}

zb::Connection UnbiasedRewardClock::subscribe(Listener listener) {
    // The connection is safe to drop after the clock has gone with the engine.
    return UnbiasedTime::Instance().onTimeReceive.connect(std::move(listener));
}
