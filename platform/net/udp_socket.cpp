/*
 * Turns host names and "host:port" texts into endpoints, and sends and receives datagrams through
 * one owned descriptor. Addresses and ports stay in host byte order in the types and are swapped
 * just where they enter or leave a system structure. A socket must be opened before use; until
 * then, and after closing or being moved from, its descriptor is -1 and its calls fail quietly.
 */
#include "platform/net/udp_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace zb {

std::string UdpEndpoint::text() const {
    in_addr a{htonl(address)};
    char buffer[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, buffer, sizeof buffer);
    return std::string(buffer) + ":" + std::to_string(port);
}

std::optional<UdpEndpoint> resolveIpv4(const std::string& host, std::uint16_t port, std::string* error) {
    in_addr dotted{};
    if (::inet_pton(AF_INET, host.c_str(), &dotted) == 1)
        return UdpEndpoint{ntohl(dotted.s_addr), port};
    addrinfo hints{};
    // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0 || !found) {
        if (error)
            *error = "cannot resolve " + host + ": " + ::gai_strerror(rc);
        return std::nullopt;
    }
    auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    // Copied out before the list is freed, since `in` points into it.
    UdpEndpoint e{ntohl(in->sin_addr.s_addr), port};
    ::freeaddrinfo(found);
    return e;
}

bool splitHostPort(const std::string& text, std::uint16_t defaultPort, std::string& host,
                   std::uint16_t& port) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos) {
        host = text;
        port = defaultPort;
        return !host.empty();
    }
    host = text.substr(0, colon);
    // Wider than a port, so that 70000 is parsed and refused instead of wrapping to 4464. On a bad
    // port `host` has already been overwritten, while `port` is untouched.
    unsigned value = 0;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    auto [p, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || p != last || value == 0 || value > 65535 || host.empty())
        return false;
    port = std::uint16_t(value);
    return true;
}

UdpSocket::~UdpSocket() {
    close();
}

// The source is left with -1, so its destructor does not close the descriptor that has moved here.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool UdpSocket::open(std::uint32_t bindAddress, std::uint16_t port, std::string* error) {
    close();
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        if (error)
            *error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(bindAddress);
    a.sin_port = htons(port);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        // The message is built before close(), which may change errno.
        if (error)
            *error = std::string("bind: ") + std::strerror(errno);
        close();
        return false;
    }
    return true;
}

void UdpSocket::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// Gives the port the system picked when the socket was opened with port 0; 0 if it is not open.
std::uint16_t UdpSocket::localPort() const {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
        return 0;
    return ntohs(a.sin_port);
}

bool UdpSocket::sendTo(const UdpEndpoint& to, std::span<const std::uint8_t> data) {
    if (fd_ < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(to.address);
    a.sin_port = htons(to.port);
    ssize_t n = ::sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return n == ssize_t(data.size());
}

std::optional<UdpSocket::Datagram> UdpSocket::receive(int waitMillis) {
    if (fd_ < 0)
        return std::nullopt;
    // Without a wait, recvfrom on the non-blocking socket fails at once when nothing is there,
    // which ends as no datagram.
    if (waitMillis > 0) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, waitMillis) <= 0)
            return std::nullopt;
    }
    std::uint8_t buffer[2048];
    sockaddr_in from{};
    socklen_t size = sizeof from;
    ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
    // Zero is not a failure: an empty datagram is returned with its sender and no data.
    if (n < 0)
        return std::nullopt;
    Datagram d;
    d.from = {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
    d.data.assign(buffer, buffer + n);
    return d;
}

} // namespace zb
