#pragma once
// A time server on 127.0.0.1 speaking SNTP (RFC 4330): every client request (at least 48 bytes, mode 3)
// gets a server reply (mode 4, stratum 1, no leap warning) carrying the service clock in its receive and
// transmit timestamps. It answers on a thread of its own until stop().
#include "services/endpoints/outside_settings.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace zb::services {

class SntpResponder {
public:
    SntpResponder() = default;
    ~SntpResponder() { stop(); }
    SntpResponder(const SntpResponder&) = delete;
    SntpResponder& operator=(const SntpResponder&) = delete;

    // Binds 127.0.0.1:`port` (0: any free port) and starts answering. False, with the reason, on failure.
    [[nodiscard]] bool start(int port, NtpMillisNow now, std::string& error);
    void stop();
    int port() const { return port_; }
    std::uint64_t answered() const { return answered_; }

private:
    void serve();
    int fd_ = -1;
    int port_ = 0;
    NtpMillisNow now_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> answered_{0};
    std::thread thread_;
};

// Milliseconds since 1900-01-01 of the system clock.
std::uint64_t ntpMillisOfSystemClock();

} // namespace zb::services
