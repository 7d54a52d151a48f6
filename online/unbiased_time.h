#pragma once
// The trusted clock: the date-time of a network time server (SNTP), carried forward with the engine's
// real time between readings, so timed rewards do not follow a changed system clock.
//
// One clock, made on first use on an object "UnbiasedTimeManager" that is kept across scene changes (a
// reading stays good for the whole run). A time request makes up to `maxRetry` attempts of at most 5 s
// each on a non-blocking socket polled every frame; only a server-mode reply with a synchronised clock,
// from the server's own address and port, counts. Requests start when the clock is made, when the
// application regains focus, and when the last reading is older than `refreshInterval`; after a failed
// request the next one waits a back-off (8 s, doubling up to 5 minutes) instead of never coming.
//
// The time server is the setting "time.server" ("host:port"; port 123 when left out).
#include "platform/core/component.h"
#include "platform/core/signal.h"
#include "platform/net/udp_socket.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class UnbiasedTime : public zb::Component {
public:
    // The clock, made on first access (needs a running engine).
    static UnbiasedTime& Instance();
    static UnbiasedTime* existing() { return instance_; }

    std::string ntpServer; // "host:port"
    zb::UdpEndpoint ipEndPoint;
    bool hasIp = false;
    std::uint64_t refreshInterval = 64; // seconds
    std::int32_t maxRetry = 3;
    std::int32_t trycount = 0;
    std::uint64_t lastNetworkTime = 0;     // ms since 1900-01-01
    std::uint64_t lastUpdatedGameTime = 0; // ms of the engine's real time at that reading
    bool isUpdating = false;
    bool failed = false;
    zb::Signal<bool, std::uint64_t> onTimeReceive;

    static constexpr double kAttemptSeconds = 5;
    static constexpr double kFirstBackOffSeconds = 8;
    static constexpr double kLongestBackOffSeconds = 300;

    // Milliseconds since 1900-01-01.
    std::uint64_t time() const;
    std::chrono::sys_time<std::chrono::milliseconds> dateTime() const;
    // Starts a time request unless one runs or the back-off after a failure has not passed.
    void GetTime();
    // When the next request may start after a failure (engine real time in seconds; 0: at once).
    double nextRequestAllowedAt() const { return retryAt_; }

    void onApplicationFocus(bool focused) override;

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    struct Resolution;
    double now() const;
    std::uint64_t nowMillis() const;
    void startAttempt();
    void pollAttempt();
    void attemptFailed(const std::string& why);
    void succeed(std::uint64_t reading);

    static inline UnbiasedTime* instance_ = nullptr;
    zb::UdpSocket socket_;
    bool attempting_ = false;
    double attemptStarted_ = 0;
    double retryAt_ = 0;
    double backOff_ = kFirstBackOffSeconds;
    std::shared_ptr<Resolution> resolving_;
};
