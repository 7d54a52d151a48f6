/*
 * Stores user data as one row per account and key, with the version counter held in the accounts
 * table. put() and remove() leave that counter alone, so a caller that changes rows must also call
 * bumpVersion(), within the same transaction if readers are to see both move together. totals()
 * measures what the rows add up to at that moment, including changes already made through the same
 * access.
 */
#include "services/playfab/user_data_store.h"

#include <nlohmann/json.hpp>

namespace zb::services::userdata {
namespace {
// The columns are read by index, so both SELECTs in read() must list key, value, permission and
// last_updated in this order.
UserDataRecord record(const Statement& st) {
    return {st.text(0), st.text(1), st.text(2), st.integer(3)};
}
} // namespace

std::vector<UserDataRecord> read(Database::Access& db, const std::string& playFabId,
                                 const std::optional<std::vector<std::string>>& keys, bool publicOnly) {
    std::vector<UserDataRecord> out;
    // The filter is one of two fixed strings; the account id and the key names are bound as
    // parameters and never joined into the SQL.
    const char* filter = publicOnly ? " AND permission = 'Public'" : "";
    // No list means every record, whereas an empty list becomes the JSON array [] and matches
    // nothing.
    if (!keys) {
        auto st = db.prepare(std::string("SELECT key, value, permission, last_updated FROM user_data "
                                         "WHERE playfab_id = ?1") +
                             filter + " ORDER BY key");
        st.bind(1, playFabId);
        while (st.step())
            out.push_back(record(st));
        return out;
    }
    // One query for every named key, however many there are.
    nlohmann::json names = *keys;
    auto st = db.prepare(std::string("SELECT key, value, permission, last_updated FROM user_data "
                                     "WHERE playfab_id = ?1 AND key IN (SELECT value FROM json_each(?2))") +
                         filter + " ORDER BY key");
    // By default dump() throws on invalid UTF-8. With the replace handler a malformed name becomes
    // a different string, so the query still runs.
    st.bind(1, playFabId).bind(2, names.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    while (st.step())
        out.push_back(record(st));
    return out;
}

UserDataTotals totals(Database::Access& db, const std::string& playFabId) {
    // SQLite's length() counts characters for text and bytes for blobs, hence the casts: a
    // one-letter "é" in UTF-8 adds 2. SUM over no rows is NULL, which COALESCE turns into 0.
    auto st = db.prepare("SELECT COUNT(*), COALESCE(SUM(length(CAST(key AS BLOB)) + "
                         "length(CAST(value AS BLOB))), 0) FROM user_data WHERE playfab_id = ?1");
    st.bind(1, playFabId);
    UserDataTotals out;
    if (st.step()) {
        out.keys = std::size_t(st.integer(0));
        out.bytes = std::size_t(st.integer(1));
    }
    return out;
}

void put(Database::Access& db, const std::string& playFabId, const std::string& key, const std::string& value,
         const std::string& permission, std::int64_t now) {
    // An existing key has its value, permission and time all replaced; nothing of the old row's
    // settings is kept.
    auto st = db.prepare("INSERT INTO user_data (playfab_id, key, value, permission, last_updated) "
                         "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (playfab_id, key) DO UPDATE SET "
                         "value = excluded.value, permission = excluded.permission, "
                         "last_updated = excluded.last_updated");
    st.bind(1, playFabId).bind(2, key).bind(3, value).bind(4, permission).bind(5, now);
    st.run();
}

void remove(Database::Access& db, const std::string& playFabId, const std::string& key) {
    // Removing a key that is not there deletes no rows and is not an error.
    auto st = db.prepare("DELETE FROM user_data WHERE playfab_id = ?1 AND key = ?2");
    st.bind(1, playFabId).bind(2, key);
    st.run();
}

std::int64_t bumpVersion(Database::Access& db, const std::string& playFabId) {
    auto st = db.prepare("UPDATE accounts SET data_version = data_version + 1 WHERE playfab_id = ?1 "
                         "RETURNING data_version");
    st.bind(1, playFabId);
    // RETURNING yields a row only if the update matched an account, so no row means the id is
    // unknown.
    if (!st.step())
        throw DatabaseError("no account " + playFabId);
    // The new version is copied out of the row before run() uses the statement again.
    std::int64_t version = st.integer(0);
    st.run();
    return version;
}

} // namespace zb::services::userdata
