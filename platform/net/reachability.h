#pragma once
// Whether this machine has a network: any interface that is up and running with an address. A loopback
// interface counts only when the caller's services live on it (the embedded back-end of an offline
// desktop).
#include <string>

namespace zb {

bool networkReachable(bool loopbackCounts);
// True for a URL or "host:port" whose host is 127.x.x.x, ::1, "localhost" or a name under ".localhost".
bool isLoopbackAddress(const std::string& urlOrHost);

} // namespace zb
