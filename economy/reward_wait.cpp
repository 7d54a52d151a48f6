/*
 * Runs the wait for one timed reward, from fixing its start to the text of the time left. begin()
 * reads the stored start or marks the wait as new, then goes on at once if the clock has a
 * reading, or subscribes and goes on from the clock's answer. Both paths end in startCounting(),
 * which raises onCounting; a new wait first takes its start from the clock and stores it. The time
 * left is not kept but worked out from start_, the wait's length and the clock at each call.
 */
#include "economy/reward_wait.h"

#include "economy/ticks.h"
#include "economy/unbiased_reward_clock.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {
// Not owned: a clock set here must outlive its use. While it is null, shared() gives the built-in
// clock.
RewardClock* sharedClock = nullptr;

struct HoursMinutesSeconds {
    long long h, m, s;
};

// Splits whole hours and minutes off first and rounds only the seconds: 3725.4 gives 1 h, leaves
// 125.4, then 2 min and 5 s.
HoursMinutesSeconds split(double r) {
    long long h = static_cast<long long>(std::floor(r)) / 3600;
    double rest = r - 3600.0 * double(h);
    long long m = static_cast<long long>(std::floor(rest)) / 60;
    long long s = std::llround(std::fmod(rest, 60.0));
    return {h, m, s};
}
} // namespace

RewardClock* RewardClock::shared() {
    static UnbiasedRewardClock trusted;
    return sharedClock ? sharedClock : &trusted;
}

void RewardClock::setShared(RewardClock* clock) {
    sharedClock = clock;
}

// A wait of 3,600,000 ms with 6,000,000,000 ticks gone has 600,000 ms behind it, so 3000 s are
// left. The unsigned difference also makes a zero start count as long past, which setStartToZero()
// relies on.
double RewardWait::remaining(float msToWait, std::uint64_t startTicks, std::uint64_t nowTicks) {
    std::uint64_t elapsedMs =
        (nowTicks - startTicks) / ticks::kPerMillisecond; // unsigned: a later start is huge
    return (double(msToWait) - double(elapsedMs)) / 1000.0;
}

// Gives 0 while begin() has not supplied a clock.
double RewardWait::remainingSeconds() const {
    return clock_ ? remainingSeconds(clock_->nowTicks()) : 0;
}

std::string RewardWait::chestText(double r) {
    auto t = split(r);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lldh %02lldm %02llds", t.h, t.m, t.s);
    return buf;
}

std::string RewardWait::giftText(double r) {
    auto t = split(r);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld : %02lld : %02lld", t.h, t.m, t.s);
    return buf;
}

bool RewardWait::stored() const {
    return zb::Prefs::shared().hasKey(key_);
}

void RewardWait::forget() {
    zb::Prefs::shared().deleteKey(key_);
}

void RewardWait::stopListening() {
    subscription_.disconnect();
}

void RewardWait::startCounting() {
    counting_ = true;
    if (onCounting)
        onCounting();
}

void RewardWait::begin(RewardClock* clock) {
    // A repeated begin() drops the earlier subscription first, so an old request result cannot
    // start this wait.
    stopListening();
    clock_ = clock;
    counting_ = false;
    newWait_ = !stored();
    if (!newWait_) {
        std::string text = zb::Prefs::shared().getString(key_);
        try {
            std::size_t used = 0;
            start_ = std::stoull(text, &used);
            // stoull stops at the first character that is no digit, so "12x" would pass as 12;
            // comparing the used length refuses it. Empty or too large numbers throw by
            // themselves, and all these cases become a new wait.
            if (used != text.size())
                throw std::invalid_argument(text);
        } catch (const std::exception&) {
            zb::log::error("The stored start of " + key_ + " is not a time: a new wait starts");
            newWait_ = true;
        }
    }
    if (!clock_) {
        zb::log::error("No trusted clock: the " + key_ + " countdown does not run");
        return;
    }
    if (clock_->hasNetworkTime()) {
        // The reading is already there; its notification will not come again soon.
        if (newWait_)
            newWaitTimeArrived(true);
        else
            storedWaitTimeArrived(true);
        return;
    }
    subscription_ = clock_->subscribe([this](bool success, std::uint64_t) {
        if (newWait_)
            newWaitTimeArrived(success);
        else
            storedWaitTimeArrived(success);
    });
}

// A failed request keeps the subscription, so a later good result can still start the wait.
void RewardWait::newWaitTimeArrived(bool success) {
    if (!success) {
        zb::log::info("Chest Time Not Valid");
        return;
    }
    start_ = clock_->nowTicks();
    // Stored before onCounting is raised, so a handler finds the start in place and stored() true.
    zb::Prefs::shared().setString(key_, std::to_string(start_));
    newWait_ = false;
    stopListening();
    startCounting();
}

void RewardWait::storedWaitTimeArrived(bool success) {
    if (!success)
        return;
    stopListening();
    startCounting();
}
