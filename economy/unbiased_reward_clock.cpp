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

int UnbiasedRewardClock::subscribe(Listener listener) {
    return UnbiasedTime::Instance().onTimeReceive.addListener(std::move(listener));
}

void UnbiasedRewardClock::unsubscribe(int id) {
    // The clock may have gone with the engine already.
    if (UnbiasedTime* clock = UnbiasedTime::existing())
        clock->onTimeReceive.removeListener(id);
}
