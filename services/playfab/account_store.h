#pragma once
// Accounts and the device and custom identifiers linked to them.
#include "services/playfab/database.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace zb::services {

struct Account {
    std::string playFabId;
    std::string titlePlayerId;
    std::string username; // lower-case; empty when none
    std::string email;    // lower-case; empty when none
    std::string passwordHash;
    std::string displayName; // empty when none
    std::string origination;
    std::int64_t created = 0;
    std::int64_t firstLogin = 0; // 0: never
    std::int64_t lastLogin = 0;
    std::int64_t dataVersion = 0;
};

// Kinds of linked identifier.
inline constexpr const char* kCustomId = "custom";
inline constexpr const char* kAndroidId = "android";
inline constexpr const char* kIosId = "ios";

namespace accounts {

[[nodiscard]] std::optional<Account> byId(Database::Access& db, const std::string& playFabId);
[[nodiscard]] std::optional<Account> byUsername(Database::Access& db, const std::string& lowerUsername);
[[nodiscard]] std::optional<Account> byEmail(Database::Access& db, const std::string& lowerEmail);
[[nodiscard]] std::optional<Account> byDisplayName(Database::Access& db, const std::string& displayName);

// Creates an account with new random ids; `account.playFabId` and `titlePlayerId` are filled in.
void create(Database::Access& db, Account& account);
void recordLogin(Database::Access& db, const std::string& playFabId, std::int64_t now);
// Stores a new hash of the same password (a stronger one); sessions stay valid.
void replacePasswordHash(Database::Access& db, const std::string& playFabId, const std::string& hash);
// Stores the hash of a new password and revokes every session ticket of the account.
void changePassword(Database::Access& db, const std::string& playFabId, const std::string& hash);
void setDisplayName(Database::Access& db, const std::string& playFabId, const std::string& displayName);

// The account an identifier of `kind` is linked to.
[[nodiscard]] std::optional<std::string> linked(Database::Access& db, const char* kind,
                                                const std::string& externalId);
void link(Database::Access& db, const char* kind, const std::string& externalId, const std::string& playFabId,
          std::int64_t now);
void unlink(Database::Access& db, const char* kind, const std::string& externalId);
// The most recently used identifier of each kind linked to an account.
std::map<std::string, std::string> linkedIds(Database::Access& db, const std::string& playFabId);

// Case-insensitive form used for uniqueness of user names, e-mail addresses and display names.
std::string foldCase(const std::string& text);

} // namespace accounts
} // namespace zb::services
