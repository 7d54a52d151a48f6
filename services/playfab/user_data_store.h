#pragma once
// Per-account user data: key -> text value with a permission and a last-update time, plus the
// account's DataVersion, which every write raises by one.
#include "services/playfab/database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zb::services {

struct UserDataRecord {
    std::string key;
    std::string value;
    std::string permission; // "Public" or "Private"
    std::int64_t lastUpdated = 0;
};

namespace userdata {

// The account's records, only Public ones when `publicOnly`; `keys` (when given) narrows them.
std::vector<UserDataRecord> read(Database::Access& db, const std::string& playFabId,
                                 const std::optional<std::vector<std::string>>& keys, bool publicOnly);
void put(Database::Access& db, const std::string& playFabId, const std::string& key, const std::string& value,
         const std::string& permission, std::int64_t now);
void remove(Database::Access& db, const std::string& playFabId, const std::string& key);
struct UserDataTotals {
    std::size_t keys = 0;
    std::size_t bytes = 0; // of keys and values
};
UserDataTotals totals(Database::Access& db, const std::string& playFabId);

// Adds one to the account's DataVersion and returns the new value.
std::int64_t bumpVersion(Database::Access& db, const std::string& playFabId);

} // namespace userdata
} // namespace zb::services
