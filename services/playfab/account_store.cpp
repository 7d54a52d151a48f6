/*
 * Keeps accounts, their linked identifiers and part of the session state in SQL tables, working
 * through a database access that the caller opens and passes in. The account lookups all build the
 * same SELECT and turn its first row into an Account, so they differ only in the column they
 * match. Text is matched as given except for display names, which are folded here; callers fold
 * user names and e-mail addresses beforehand. Writes go straight to the tables and report nothing
 * back about how many rows they touched.
 */
#include "services/playfab/account_store.h"

#include "services/playfab/crypto.h"

#include <cctype>

namespace zb::services::accounts {
namespace {
// The order is a contract with one(), which reads these columns by position: inserting a name in
// the middle shifts each later index there.
constexpr const char* kColumns = "playfab_id, title_player_id, username, email, password_hash, display_name, "
                                 "origination, created, first_login, last_login, data_version";

// Takes the statement by value and steps it once, so no row gives nullopt and rows after the first
// are ignored.
std::optional<Account> one(Statement st) {
    if (!st.step())
        return std::nullopt;
    Account a;
    a.playFabId = st.text(0);
    a.titlePlayerId = st.text(1);
    a.username = st.text(2);
    a.email = st.text(3);
    a.passwordHash = st.text(4);
    a.displayName = st.text(5);
    a.origination = st.text(6);
    a.created = st.integer(7);
    a.firstLogin = st.integer(8);
    a.lastLogin = st.integer(9);
    a.dataVersion = st.integer(10);
    return a;
}

// The column name is pasted into the SQL text, so it must be a literal from this file; only the
// value is bound.
std::optional<Account> where(Database::Access& db, const char* column, const std::string& value) {
    auto st = db.prepare(std::string("SELECT ") + kColumns + " FROM accounts WHERE " + column + " = ?1");
    st.bind(1, value);
    return one(std::move(st));
}

// Stores an absent value as NULL. SQL equality does not match NULL, so a lookup with an empty name
// cannot find the accounts that lack one.
void bindOptional(Statement& st, int index, const std::string& value) {
    if (value.empty())
        st.bindNull(index);
    else
        st.bind(index, value);
}
} // namespace

std::string foldCase(const std::string& text) {
    std::string out = text;
    // The cast matters because tolower is undefined for negative char values, which bytes above
    // 127 can be.
    for (auto& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<Account> byId(Database::Access& db, const std::string& playFabId) {
    return where(db, "playfab_id", playFabId);
}
std::optional<Account> byUsername(Database::Access& db, const std::string& lowerUsername) {
    return where(db, "username", lowerUsername);
}
std::optional<Account> byEmail(Database::Access& db, const std::string& lowerEmail) {
    return where(db, "email", lowerEmail);
}
std::optional<Account> byDisplayName(Database::Access& db, const std::string& displayName) {
    return where(db, "display_key", foldCase(displayName));
}

void create(Database::Access& db, Account& account) {
    // Draws again until no account has the id. The caller's struct is updated in place, so it can
    // use the new ids afterwards.
    do {
        account.playFabId = crypto::randomHex(8, true);
    } while (byId(db, account.playFabId));
    account.titlePlayerId = crypto::randomHex(8, true);
    auto st = db.prepare("INSERT INTO accounts (playfab_id, title_player_id, username, email, password_hash, "
                         "display_name, display_key, origination, created) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    st.bind(1, account.playFabId).bind(2, account.titlePlayerId);
    bindOptional(st, 3, account.username);
    bindOptional(st, 4, account.email);
    bindOptional(st, 5, account.passwordHash);
    bindOptional(st, 6, account.displayName);
    // The folded key is what byDisplayName searches; the name itself keeps its capitals for
    // display.
    bindOptional(st, 7, account.displayName.empty() ? std::string() : foldCase(account.displayName));
    st.bind(8, account.origination).bind(9, account.created);
    st.run();
}

void recordLogin(Database::Access& db, const std::string& playFabId, std::int64_t now) {
    // COALESCE keeps the first value that is not NULL: logins at 1000 and then 5000 leave
    // first_login at 1000 and last_login at 5000.
    auto st = db.prepare("UPDATE accounts SET first_login = COALESCE(first_login, ?2), last_login = ?2 "
                         "WHERE playfab_id = ?1");
    st.bind(1, playFabId).bind(2, now);
    st.run();
}

void replacePasswordHash(Database::Access& db, const std::string& playFabId, const std::string& hash) {
    auto st = db.prepare("UPDATE accounts SET password_hash = ?2 WHERE playfab_id = ?1");
    st.bind(1, playFabId).bind(2, hash);
    st.run();
}

void changePassword(Database::Access& db, const std::string& playFabId, const std::string& hash) {
    replacePasswordHash(db, playFabId, hash);
    auto st = db.prepare("DELETE FROM sessions WHERE playfab_id = ?1");
    st.bind(1, playFabId);
    st.run();
}

void setDisplayName(Database::Access& db, const std::string& playFabId, const std::string& displayName) {
    // Both columns change together; otherwise byDisplayName would still find the account under its
    // old name.
    auto st = db.prepare("UPDATE accounts SET display_name = ?2, display_key = ?3 WHERE playfab_id = ?1");
    st.bind(1, playFabId).bind(2, displayName).bind(3, foldCase(displayName));
    st.run();
}

std::optional<std::string> linked(Database::Access& db, const char* kind, const std::string& externalId) {
    auto st = db.prepare("SELECT playfab_id FROM linked_ids WHERE kind = ?1 AND external_id = ?2");
    st.bind(1, kind).bind(2, externalId);
    if (!st.step())
        return std::nullopt;
    return st.text(0);
}

void link(Database::Access& db, const char* kind, const std::string& externalId, const std::string& playFabId,
          std::int64_t now) {
    // When the pair already exists, only last_used changes and playfab_id stays as it was. Moving
    // an identifier to another account therefore takes an unlink first.
    auto st = db.prepare(
        "INSERT INTO linked_ids (kind, external_id, playfab_id, last_used) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (kind, external_id) DO UPDATE SET last_used = excluded.last_used");
    st.bind(1, kind).bind(2, externalId).bind(3, playFabId).bind(4, now);
    st.run();
}

void unlink(Database::Access& db, const char* kind, const std::string& externalId) {
    auto st = db.prepare("DELETE FROM linked_ids WHERE kind = ?1 AND external_id = ?2");
    st.bind(1, kind).bind(2, externalId);
    st.run();
}

std::map<std::string, std::string> linkedIds(Database::Access& db, const std::string& playFabId) {
    auto st =
        db.prepare("SELECT kind, external_id FROM linked_ids WHERE playfab_id = ?1 ORDER BY last_used ASC");
    st.bind(1, playFabId);
    std::map<std::string, std::string> out;
    while (st.step())
        out[st.text(0)] = st.text(1); // later rows are more recent and overwrite
    return out;
}

} // namespace zb::services::accounts
