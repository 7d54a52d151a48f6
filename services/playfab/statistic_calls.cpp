/*
 * Answers the statistic, leaderboard and title data calls. Each handler reads its members through
 * a RequestReader and returns the errors noted there before it goes on to the data. Queries use a
 * read access; the update uses a write access and commits at its end, while title data comes from
 * the settings alone. Versions are reported as 0 throughout.
 */
#include "services/playfab/statistic_calls.h"

#include "services/playfab/account_store.h"
#include "services/playfab/json_request.h"
#include "services/playfab/statistic_store.h"
#include "services/playfab/text_units.h"

#include <algorithm>
#include <limits>
#include <set>

namespace zb::services::calls {
namespace {
using nlohmann::json;

constexpr std::size_t kMaxStatisticName = 100;
constexpr std::int32_t kDefaultResults = 10;
constexpr std::int32_t kMaxResults = 100;

json entry(const LeaderboardRow& row) {
    json e = {{"PlayFabId", row.playFabId}, {"StatValue", row.value}, {"Position", row.position}};
    if (!row.displayName.empty())
        e["DisplayName"] = row.displayName;
    return e;
}

// An absent count gives 10, and so does one of the wrong type, which the reader has already noted.
// Callers therefore have to test in.ok() before they use the result.
std::optional<std::int32_t> resultCount(RequestReader& in) {
    auto n = in.int32("MaxResultsCount");
    if (n && (*n < 0 || *n > kMaxResults)) {
        in.fail("MaxResultsCount", "MaxResultsCount must be between 0 and 100.");
        return std::nullopt;
    }
    return n.value_or(kDefaultResults);
}

// The stored value after posting `posted`, or nothing when a Sum leaves the int32 range.
std::optional<std::int32_t> aggregate(Aggregation how, std::optional<std::int32_t> old, std::int32_t posted) {
    // The first value is stored as posted, whatever the aggregation.
    if (!old)
        return posted;
    switch (how) {
    case Aggregation::Last:
        return posted;
    case Aggregation::Max:
        return std::max(*old, posted);
    case Aggregation::Min:
        return std::min(*old, posted);
    case Aggregation::Sum: {
        // Added in 64 bits, because the int32 sum could overflow, which is undefined: 2147483647 +
        // 1 gives 2147483648 here and is refused.
        std::int64_t sum = std::int64_t(*old) + posted;
        if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return std::int32_t(sum);
    }
    }
    return posted;
}
} // namespace

CallResult getPlayerStatistics(CallContext& c) {
    RequestReader in(c.body);
    auto names = in.stringList("StatisticNames");
    // Unset means every statistic; once set, even if empty, only the names in it pass.
    std::optional<std::set<std::string>> wanted;
    if (names)
        wanted.emplace(names->begin(), names->end());
    if (const auto* versions = in.member("StatisticNameVersions")) {
        if (!versions->is_array()) {
            in.fail("StatisticNameVersions", "The StatisticNameVersions field must be a list.");
        } else {
            // Names from both lists are joined. The set is made even if no entry adds to it, so a
            // request for version 3 alone gets an empty list and not every statistic.
            if (!wanted)
                wanted.emplace();
            for (const auto& v : *versions) {
                auto name = v.is_object() ? v.find("StatisticName") : v.end();
                auto version = v.is_object() ? v.find("Version") : v.end();
                // For an entry that is no object both iterators are mere placeholders, so
                // is_object is tested before they are looked at.
                if (!v.is_object() || name == v.end() || !name->is_string()) {
                    in.fail("StatisticNameVersions", "Each entry needs a StatisticName.");
                    break;
                }
                // Statistics never reset here, so only version 0 exists.
                if (version == v.end() || asUInt32(*version) == 0u)
                    wanted->insert(name->get<std::string>());
            }
        }
    }
    if (!in.ok())
        return in.error();

    auto db = c.db.read();
    json list = json::array();
    for (const auto& row : statistics::forPlayer(db, c.caller))
        if (!wanted || wanted->count(row.name))
            list.push_back({{"StatisticName", row.name}, {"Value", row.value}, {"Version", 0}});
    return json{{"Statistics", list}};
}

CallResult updatePlayerStatistics(CallContext& c) {
    RequestReader in(c.body);
    const auto* list = in.member("Statistics");
    if (!list || !list->is_array()) {
        in.fail("Statistics", "The Statistics field is required and must be a list.");
        return in.error();
    }
    struct Update {
        std::string name;
        std::int32_t value;
    };
    const auto& limits = c.settings.statistics;
    if (list->size() > limits.maxPerCall)
        return errors::statisticCountLimitExceeded("At most " + std::to_string(limits.maxPerCall) +
                                                   " statistics can be updated in one call");
    std::vector<Update> updates;
    std::set<std::string> seen;
    for (const auto& item : *list) {
        if (!item.is_object()) {
            in.fail("Statistics", "Each statistic update must be an object.");
            return in.error();
        }
        // Each entry has a reader of its own, so the answer carries the details of the first bad
        // entry only.
        RequestReader one(item);
        std::string name = one.requiredString("StatisticName");
        // Presence is asked separately because int32 gives no value both for an absent member and
        // for a wrong type, and notes only the latter. With both refused, value can be
        // dereferenced below.
        bool hasValue = one.member("Value") != nullptr;
        auto value = one.int32("Value");
        auto version = one.uint32("Version");
        if (!hasValue)
            one.fail("Value", "The Value field is required.");
        // The length is checked only if nothing else failed, so a missing name does not get a
        // second message.
        if (one.ok() && (name.empty() || characterCount(name) > kMaxStatisticName))
            one.fail("StatisticName", "StatisticName must be between 1 and 100 characters.");
        if (!one.ok())
            return one.error();
        if (version && *version != 0)
            return errors::statisticVersionInvalid();
        // Each entry is combined with the stored value, not with earlier entries. With Sum and 10
        // stored, posting 5 and 7 under one name would give 15 and 17 and keep 17, so a repeated
        // name is refused.
        if (!seen.insert(name).second)
            return errors::duplicateStatisticName(name);
        updates.push_back({name, *value});
    }

    // Every value is combined before anything is stored, so one overflow changes nothing.
    auto db = c.db.write();
    std::vector<Update> stored;
    for (const auto& u : updates) {
        auto it = c.settings.aggregations.find(u.name);
        Aggregation how = it == c.settings.aggregations.end() ? Aggregation::Last : it->second;
        auto v = aggregate(how, statistics::value(db, c.caller, u.name), u.value);
        if (!v)
            return errors::statisticValueAggregationOverflow(u.name);
        stored.push_back({u.name, *v});
    }
    for (const auto& u : stored)
        statistics::store(db, c.caller, u.name, u.value);
    // Counted after storing, so only new names raise the number: with 100 stored and a limit of
    // 100, updating an old one passes and adding one gives 101. The refusal returns before the
    // commit.
    if (statistics::countForPlayer(db, c.caller) > std::int64_t(limits.maxPerPlayer))
        return errors::statisticCountLimitExceeded("A player can have at most " +
                                                   std::to_string(limits.maxPerPlayer) + " statistics");
    db.commit();
    return json::object();
}

CallResult getLeaderboard(CallContext& c) {
    RequestReader in(c.body);
    std::string name = in.requiredString("StatisticName");
    bool hasStart = in.member("StartPosition") != nullptr;
    auto start = in.int32("StartPosition");
    if (!hasStart)
        in.fail("StartPosition", "The StartPosition field is required.");
    else if (start && *start < 0)
        in.fail("StartPosition", "StartPosition must not be negative.");
    auto count = resultCount(in);
    // Past this check start and count both hold values, since each way of leaving them empty has
    // noted an error.
    if (!in.ok())
        return in.error();

    auto db = c.db.read();
    json board = json::array();
    for (const auto& row : statistics::range(db, name, *start, *count))
        board.push_back(entry(row));
    return json{{"Leaderboard", board}, {"Version", 0}};
}

CallResult getLeaderboardAroundPlayer(CallContext& c) {
    RequestReader in(c.body);
    std::string name = in.requiredString("StatisticName");
    std::string target = in.string("PlayFabId").value_or("");
    auto count = resultCount(in);
    if (!in.ok())
        return in.error();
    // An empty PlayFabId is treated like an absent one: the board is centred on the caller.
    if (target.empty())
        target = c.caller;

    auto db = c.db.read();
    // Checked before the position, whose default of 0 would otherwise answer an unknown id with
    // the top of the board.
    if (!accounts::byId(db, target))
        return errors::accountNotFound();
    // A player without a value is placed at 0, so the window is then the top of the board.
    std::int64_t position = statistics::position(db, target, name).value_or(0);
    std::int64_t total = statistics::count(db, name);
    std::int64_t n = *count;
    // Centres the window, then shifts it to stay on the board. With n = 10 and 200 rows, position
    // 50 starts at 50 - 4 = 46, and position 198 starts at 190, not 194, so the page stays full.
    // With fewer rows than n, total - n is negative and the start becomes 0.
    std::int64_t first = std::max<std::int64_t>(0, std::min(position - (n - 1) / 2, total - n));
    json board = json::array();
    for (const auto& row : statistics::range(db, name, first, n))
        board.push_back(entry(row));
    return json{{"Leaderboard", board}, {"Version", 0}};
}

CallResult getTitleData(CallContext& c) {
    RequestReader in(c.body);
    auto keys = in.stringList("Keys");
    if (!in.ok())
        return in.error();
    json data = json::object();
    // Without Keys everything is returned; a requested key that does not exist is left out without
    // an error.
    for (const auto& [key, value] : c.settings.titleData)
        if (!keys || std::find(keys->begin(), keys->end(), key) != keys->end())
            data[key] = value;
    return json{{"Data", data}};
}

} // namespace zb::services::calls
