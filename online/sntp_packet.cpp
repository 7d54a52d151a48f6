/*
 * Builds the client request and checks a server's reply before its transmit time, held as
 * big-endian seconds and a binary fraction, is turned into milliseconds.
 */
#include "online/sntp_packet.h"

namespace zb::online {
namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

} // namespace

std::array<std::uint8_t, kSntpPacketBytes> sntpRequest() {
    std::array<std::uint8_t, kSntpPacketBytes> packet{};
    packet[0] = 0x1B;
    return packet;
}

// Half a second is the fraction 0x80000000, so 1 and 0x80000000 give 1500. The product needs up to
// 42 bits, hence the widening first.
std::uint64_t ntpTimestampMillis(std::uint32_t seconds, std::uint32_t fraction) {
    return std::uint64_t(seconds) * 1000 + (std::uint64_t(fraction) * 1000) / 0x100000000ull;
}

std::optional<std::uint64_t> readSntpReply(std::span<const std::uint8_t> reply) {
    if (reply.size() < kSntpPacketBytes)
        return std::nullopt;
    // 0x24 splits into leap 0, version 4, mode 4 and passes; 0xE4 has leap 3 and is refused.
    unsigned leap = reply[0] >> 6;
    unsigned mode = reply[0] & 0x07;
    if (mode != 4 || leap == 3) // not a server's answer, or a clock the server itself calls unsynchronised
        return std::nullopt;
    std::uint32_t seconds = bigEndian32(reply.data() + 40);
    std::uint32_t fraction = bigEndian32(reply.data() + 44);
    if (seconds == 0 && fraction == 0)
        return std::nullopt;
    return ntpTimestampMillis(seconds, fraction);
}

} // namespace zb::online
