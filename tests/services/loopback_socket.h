#pragma once
// Plain TCP on 127.0.0.1, for tests and benchmarks that speak to a server below its HTTP client.
#include <string>

namespace zb::test {

// A connection to 127.0.0.1:port, or -1 if refused.
int connectTo(int port);
// Everything the connection is sent until the peer closes it or stays silent for `quietMs`.
std::string readUntilClosed(int fd, int quietMs = 1000);

} // namespace zb::test
