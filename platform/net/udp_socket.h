#pragma once
// A non-blocking IPv4 UDP socket for request-and-answer protocols polled from the main loop (the network
// clock), and the resolution of a host name to its first IPv4 address.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zb {

struct UdpEndpoint {
    std::uint32_t address = 0; // IPv4, host byte order
    std::uint16_t port = 0;
    bool operator==(const UdpEndpoint&) const = default;
    std::string text() const; // "127.0.0.1:123"
};

// The first IPv4 address of `host` (a name or a dotted address) with `port`. Names go through the system
// resolver, which may block for a while; dotted addresses never do.
std::optional<UdpEndpoint> resolveIpv4(const std::string& host, std::uint16_t port,
                                       std::string* error = nullptr);
// "host:port" (or "host" with `defaultPort`) split in two; false for a bad port.
bool splitHostPort(const std::string& text, std::uint16_t defaultPort, std::string& host,
                   std::uint16_t& port);

class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;

    // Opens the socket, bound to `bindAddress` (host byte order, 0: any) and `port` (0: any free one).
    [[nodiscard]] bool open(std::uint32_t bindAddress = 0, std::uint16_t port = 0,
                            std::string* error = nullptr);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    std::uint16_t localPort() const;

    bool sendTo(const UdpEndpoint& to, std::span<const std::uint8_t> data);
    struct Datagram {
        UdpEndpoint from;
        std::vector<std::uint8_t> data;
    };
    // The next datagram that has arrived, waiting at most `waitMillis` (0: only what is there now).
    [[nodiscard]] std::optional<Datagram> receive(int waitMillis = 0);

private:
    int fd_ = -1;
};

} // namespace zb
