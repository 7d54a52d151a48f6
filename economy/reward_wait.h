#pragma once
// One timed reward's wait: its start kept in the stored preferences under a key, counted on the trusted
// clock. A new wait stores its start only once the clock has a network reading (a start taken from an
// unread clock would lie in 1900 and make the reward ready at once).
#include "economy/reward_clock.h"

#include <cstdint>
#include <functional>
#include <string>

class RewardWait {
public:
    RewardWait(std::string key, float msToWait) : key_(std::move(key)), msToWait_(msToWait) {}
    ~RewardWait() { stopListening(); }
    RewardWait(const RewardWait&) = delete;
    RewardWait& operator=(const RewardWait&) = delete;

    // Starts a new wait, or takes the stored one; the countdown runs once network time is known.
    void begin(RewardClock* clock);
    void end() { stopListening(); }
    // The key is deleted (the reward was claimed); the next begin() starts a new wait.
    void forget();
    // Counts as ready from now on (the wait was bought).
    void setStartToZero() { start_ = 0; }

    bool counting() const { return counting_; }
    void stopCounting() { counting_ = false; }
    bool stored() const;
    std::uint64_t start() const { return start_; }
    void setMsToWait(float ms) { msToWait_ = ms; }
    float msToWait() const { return msToWait_; }
    const std::string& key() const { return key_; }

    // Seconds left at `now` (negative once ready); `now` before the start counts as ready.
    double remainingSeconds(std::uint64_t nowTicks) const { return remaining(msToWait_, start_, nowTicks); }
    double remainingSeconds() const;

    static double remaining(float msToWait, std::uint64_t startTicks, std::uint64_t nowTicks);
    // "1h 02m 05s" and "1 : 02 : 05".
    static std::string chestText(double remainingSeconds);
    static std::string giftText(double remainingSeconds);

    // Raised when the countdown starts (network time known).
    std::function<void()> onCounting;

private:
    void newWaitTimeArrived(bool success);
    void storedWaitTimeArrived(bool success);
    void startCounting();
    void stopListening();
    std::string key_;
    float msToWait_;
    std::uint64_t start_ = 0;
    bool counting_ = false;
    bool newWait_ = false;
    RewardClock* clock_ = nullptr;
    zb::Connection subscription_;
};
