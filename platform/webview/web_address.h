#pragma once
// Checks of a web address before the game opens it or posts to it.
#include <string>

namespace zb::web {

// An absolute http:// or https:// address with a host and no spaces or control characters.
bool isWebAddress(const std::string& url);
bool isHttps(const std::string& url);
// The host is 127.0.0.1 (any 127.x.y.z), localhost or [::1].
bool isLoopback(const std::string& url);
// What may carry a player's order: https, or http to this machine only.
bool isSafeEndpoint(const std::string& url);

} // namespace zb::web
