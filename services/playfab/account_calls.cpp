/*
 * Answers the account calls: signing in, registering, looking up and changing an account. Apart
 * from signOut, each handler reads its fields through a RequestReader and returns early if one is
 * wrong, before it opens the database; the handlers that write end with db.commit(). The sign-in
 * calls are thin wrappers over deviceLogin and passwordLogin, which meet registration in
 * loginResult, where the login is recorded and the ticket issued. Password hashing runs while no
 * database access is held, and behind a limit per address.
 */
#include "services/playfab/account_calls.h"

#include "services/playfab/account_store.h"
#include "services/playfab/crypto.h"
#include "services/playfab/json_request.h"
#include "services/playfab/session_store.h"
#include "services/playfab/text_units.h"
#include "services/playfab/time_text.h"

#include <cctype>

namespace zb::services::calls {
namespace {
using nlohmann::json;

// Applied to device and custom identifiers and compared with size(), so it limits bytes, not
// characters.
constexpr std::size_t kMaxIdentifierBytes = 256;

// Bytes of 0x80 and above pass, so UTF-8 letters are allowed. The unsigned loop variable matters:
// as negative chars those bytes would count as below 0x20.
bool hasSpaceOrControl(const std::string& text) {
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f)
            return true;
    return false;
}

bool looksLikeEmail(const std::string& text) {
    auto at = text.find('@');
    if (at == std::string::npos || at == 0 || text.find('@', at + 1) != std::string::npos ||
        text.size() > 254)
        return false;
    auto dot = text.find('.', at + 2);
    return !hasSpaceOrControl(text) && dot != std::string::npos && dot + 1 < text.size();
}

// An empty result means no problem, here and in the two checks that follow; callers test it with
// empty().
std::string usernameProblem(const std::string& username) {
    auto n = characterCount(username);
    if (n < 3 || n > 20 || hasSpaceOrControl(username))
        return "Username must be between 3 and 20 characters.";
    return {};
}

std::string passwordProblem(const std::string& password) {
    auto n = characterCount(password);
    if (n < 6 || n > 100)
        return "Password must be between 6 and 100 characters.";
    return {};
}

std::string displayNameProblem(const std::string& name) {
    auto n = characterCount(name);
    if (n < 3 || n > 25)
        return "Display name must be between 3 and 25 characters.";
    return {};
}

json entityToken(const Account& account, std::int64_t expires) {
    return {{"EntityToken", crypto::randomHex(32)},
            {"TokenExpiration", isoTime(expires)},
            {"Entity",
             {{"Id", account.titlePlayerId},
              {"Type", "title_player_account"},
              {"TypeString", "title_player_account"}}}};
}

json settingsForUser() {
    return {{"NeedsAttribution", false}, {"GatherDeviceInfo", true}, {"GatherFocusInfo", true}};
}

// Records the login and issues the ticket, inside the caller's transaction.
json loginResult(CallContext& c, Database::Access& db, const Account& account, bool newlyCreated) {
    // Times are in milliseconds while the setting is in seconds: a lifetime of 3600 adds
    // 3,600,000.
    std::int64_t expires = c.now + c.settings.ticketLifetimeSeconds * 1000;
    accounts::recordLogin(db, account.playFabId, c.now);
    sessions::purgeExpired(db, c.now);
    json out = {{"SessionTicket", sessions::issue(db, account.playFabId, expires)},
                {"PlayFabId", account.playFabId},
                {"NewlyCreated", newlyCreated},
                {"EntityToken", entityToken(account, expires)},
                {"SettingsForUser", settingsForUser()},
                {"TreatmentAssignment", {{"Variants", json::array()}, {"Variables", json::array()}}}};
    // The account was read before recordLogin() and is not changed by it, so this is the time of
    // the previous login. Zero means there was none, and the field is left out.
    if (account.lastLogin)
        out["LastLoginTime"] = isoTime(account.lastLogin);
    return out;
}

// Shared by the three device sign-ins: kind selects the group of links to search, member is the
// JSON field holding the identifier, and origination is stored on a new account. A missing field
// and an empty one get the same error.
CallResult deviceLogin(CallContext& c, const char* kind, const char* member, const char* origination) {
    RequestReader in(c.body);
    std::string id = in.string(member).value_or("");
    bool create = in.boolean("CreateAccount").value_or(false);
    if (id.empty())
        in.fail(member, std::string("The ") + member + " field is required.");
    else if (id.size() > kMaxIdentifierBytes)
        in.fail(member, std::string("The ") + member + " field is too long.");
    if (!in.ok())
        return in.error();

    // Write access is taken before the lookup, so finding no link and creating the account happen
    // in one transaction.
    auto db = c.db.write();
    std::optional<Account> account;
    bool created = false;
    // A link whose account cannot be found ends in accountNotFound even with CreateAccount set,
    // because the create branch runs only when there is no link.
    if (auto linked = accounts::linked(db, kind, id)) {
        account = accounts::byId(db, *linked);
    } else if (create) {
        account.emplace();
        account->origination = origination;
        account->created = c.now;
        accounts::create(db, *account);
        created = true;
    }
    if (!account)
        return errors::accountNotFound();
    accounts::link(db, kind, id, account->playFabId, c.now);
    json out = loginResult(c, db, *account, created);
    db.commit();
    return out;
}

// Each password hash costs a quarter of a second of a core, so an address gets only a few a second.
std::optional<ApiError> throttlePasswordCheck(CallContext& c) {
    // Registrations and password logins draw on the same "hash:" allowance of an address. A value
    // from take() is the wait to report, and means this call may not hash.
    if (auto wait = c.limiter.take("hash:" + addressKey(c.remoteAddress),
                                   c.settings.rateLimits.passwordChecksPerAddress, c.now))
        return errors::rateLimited(*wait);
    return std::nullopt;
}

// Password sign-in by user name or e-mail: the hash is checked outside the database lock, and an unknown
// account costs the same work and gets the same answer as a wrong password. Failed attempts are counted
// per account and per address; past either limit the call is refused before any hashing.
CallResult passwordLogin(CallContext& c, const char* member, bool byEmail) {
    RequestReader in(c.body);
    std::string name = in.requiredString(member);
    std::string password = in.requiredString("Password");
    if (!in.ok())
        return in.error();
    auto refused = byEmail ? errors::invalidEmailOrPassword() : errors::invalidUsernameOrPassword();
    // Registration accepts at most 100 characters, so a longer password gets the ordinary refusal
    // before any limiter or hash is involved.
    if (characterCount(password) > 100)
        return refused;

    const auto& rates = c.settings.rateLimits;
    // The name is folded as for the lookup below, so changing its case does not open a new count.
    // User names and e-mail addresses are counted under separate prefixes.
    const std::string accountKey =
        std::string(byEmail ? "failed-email:" : "failed-user:") + accounts::foldCase(name);
    const std::string addressFailures = "failed-address:" + addressKey(c.remoteAddress);
    // Both failure counts are only looked at here; fail() adds to them. They come before
    // throttlePasswordCheck(), so a login refused here takes nothing from the address's hash
    // allowance.
    for (const auto* key : {&accountKey, &addressFailures})
        if (auto wait = c.limiter.check(
                *key, key == &accountKey ? rates.failedLoginsPerAccount : rates.failedLoginsPerAddress,
                c.now))
            return errors::rateLimited(*wait);
    if (auto throttled = throttlePasswordCheck(c))
        return *throttled;
    auto fail = [&] {
        c.limiter.take(accountKey, rates.failedLoginsPerAccount, c.now);
        c.limiter.take(addressFailures, rates.failedLoginsPerAddress, c.now);
        return refused;
    };

    std::optional<Account> account;
    {
        // The read access ends with this block, so the slow hash check runs without it.
        auto db = c.db.read();
        auto key = accounts::foldCase(name);
        account = byEmail ? accounts::byEmail(db, key) : accounts::byUsername(db, key);
    }
    // An account made by deviceLogin() has no password hash and is treated like an unknown name.
    if (!account || account->passwordHash.empty()) {
        crypto::burnPasswordCheck(password, c.settings.pbkdf2Iterations);
        return fail();
    }
    if (!crypto::verifyPassword(password, account->passwordHash))
        return fail();
    // A hash made with fewer iterations than the server now uses is made again while the password is at hand.
    std::string stronger;
    if (crypto::hashIterations(account->passwordHash) < c.settings.pbkdf2Iterations)
        stronger = crypto::hashPassword(password, c.settings.pbkdf2Iterations);

    auto db = c.db.write();
    // The first copy was read before the hashing, when no access was held, so the account is read
    // again in the transaction that changes it and may be gone by now.
    account = accounts::byId(db, account->playFabId);
    if (!account)
        return refused;
    if (!stronger.empty())
        accounts::replacePasswordHash(db, account->playFabId, stronger);
    json out = loginResult(c, db, *account, false);
    db.commit();
    return out;
}
} // namespace

