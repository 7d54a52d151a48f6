/*
 * Answers time requests over UDP on a thread of its own. start() binds the socket, learns the real
 * port and launches serve(), which polls until stop() raises the shared flag. Both timestamps of a
 * reply come from the clock given to start(), or from the system clock if none was given.
 */
#include "services/endpoints/sntp_responder.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zb::services {
namespace {

constexpr std::uint64_t kSecondsFrom1900To1970 = 2208988800ull;
constexpr std::size_t kPacket = 48;

// Writes 32 bits of seconds and 32 bits of binary fraction, high byte first. 1500 ms gives 1
// second and (500 << 32) / 1000 = 0x80000000, one half.
void putTimestamp(std::uint8_t* at, std::uint64_t ntpMillis) {
    std::uint64_t seconds = ntpMillis / 1000;
    std::uint64_t fraction = ((ntpMillis % 1000) << 32) / 1000;
    for (int i = 0; i < 4; ++i) {
        at[i] = std::uint8_t(seconds >> (24 - 8 * i));
        at[4 + i] = std::uint8_t(fraction >> (24 - 8 * i));
    }
}

} // namespace

std::uint64_t ntpMillisOfSystemClock() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    return std::uint64_t(ms) + kSecondsFrom1900To1970 * 1000;
}

bool SntpResponder::start(int port, NtpMillisNow now, std::string& error) {
    // Ends an earlier run first, so no thread is using now_ or fd_ while they are replaced.
    stop();
    now_ = now ? std::move(now) : NtpMillisNow(ntpMillisOfSystemClock);
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(port));
    socklen_t size = sizeof a;
    // With port 0 the system picks the port, so getsockname reads back the one to report.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        error =
            "cannot bind the time server on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    port_ = ntohs(a.sin_port);
    // stop() above left the flag set; it must be cleared before the thread starts or serve() would
    // return at once.
    stopping_ = false;
    thread_ = std::thread([this] { serve(); });
    return true;
}

void SntpResponder::stop() {
    stopping_ = true;
    // Joins before closing, so serve() never polls a closed descriptor. A second call finds
    // nothing to join or close.
    if (thread_.joinable())
        thread_.join();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void SntpResponder::serve() {
    while (!stopping_) {
        pollfd p{fd_, POLLIN, 0};
        // The 50 ms limit lets the loop look at stopping_ again, which bounds how long stop()
        // waits on an idle socket.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        std::uint8_t in[512];
        sockaddr_in from{};
        socklen_t size = sizeof from;
        ssize_t n = ::recvfrom(fd_, in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &size);
        // The low three bits are the mode, the next three the version: 0x23 is version 4, mode 3,
        // and is answered with 0x24.
        if (n < ssize_t(kPacket) || (in[0] & 0x07) != 3) // only client requests
            continue;
        std::uint64_t received = now_();
        std::uint8_t out[kPacket] = {};
        std::uint8_t version = (in[0] >> 3) & 0x07;
        out[0] = std::uint8_t((0 << 6) | (version << 3) | 4); // no leap warning, the client's version, server
        out[1] = 1;                                           // stratum: a primary reference
        out[2] = in[2];                                       // poll interval, as asked
        out[3] = std::uint8_t(-20);                           // precision about a microsecond
        std::memcpy(out + 12, "LOCL", 4);                     // reference: the local clock
        putTimestamp(out + 16, received);                     // reference timestamp
        // The echo lets the client match the reply to its request.
        std::memcpy(out + 24, in + 40, 8);                    // originate = the client's transmit
        putTimestamp(out + 32, received);                     // receive
        putTimestamp(out + 40, now_());                       // transmit
        if (::sendto(fd_, out, kPacket, 0, reinterpret_cast<sockaddr*>(&from), size) == ssize_t(kPacket))
            ++answered_;
    }
}

} // namespace zb::services
