#pragma once
// Token buckets by name ("player:<id>", "address:<ip>", ...), kept in memory and bounded in number: each
// holds up to `burst` tokens and regains `perSecond` of them every second.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace zb::services {

struct RateRule {
    double perSecond = 0; // 0: no limit
    double burst = 0;
};

class RateLimiter {
public:
    explicit RateLimiter(std::size_t maxBuckets = 100000) : maxBuckets_(maxBuckets) {}

    // Takes a token. When none is left, takes nothing and returns the whole seconds until one is back.
    std::optional<int> take(const std::string& name, const RateRule& rule, std::int64_t nowMillis);
    // The same answer without taking anything.
    [[nodiscard]] std::optional<int> check(const std::string& name, const RateRule& rule,
                                           std::int64_t nowMillis);

private:
    struct Bucket {
        double tokens;
        std::int64_t updated;
    };
    std::optional<int> use(const std::string& name, const RateRule& rule, std::int64_t now, bool take);
    void makeRoom(std::int64_t now, const RateRule& rule);

    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::size_t maxBuckets_;
};

// Every loopback address counts as one, so a local client cannot multiply its share by binding to
// 127.x.y.z.
std::string addressKey(std::string_view address);

} // namespace zb::services
