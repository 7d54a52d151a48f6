#pragma once
#include <cstdint>
#include <string>

namespace zb::services {

// Milliseconds since the Unix epoch as the service writes timestamps: "2023-08-01T17:09:54.508Z".
std::string isoTime(std::int64_t unixMillis);
std::int64_t unixMillisNow();

} // namespace zb::services