CallResult loginWithCustomID(CallContext& c) {
    return deviceLogin(c, kCustomId, "CustomId", "CustomId");
}
CallResult loginWithAndroidDeviceID(CallContext& c) {
    return deviceLogin(c, kAndroidId, "AndroidDeviceId", "Android");
}
CallResult loginWithIOSDeviceID(CallContext& c) {
    return deviceLogin(c, kIosId, "DeviceId", "IOS");
}
CallResult loginWithPlayFab(CallContext& c) {
    return passwordLogin(c, "Username", false);
}
CallResult loginWithEmailAddress(CallContext& c) {
    return passwordLogin(c, "Email", true);
}

CallResult registerPlayFabUser(CallContext& c) {
    RequestReader in(c.body);
    std::string username = in.string("Username").value_or("");
    std::string email = in.string("Email").value_or("");
    std::string password = in.string("Password").value_or("");
    std::string displayName = in.string("DisplayName").value_or("");
    // Both names are demanded unless the client sends false; then an empty one is skipped and a
    // given one still checked.
    bool requireBoth = in.boolean("RequireBothUsernameAndEmail").value_or(true);
    if (!in.ok())
        return in.error();

    // Collect every field's problem; one problem gets its own error, several get InvalidParams.
    ApiError single;
    // Each problem is noted twice: in the reader, which gathers them all, and in single, which the
    // next problem overwrites. So single is meaningful only when there was exactly one.
    auto problem = [&](const char* member, std::string message, ApiError (*specific)(std::string)) {
        in.fail(member, message);
        single = specific ? specific(message) : errors::invalidParams(message);
        single.detail(member, std::move(message));
    };
    if (!username.empty() || requireBoth)
        if (auto p = usernameProblem(username); !p.empty())
            problem("Username", p, errors::invalidUsername);
    if (!email.empty() || requireBoth)
        if (!looksLikeEmail(email))
            problem("Email", "Email address is not valid.", errors::invalidEmailAddress);
    if (username.empty() && email.empty() && !requireBoth)
        problem("Username", "A username or an email address is required.", nullptr);
    if (auto p = passwordProblem(password); !p.empty())
        problem("Password", p, errors::invalidPassword);
    if (!displayName.empty())
        if (auto p = displayNameProblem(displayName); !p.empty())
            problem("DisplayName", p, nullptr);
    // With all else valid, the user name "ab" leaves one detail and returns invalidUsername; add
    // the password "12345" and there are two, so the reader's collected error goes out instead.
    if (in.error().errorDetails.size() == 1)
        return single;
    if (!in.ok())
        return in.error();
    if (auto throttled = throttlePasswordCheck(c))
        return *throttled;

    Account account;
    // Stored folded because the logins look names up folded; the display name keeps its case as
    // typed.
    account.username = accounts::foldCase(username);
    account.email = accounts::foldCase(email);
    account.displayName = displayName;
    account.origination = "Organic";
    account.created = c.now;
    account.passwordHash = crypto::hashPassword(password, c.settings.pbkdf2Iterations); // outside the lock

    auto db = c.db.write();
    // The names are tested in the same transaction that creates the account, so that none is taken
    // between test and creation. Empty ones are skipped, since an account may go without them.
    if (!account.username.empty() && accounts::byUsername(db, account.username))
        return errors::usernameNotAvailable();
    if (!account.email.empty() && accounts::byEmail(db, account.email))
        return errors::emailAddressNotAvailable();
    if (!displayName.empty() && accounts::byDisplayName(db, displayName))
        return errors::nameNotAvailable();
    accounts::create(db, account);
    json login = loginResult(c, db, account, true);
    db.commit();
    // Registration answers with a selection of the login result: NewlyCreated and
    // TreatmentAssignment, for example, are left out. Username comes back in its folded form.
    json out = {{"PlayFabId", account.playFabId},
                {"SessionTicket", login["SessionTicket"]},
                {"SettingsForUser", login["SettingsForUser"]},
                {"EntityToken", login["EntityToken"]}};
    if (!account.username.empty())
        out["Username"] = account.username;
    return out;
}

