#pragma once
// Turns one Client call into its answer: content type, ticket or title id, body limits, then the call's
// handler, all answered in the PlayFab envelope. Knows nothing of sockets.
#include "services/playfab/database.h"
#include "services/playfab/server_settings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zb::services {

struct IncomingCall {
    std::string_view call; // "LoginWithCustomID", ...
    std::string_view contentType;
    std::optional<std::string_view> authorization; // X-Authorization
    std::string_view body;
    bool reportErrorAsSuccess = false;
    std::string_view remoteAddress; // the client's IP address
    bool local = false;             // under /Local/: this server's own calls, not PlayFab's
};

struct CallReply {
    int httpStatus = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // Retry-After on a throttled call
    // For the request log.
    int code = 200;
    std::string caller;
};

using NowMillis = std::function<std::int64_t()>;

class CallRouter {
public:
    CallRouter(Database& db, const ServerSettings& settings, NowMillis now);
    CallReply handle(const IncomingCall& call);

private:
    Database& db_;
    const ServerSettings& settings_;
    NowMillis now_;
    RateLimiter limiter_;
};

} // namespace zb::services
