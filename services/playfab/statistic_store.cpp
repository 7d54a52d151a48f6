/*
 * Keeps one row per account and statistic name and works out ranks in SQL when asked, so no rank
 * is stored. store() stamps a changed value with a rising sequence number. position() counts the
 * rows ahead of an account and range() sorts by the same three criteria, so the two must change
 * together or a player's rank will not match their row on the board.
 */
#include "services/playfab/statistic_store.h"

namespace zb::services::statistics {

std::vector<StatisticRow> forPlayer(Database::Access& db, const std::string& playFabId) {
    auto st = db.prepare("SELECT name, value FROM statistics WHERE playfab_id = ?1 ORDER BY name");
    st.bind(1, playFabId);
    std::vector<StatisticRow> out;
    while (st.step())
        out.push_back({st.text(0), std::int32_t(st.integer(1))});
    return out;
}

std::optional<std::int32_t> value(Database::Access& db, const std::string& playFabId,
                                  const std::string& name) {
    auto st = db.prepare("SELECT value FROM statistics WHERE playfab_id = ?1 AND name = ?2");
    st.bind(1, playFabId).bind(2, name);
    if (!st.step())
        return std::nullopt;
    return std::int32_t(st.integer(0));
}

void store(Database::Access& db, const std::string& playFabId, const std::string& name, std::int32_t value) {
    // Sending the stored value again stops here and keeps the old sequence number. If A got 50
    // with number 7 and B got 50 with number 8, A stays ahead after sending 50 once more.
    auto old = statistics::value(db, playFabId, name);
    if (old && *old == value)
        return;
    std::int64_t reached = 1;
    {
        // The maximum spans the whole table, not just this name, so one sequence serves every
        // board. An empty table gives 0 + 1 = 1.
        auto st = db.prepare("SELECT COALESCE(MAX(reached), 0) + 1 FROM statistics");
        if (st.step())
            reached = st.integer(0);
    }
    auto st = db.prepare("INSERT INTO statistics (playfab_id, name, value, reached) VALUES (?1, ?2, ?3, ?4) "
                         "ON CONFLICT (playfab_id, name) DO UPDATE SET value = excluded.value, "
                         "reached = excluded.reached");
    st.bind(1, playFabId).bind(2, name).bind(3, std::int64_t(value)).bind(4, reached);
    st.run();
}

std::int64_t count(Database::Access& db, const std::string& name) {
    auto st = db.prepare("SELECT COUNT(*) FROM statistics WHERE name = ?1");
    st.bind(1, name);
    return st.step() ? st.integer(0) : 0;
}

std::int64_t countForPlayer(Database::Access& db, const std::string& playFabId) {
    auto st = db.prepare("SELECT COUNT(*) FROM statistics WHERE playfab_id = ?1");
    st.bind(1, playFabId);
    return st.step() ? st.integer(0) : 0;
}

std::optional<std::int64_t> position(Database::Access& db, const std::string& playFabId,
                                     const std::string& name) {
    // Without a row for the account the join below would count 0, which reads as first place.
    if (!statistics::value(db, playFabId, name))
        return std::nullopt;
    // With values 90, 70, 70 and sequence numbers 5, 3, 4, the last row has the 90 and the earlier
    // 70 ahead of it, so its position is 2.
    auto st = db.prepare("SELECT COUNT(*) FROM statistics s, statistics me "
                         "WHERE me.playfab_id = ?1 AND me.name = ?2 AND s.name = ?2 AND "
                         "(s.value > me.value OR (s.value = me.value AND (s.reached < me.reached OR "
                         "(s.reached = me.reached AND s.playfab_id < me.playfab_id))))");
    st.bind(1, playFabId).bind(2, name);
    return st.step() ? st.integer(0) : 0;
}

std::vector<LeaderboardRow> range(Database::Access& db, const std::string& name, std::int64_t start,
                                  std::int64_t count) {
    // The left join keeps a ranked row that has no matching account; an inner join would drop it
    // and shift the positions after it.
    auto st = db.prepare("SELECT s.playfab_id, a.display_name, s.value FROM statistics s "
                         "LEFT JOIN accounts a ON a.playfab_id = s.playfab_id WHERE s.name = ?1 "
                         "ORDER BY s.value DESC, s.reached ASC, s.playfab_id ASC LIMIT ?2 OFFSET ?3");
    st.bind(1, name).bind(2, count).bind(3, start);
    std::vector<LeaderboardRow> out;
    std::int64_t position = start;
    while (st.step())
        out.push_back({st.text(0), st.text(1), std::int32_t(st.integer(2)), std::int32_t(position++)});
    return out;
}

} // namespace zb::services::statistics