CallResult sendAccountRecoveryEmail(CallContext& c) {
    RequestReader in(c.body);
    std::string email = in.requiredString("Email");
    if (!in.ok())
        return in.error();
    if (!looksLikeEmail(email))
        return errors::invalidEmailAddress("Email address is not valid.");
    auto db = c.db.read();
    if (!accounts::byEmail(db, accounts::foldCase(email)))
        return errors::accountNotFound();
    // No mail leaves this machine: the local service only confirms the address is known.
    return json::object();
}

CallResult getAccountInfo(CallContext& c) {
    RequestReader in(c.body);
    std::string playFabId = in.string("PlayFabId").value_or("");
    std::string username = in.string("Username").value_or("");
    std::string email = in.string("Email").value_or("");
    std::string displayName = in.string("TitleDisplayName").value_or("");
    if (!in.ok())
        return in.error();

    auto db = c.db.read();
    std::optional<Account> account;
    // The first filled selector wins, in this order, and the others are ignored even if they name
    // a different player. With none, the caller's own account is returned.
    if (!playFabId.empty())
        account = accounts::byId(db, playFabId);
    else if (!username.empty())
        account = accounts::byUsername(db, accounts::foldCase(username));
    else if (!email.empty())
        account = accounts::byEmail(db, accounts::foldCase(email));
    else if (!displayName.empty())
        account = accounts::byDisplayName(db, displayName);
    else
        account = accounts::byId(db, c.caller);
    if (!account)
        return errors::accountNotFound();

    // Decided by the account found, not by the selector used, so players who look themselves up by
    // name still get the private part.
    bool self = account->playFabId == c.caller;
    json title = {{"Origination", account->origination},
                  {"Created", isoTime(account->created)},
                  {"isBanned", false},
                  {"TitlePlayerAccount",
                   {{"Id", account->titlePlayerId},
                    {"Type", "title_player_account"},
                    {"TypeString", "title_player_account"}}}};
    if (!account->displayName.empty())
        title["DisplayName"] = account->displayName;
    // Zero means no login yet, and the field is left out.
    if (account->firstLogin)
        title["FirstLogin"] = isoTime(account->firstLogin);
    if (account->lastLogin)
        title["LastLogin"] = isoTime(account->lastLogin);

    json info = {
        {"PlayFabId", account->playFabId}, {"Created", isoTime(account->created)}, {"TitleInfo", title}};
    if (!account->username.empty())
        info["Username"] = account->username;
    // Another player sees neither the e-mail address nor the device identifiers: those sign an account in.
    if (self) {
        info["PrivateInfo"] = json::object();
        if (!account->email.empty())
            info["PrivateInfo"]["Email"] = account->email;
        auto ids = accounts::linkedIds(db, account->playFabId);
        if (auto it = ids.find(kCustomId); it != ids.end())
            info["CustomIdInfo"] = {{"CustomId", it->second}};
        if (auto it = ids.find(kAndroidId); it != ids.end())
            info["AndroidDeviceInfo"] = {{"AndroidDeviceId", it->second}};
        if (auto it = ids.find(kIosId); it != ids.end())
            info["IosDeviceInfo"] = {{"IosDeviceId", it->second}};
    }
    return json{{"AccountInfo", info}};
}

