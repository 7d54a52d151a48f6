/*
 * Limits how often a named caller may act, with buckets refilled by calculation when they are
 * looked at, not by a timer. take and check share use, which holds the mutex throughout and calls
 * makeRoom when a new name meets a full map.
 */
#include "services/playfab/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace zb::services {

std::optional<int> RateLimiter::take(const std::string& name, const RateRule& rule, std::int64_t now) {
    return use(name, rule, now, true);
}

std::optional<int> RateLimiter::check(const std::string& name, const RateRule& rule, std::int64_t now) {
    return use(name, rule, now, false);
}

std::optional<int> RateLimiter::use(const std::string& name, const RateRule& rule, std::int64_t now,
                                    bool take) {
    if (rule.perSecond <= 0)
        return std::nullopt;
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(name);
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxBuckets_)
            makeRoom(now, rule);
        // A new name starts with a full bucket, so its first burst passes at once.
        it = buckets_.emplace(name, Bucket{rule.burst, now}).first;
    }
    Bucket& b = it->second;
    // A clock that steps back counts as no time passed, and updated never moves back, so no
    // interval is credited twice.
    double elapsed = double(std::max<std::int64_t>(0, now - b.updated)) / 1000.0;
    b.tokens = std::min(rule.burst, b.tokens + elapsed * rule.perSecond);
    b.updated = std::max(b.updated, now);
    if (b.tokens >= 1) {
        if (take)
            b.tokens -= 1;
        return std::nullopt;
    }
    // With 0.25 tokens at 0.25 a second the wait is 0.75 / 0.25 = 3 seconds; anything shorter than
    // a second is reported as 1.
    return std::max(1, int(std::ceil((1 - b.tokens) / rule.perSecond)));
}

void RateLimiter::makeRoom(std::int64_t now, const RateRule& rule) {
    // Buckets that have refilled carry no state worth keeping; failing that, the fullest goes.
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        double elapsed = double(std::max<std::int64_t>(0, now - it->second.updated)) / 1000.0;
        if (it->second.tokens + elapsed * rule.perSecond >= rule.burst)
            it = buckets_.erase(it);
        else
            ++it;
    }
    if (buckets_.size() < maxBuckets_)
        return;
    auto fullest = std::max_element(buckets_.begin(), buckets_.end(), [](const auto& a, const auto& b) {
        return a.second.tokens < b.second.tokens;
    });
    if (fullest != buckets_.end())
        buckets_.erase(fullest);
}

std::string addressKey(std::string_view address) {
    if (address.substr(0, 4) == "127.")
        return "loopback";
    return std::string(address);
}

} // namespace zb::services
