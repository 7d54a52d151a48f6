/*
 * Formats millisecond timestamps as UTC text and reads the system clock in the same unit.
 */
#include "services/playfab/time_text.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zb::services {

std::string isoTime(std::int64_t unixMillis) {
    std::time_t seconds = std::time_t(unixMillis / 1000);
    int millis = int(unixMillis % 1000);
    // Division truncates toward zero, so times before 1970 need a borrow: -1 gives 0 s and -1 ms,
    // which becomes -1 s and 999 ms, or 23:59:59.999.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return buffer;
}

std::int64_t unixMillisNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace zb::services
