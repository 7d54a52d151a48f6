#pragma once
// Everything the server is told on its command line (or by a test that runs it in-process).
#include "services/http/http_server.h"
#include "services/playfab/database.h"
#include "services/playfab/rate_limiter.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace zb::services {

// How a posted statistic value combines with the stored one.
enum class Aggregation { Last, Max, Min, Sum };

struct UserDataLimits {
    std::size_t maxKeyLength = 100;  // characters
    std::size_t maxKeysPerCall = 10; // written plus removed
    std::size_t maxValueBytes = 300000;
    std::size_t maxKeysPerPlayer = 1000;
    std::size_t maxBytesPerPlayer = 1000000; // keys and values together
    std::size_t maxKeysPerRead = 1000;       // names in one GetUserData "Keys"
};

struct StatisticLimits {
    std::size_t maxPerCall = 25;
    std::size_t maxPerPlayer = 100;
};

// Throttles, each answered with 429 APIClientRequestRateLimitExceeded and the seconds to wait.
struct RateLimitSettings {
    RateRule callsPerPlayer{100, 200};
    RateRule anonymousCallsPerAddress{50, 300}; // calls without a valid ticket
    RateRule passwordChecksPerAddress{5, 20};   // each costs a password hash
    RateRule failedLoginsPerAccount{10.0 / 300, 10};
    RateRule failedLoginsPerAddress{50.0 / 300, 50};
};

// Fewer iterations than this are refused: they would make stored hashes cheap to attack.
inline constexpr int kMinPbkdf2Iterations = 100000;

struct ServerSettings {
    int port = 0; // 0: any free port
    std::string databasePath;
    std::string titleId;
    int pbkdf2Iterations = 600000;
    std::int64_t ticketLifetimeSeconds = 24 * 3600;
    std::map<std::string, std::string> titleData;
    std::size_t maxBodyBytes = 1 << 20;
    // Threads that run calls. Connections cost no thread, so a few serve a local player and a crowd.
    int workerThreads = 4;
    int idleTimeoutSeconds = 2;
    // Head limits, read deadlines and connection bounds of the HTTP front (its idle time-out, worker
    // count and body limit are the three settings above).
    http::ServerLimits http;
    Durability durability = Durability::Normal;
    std::map<std::string, Aggregation> aggregations; // statistics not named here use Last
    bool logRequests = false;
    UserDataLimits userData;
    StatisticLimits statistics;
    RateLimitSettings rateLimits;
};

} // namespace zb::services
