/*
 * Opens blocking TCP connections on the loopback interface and collects what the peer sends over
 * them. The caller owns the descriptor that connectTo returns and has to close it, because
 * readUntilClosed leaves it open.
 */
#include "tests/services/loopback_socket.h"

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zb::test {

int connectTo(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(std::uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string readUntilClosed(int fd, int quietMs) {
    std::string out;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The wait starts again for each chunk, so quietMs bounds a silence, not the whole read.
        if (::poll(&p, 1, quietMs) <= 0)
            break;
        char buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        out.append(buffer, std::size_t(n));
    }
    return out;
}

} // namespace zb::test
