/*
 * Answers the calls that read and change a player's key-value data. Both first pull their fields
 * through a RequestReader and return its error before touching the database. A read can name
 * another player and then sees just the Public records; a write goes to the caller's own account.
 * The write path checks the whole request in memory, applies it in a write transaction, checks the
 * resulting totals, and only then raises the version and commits.
 */
#include "services/playfab/user_data_calls.h"

#include "services/playfab/account_store.h"
#include "services/playfab/json_request.h"
#include "services/playfab/text_units.h"
#include "services/playfab/time_text.h"
#include "services/playfab/user_data_store.h"

#include <set>

namespace zb::services::calls {
namespace {
using nlohmann::json;

// Text made up of blanks alone comes back empty, which keyProblem() then refuses.
std::string trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A usable key, or the error that refuses it.
std::optional<ApiError> keyProblem(const std::string& key, const UserDataLimits& limits) {
    if (key.empty() || key[0] == '!')
        return errors::invalidParams("User data keys must not be empty or start with '!'");
    // Keys are measured in characters while values are measured in bytes, so a key with accented
    // letters is not charged extra here.
    if (characterCount(key) > limits.maxKeyLength)
        return errors::keyLengthExceeded("User data keys are limited to " +
                                         std::to_string(limits.maxKeyLength) + " characters");
    return std::nullopt;
}
} // namespace

CallResult getUserData(CallContext& c) {
    RequestReader in(c.body);
    std::string target = in.string("PlayFabId").value_or("");
    auto keys = in.stringList("Keys");
    auto ifChangedFrom = in.uint32("IfChangedFromDataVersion");
    if (keys && keys->size() > c.settings.userData.maxKeysPerRead)
        in.fail("Keys", "At most " + std::to_string(c.settings.userData.maxKeysPerRead) +
                            " keys can be read in one call.");
    if (!in.ok())
        return in.error();
    // A missing or empty PlayFabId means the caller, which also lifts the Public filter below.
    if (target.empty())
        target = c.caller;

    auto db = c.db.read();
    auto account = accounts::byId(db, target);
    if (!account)
        return errors::accountNotFound();
    json data = json::object();
    // The version belongs to the account, not to a key. At version 7, asking from 7 returns an
    // empty Data object with the version, while asking from 6 returns every requested record,
    // including those that did not change.
    if (!ifChangedFrom || account->dataVersion > std::int64_t(*ifChangedFrom)) {
        // Another player's data is readable only where its owner made it Public.
        for (const auto& r : userdata::read(db, target, keys, target != c.caller))
            data[r.key] = {
                {"Value", r.value}, {"LastUpdated", isoTime(r.lastUpdated)}, {"Permission", r.permission}};
    }
    return json{{"Data", data}, {"DataVersion", account->dataVersion}};
}

CallResult updateUserData(CallContext& c) {
    RequestReader in(c.body);
    auto data = in.nullableStringMap("Data");
    auto removals = in.stringList("KeysToRemove");
    auto permission = in.string("Permission").value_or("Private");
    // One permission covers every key written by the call. Since it defaults to Private, rewriting
    // a Public key without naming a permission makes that key Private.
    if (permission != "Private" && permission != "Public")
        in.fail("Permission", "The Permission field must be Public or Private.");
    if (!in.ok())
        return in.error();

    const auto& limits = c.settings.userData;
    std::map<std::string, std::optional<std::string>> writes;
    std::set<std::string> removed;
    for (const auto& [rawKey, value] : data.value_or(decltype(writes){})) {
        std::string key = trimmed(rawKey);
        if (auto p = keyProblem(key, limits))
            return *p;
        // A null value has no size to check: it asks for the key to be deleted and is carried in
        // the map as an empty optional.
        if (value && value->size() > limits.maxValueBytes)
            return errors::dataLengthExceeded("User data values are limited to " +
                                              std::to_string(limits.maxValueBytes) + " bytes");
        // Keys that differ in the request can become equal once trimmed, such as "a" and " a".
        // Refusing them avoids having to choose which value wins.
        if (!writes.emplace(key, value).second)
            return errors::invalidParams("The key " + key + " appears more than once");
    }
    for (const auto& rawKey : removals.value_or(std::vector<std::string>{})) {
        std::string key = trimmed(rawKey);
        if (auto p = keyProblem(key, limits))
            return *p;
        // Writes are applied before removals, so a key in both lists would end up deleted; the
        // request is refused instead.
        if (writes.count(key))
            return errors::invalidParams("The key " + key + " is both written and removed");
        // The set folds repeated names, so a key listed twice for removal counts once toward the
        // limit.
        removed.insert(key);
    }
    // Null entries in Data count here as well, because they sit in the writes map.
    if (writes.size() + removed.size() > limits.maxKeysPerCall)
        return errors::tooManyKeys("At most " + std::to_string(limits.maxKeysPerCall) +
                                   " keys can be changed in one call");

    // All keys and the version move in one transaction: a write lands whole or not at all.
    auto db = c.db.write();
    for (const auto& [key, value] : writes) {
        if (value)
            userdata::put(db, c.caller, key, *value, permission, c.now);
        else
            userdata::remove(db, c.caller, key);
    }
    for (const auto& key : removed)
        userdata::remove(db, c.caller, key);
    // The player's totals are checked on the result; a refusal rolls the whole write back.
    auto totals = userdata::totals(db, c.caller);
    // Counting after the changes lets a full player swap keys: with a limit of 10 and 10 stored,
    // removing one and adding one still gives 10 and passes.
    if (totals.keys > limits.maxKeysPerPlayer)
        return errors::tooManyKeys("A player can keep at most " + std::to_string(limits.maxKeysPerPlayer) +
                                   " keys");
    if (totals.bytes > limits.maxBytesPerPlayer)
        return errors::dataLengthExceeded("A player's data is limited to " +
                                          std::to_string(limits.maxBytesPerPlayer) + " bytes");
    // The version rises once per accepted call, however many keys it touched, and even when it
    // named none.
    std::int64_t version = userdata::bumpVersion(db, c.caller);
    db.commit();
    return json{{"DataVersion", version}};
}

} // namespace zb::services::calls
