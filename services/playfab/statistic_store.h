#pragma once
// Player statistics and their leaderboards: highest value first, equal values by who reached the value
// first (a sequence number taken whenever a stored value changes), then by account id.
#include "services/playfab/database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zb::services {

struct StatisticRow {
    std::string name;
    std::int32_t value = 0;
};

struct LeaderboardRow {
    std::string playFabId;
    std::string displayName;
    std::int32_t value = 0;
    std::int32_t position = 0;
};

namespace statistics {

std::vector<StatisticRow> forPlayer(Database::Access& db, const std::string& playFabId);
[[nodiscard]] std::optional<std::int32_t> value(Database::Access& db, const std::string& playFabId,
                                                const std::string& name);
// Stores `value`; the tie-break sequence moves only when the stored value changes.
void store(Database::Access& db, const std::string& playFabId, const std::string& name, std::int32_t value);

std::int64_t count(Database::Access& db, const std::string& name);
std::int64_t countForPlayer(Database::Access& db, const std::string& playFabId);
// 0-based rank of the account on the statistic's board, if it has a value.
[[nodiscard]] std::optional<std::int64_t> position(Database::Access& db, const std::string& playFabId,
                                                   const std::string& name);
std::vector<LeaderboardRow> range(Database::Access& db, const std::string& name, std::int64_t start,
                                  std::int64_t count);

} // namespace statistics
} // namespace zb::services