CallResult updateUserTitleDisplayName(CallContext& c) {
    RequestReader in(c.body);
    std::string name = in.requiredString("DisplayName");
    if (in.ok())
        if (auto p = displayNameProblem(name); !p.empty())
            in.fail("DisplayName", p);
    if (!in.ok())
        return in.error();
    auto db = c.db.write();
    auto holder = accounts::byDisplayName(db, name);
    // The caller may already hold the name; saving it again is no conflict.
    if (holder && holder->playFabId != c.caller)
        return errors::nameNotAvailable();
    accounts::setDisplayName(db, c.caller, name);
    db.commit();
    return json{{"DisplayName", name}};
}

CallResult linkCustomID(CallContext& c) {
    RequestReader in(c.body);
    std::string id = in.requiredString("CustomId");
    bool force = in.boolean("ForceLink").value_or(false);
    // A missing field has already failed in requiredString(), so only one sent empty is reported
    // here.
    if (in.ok() && id.empty())
        in.fail("CustomId", "The CustomId field is required.");
    else if (id.size() > kMaxIdentifierBytes)
        in.fail("CustomId", "The CustomId field is too long.");
    if (!in.ok())
        return in.error();
    auto db = c.db.write();
    // If the caller already holds the identifier, it is simply linked again. If another account
    // holds it, ForceLink removes that link first, and from then on the identifier signs in to the
    // caller's account.
    if (auto holder = accounts::linked(db, kCustomId, id); holder && *holder != c.caller) {
        if (!force)
            return errors::linkedAccountAlreadyClaimed();
        accounts::unlink(db, kCustomId, id);
    }
    accounts::link(db, kCustomId, id, c.caller, c.now);
    db.commit();
    return json::object();
}

CallResult unlinkCustomID(CallContext& c) {
    RequestReader in(c.body);
    std::string id = in.string("CustomId").value_or("");
    if (!in.ok())
        return in.error();
    auto db = c.db.write();
    // Without a CustomId the caller's own linked one is used, if there is one.
    if (id.empty()) {
        auto ids = accounts::linkedIds(db, c.caller);
        if (auto it = ids.find(kCustomId); it != ids.end())
            id = it->second;
    }
    // linked() gives an optional: an identifier nobody holds compares unequal to the caller just
    // like another player's, and both get the same answer.
    if (id.empty() || accounts::linked(db, kCustomId, id) != c.caller)
        return errors::accountNotFound();
    accounts::unlink(db, kCustomId, id);
    db.commit();
    return json::object();
}

CallResult signOut(CallContext& c) {
    auto db = c.db.write();
    // Only the ticket sent with this call is handed over for revocation, not the account.
    sessions::revoke(db, std::string(c.ticket));
    db.commit();
    return json::object();
}

} // namespace zb::services::calls
