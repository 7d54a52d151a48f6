/*
 * Replaces the password of an existing account: it checks the length, hashes the password, then
 * finds and changes the account under one write access. The commit comes last, so a refusal
 * returns before it.
 */
#include "services/playfab/password_reset.h"

#include "services/playfab/account_store.h"
#include "services/playfab/crypto.h"
#include "services/playfab/text_units.h"

namespace zb::services {

bool setPassword(Database& db, int iterations, const std::string& name, const std::string& password,
                 std::string& error) {
    auto length = characterCount(password);
    if (length < 6 || length > 100) {
        error = "the password must be between 6 and 100 characters";
        return false;
    }
    std::string hash = crypto::hashPassword(password, iterations); // outside the lock
    auto access = db.write();
    auto key = accounts::foldCase(name);
    auto account = accounts::byUsername(access, key);
    // The e-mail address is tried only when no user name matches, so a user name wins.
    if (!account)
        account = accounts::byEmail(access, key);
    if (!account) {
        error = "no account has the user name or e-mail address " + name;
        return false;
    }
    accounts::changePassword(access, account->playFabId, hash);
    access.commit();
    return true;
}

} // namespace zb::services
