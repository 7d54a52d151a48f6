#pragma once
// What a call handler gets: the database, the settings, the time, the signed-in caller and the body.
#include "services/playfab/api_error.h"
#include "services/playfab/database.h"
#include "services/playfab/rate_limiter.h"
#include "services/playfab/server_settings.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace zb::services {

struct CallContext {
    Database& db;
    const ServerSettings& settings;
    std::int64_t now;   // milliseconds since the epoch
    std::string caller; // PlayFabId of the ticket's account; empty on anonymous calls
    const nlohmann::json& body;
    RateLimiter& limiter;
    std::string_view remoteAddress;
    std::string_view ticket; // the caller's X-Authorization on authenticated calls
};

// The `data` object of a success, or the error.
using CallResult = std::variant<nlohmann::json, ApiError>;
using CallHandler = CallResult (*)(CallContext&);

} // namespace zb::services
