#pragma once
// The SNTP exchange of the network clock: the 48-byte client request and the reading of a server's reply.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace zb::online {

inline constexpr std::size_t kSntpPacketBytes = 48;

// First byte 0x1B (no leap warning, version 3, client mode), the rest 0.
std::array<std::uint8_t, kSntpPacketBytes> sntpRequest();

// Milliseconds since 1900-01-01 of a timestamp: seconds x 1000 + fraction x 1000 / 2^32, rounded down.
std::uint64_t ntpTimestampMillis(std::uint32_t seconds, std::uint32_t fraction);

// The transmit timestamp (bytes 40 to 47) of a reply, in milliseconds since 1900-01-01. Nothing for a
// reply shorter than 48 bytes, one not in server mode, one whose leap indicator says the server's clock
// is not synchronised, or one without a transmit time.
[[nodiscard]] std::optional<std::uint64_t> readSntpReply(std::span<const std::uint8_t> reply);

} // namespace zb::online
