/*
 * Stores sign-in tickets as rows of the sessions table and turns a presented ticket back into its
 * account. issue returns the only copy of the ticket text; resolve and revoke hash what they are
 * given and look for that hash.
 */
#include "services/playfab/session_store.h"

#include "services/playfab/crypto.h"

namespace zb::services::sessions {

std::string issue(Database::Access& db, const std::string& playFabId, std::int64_t expires) {
    // The account id in front only helps a person reading logs; the ticket is never parsed.
    std::string ticket = playFabId + "-" + crypto::randomHex(32);
    auto st = db.prepare("INSERT INTO sessions (ticket_hash, playfab_id, expires) VALUES (?1, ?2, ?3)");
    st.bind(1, crypto::sha256Hex(ticket)).bind(2, playFabId).bind(3, expires);
    st.run();
    return ticket;
}

std::optional<std::string> resolve(Database::Access& db, const std::string& ticket, std::int64_t now) {
    // The exact opposite of the test in purgeExpired, so a purge at some time removes no ticket
    // that resolve would still accept at that time.
    auto st = db.prepare("SELECT playfab_id FROM sessions WHERE ticket_hash = ?1 AND expires > ?2");
    st.bind(1, crypto::sha256Hex(ticket)).bind(2, now);
    if (!st.step())
        return std::nullopt;
    return st.text(0);
}

void revoke(Database::Access& db, const std::string& ticket) {
    auto st = db.prepare("DELETE FROM sessions WHERE ticket_hash = ?1");
    st.bind(1, crypto::sha256Hex(ticket));
    st.run();
}

void purgeExpired(Database::Access& db, std::int64_t now) {
    auto st = db.prepare("DELETE FROM sessions WHERE expires <= ?1");
    st.bind(1, now);
    st.run();
}

} // namespace zb::services::sessions
