/*
 * Scans the system's interface list for a usable IP interface, and judges from text alone whether
 * an address points back at this machine. The two functions share no state, and neither sends
 * anything or looks up a name.
 */
#include "platform/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace zb {

bool networkReachable(bool loopbackCounts) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before its
        // family is read.
        if (!i->ifa_addr || (i->ifa_addr->sa_family != AF_INET && i->ifa_addr->sa_family != AF_INET6))
            continue;
        unsigned flags = i->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING))
            continue;
        if ((flags & IFF_LOOPBACK) && !loopbackCounts)
            continue;
        found = true;
    }
    ::freeifaddrs(list);
    return found;
}

bool isLoopbackAddress(const std::string& urlOrHost) {
    std::string host = urlOrHost;
    if (auto scheme = host.find("://"); scheme != std::string::npos)
        host = host.substr(scheme + 3);
    if (auto slash = host.find('/'); slash != std::string::npos)
        host = host.substr(0, slash);
    if (auto at = host.rfind('@'); at != std::string::npos)
        host = host.substr(at + 1);
    // Brackets are handled before the port is cut, because an IPv6 address has colons of its own:
    // "[::1]:80" gives "::1".
    if (!host.empty() && host.front() == '[') {
        auto close = host.find(']');
        return close != std::string::npos && host.substr(1, close - 1) == "::1";
    }
    if (auto colon = host.rfind(':'); colon != std::string::npos)
        host = host.substr(0, colon);
    auto endsWith = [&](const std::string& tail) {
        return host.size() >= tail.size() && host.compare(host.size() - tail.size(), tail.size(), tail) == 0;
    };
    // Digits and dots only, so that a name such as "127.example.com" is not taken for 127.x.x.x.
    bool dotted = !host.empty() && host.find_first_not_of("0123456789.") == std::string::npos;
    return (dotted && host.rfind("127.", 0) == 0) || host == "localhost" || endsWith(".localhost");
}

} // namespace zb
