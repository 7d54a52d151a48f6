#pragma once
// Session tickets: 32 random bytes each, kept only as their SHA-256, with an absolute expiry.
#include "services/playfab/database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zb::services::sessions {

// A new ticket for the account, valid until `expires` (milliseconds since the epoch).
std::string issue(Database::Access& db, const std::string& playFabId, std::int64_t expires);
// The account of a ticket that exists and has not expired at `now`.
[[nodiscard]] std::optional<std::string> resolve(Database::Access& db, const std::string& ticket,
                                                 std::int64_t now);
// Ends one ticket at once (signing out).
void revoke(Database::Access& db, const std::string& ticket);
void purgeExpired(Database::Access& db, std::int64_t now);

} // namespace zb::services::sessions
