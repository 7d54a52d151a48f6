#pragma once
// The requests and results of the PlayFab Client calls the game makes, with PlayFab's member names.
// Optional members left empty (or unset) are left out of the request.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zb::playfab {

struct PlayFabError {
    int HttpCode = 0;       // the envelope's code; 408 when the service could not be reached
    std::string HttpStatus; // "BadRequest", ...
    std::string Error;      // the error name: "InvalidParams", "AccountNotFound", ...
    int ErrorCode = 0;      // its number
    std::string ErrorMessage;
    std::map<std::string, std::vector<std::string>> ErrorDetails;
    int RetryAfterSeconds = 0; // a throttled call: how long the service asked to wait (Retry-After)

    // ErrorMessage, then one line per detail: "Member: message1, message2".
    std::string GenerateErrorReport() const;
};

enum class UserDataPermission { Private, Public };

// ---- Requests

struct LoginWithCustomIDRequest {
    std::string CustomId;
    bool CreateAccount = false;
};

struct LoginWithAndroidDeviceIDRequest {
    std::string AndroidDeviceId;
    bool CreateAccount = false;
    std::string OS;
    std::string AndroidDevice;
};

struct LoginWithIOSDeviceIDRequest {
    std::string DeviceId;
    bool CreateAccount = false;
    std::string OS;
    std::string DeviceModel;
};

struct LoginWithPlayFabRequest {
    std::string Username;
    std::string Password;
};

struct LoginWithEmailAddressRequest {
    std::string Email;
    std::string Password;
};

struct RegisterPlayFabUserRequest {
    std::string Username;
    std::string Email;
    std::string Password;
    std::string DisplayName;
    std::optional<bool> RequireBothUsernameAndEmail;
};

struct SendAccountRecoveryEmailRequest {
    std::string Email;
    std::string EmailTemplateId;
};

struct GetAccountInfoRequest {
    std::string PlayFabId;
    std::string Username;
    std::string Email;
    std::string TitleDisplayName;
};

struct UpdateUserTitleDisplayNameRequest {
    std::string DisplayName;
};

struct GetUserDataRequest {
    std::optional<std::vector<std::string>> Keys;
    std::string PlayFabId;
    std::optional<std::uint32_t> IfChangedFromDataVersion;
};

struct UpdateUserDataRequest {
    std::map<std::string, std::optional<std::string>> Data; // no value: remove the key
    std::vector<std::string> KeysToRemove;
    std::optional<UserDataPermission> Permission;
};

struct GetPlayerStatisticsRequest {
    std::optional<std::vector<std::string>> StatisticNames;
};

struct StatisticUpdate {
    std::string StatisticName;
    std::int32_t Value = 0;
    std::optional<std::uint32_t> Version;
};

struct UpdatePlayerStatisticsRequest {
    std::vector<StatisticUpdate> Statistics;
};

struct GetLeaderboardRequest {
    std::string StatisticName;
    std::int32_t StartPosition = 0; // always sent
    std::optional<std::int32_t> MaxResultsCount;
};

struct GetLeaderboardAroundPlayerRequest {
    std::string StatisticName;
    std::string PlayFabId;
    std::optional<std::int32_t> MaxResultsCount;
};

struct GetTitleDataRequest {
    std::optional<std::vector<std::string>> Keys;
};

// A server-side function of the title (its CloudScript); the parameter is a JSON object of texts.
struct ExecuteCloudScriptRequest {
    std::string FunctionName;
    std::map<std::string, std::string> FunctionParameter;
};

// ---- Results

struct EntityKey {
    std::string Id;
    std::string Type;
};

struct EntityTokenResponse {
    std::string EntityToken;
    std::string TokenExpiration;
    EntityKey Entity;
};

struct LoginResult {
    std::string SessionTicket;
    std::string PlayFabId;
    bool NewlyCreated = false;
    std::string LastLoginTime; // empty on an account's first login
    EntityTokenResponse EntityToken;
};

struct RegisterPlayFabUserResult {
    std::string PlayFabId;
    std::string SessionTicket;
    std::string Username;
    EntityTokenResponse EntityToken;
};

struct SendAccountRecoveryEmailResult {};

struct LinkCustomIDRequest {
    std::string CustomId;
    bool ForceLink = false;
};
struct LinkCustomIDResult {};

struct UnlinkCustomIDRequest {
    std::string CustomId; // empty: the one most recently signed in with
};
struct UnlinkCustomIDResult {};

struct UserTitleInfo {
    std::string DisplayName; // empty when the account has none
    std::string Origination;
    std::string Created;
    std::string FirstLogin;
    std::string LastLogin;
    bool isBanned = false;
};

struct UserPrivateAccountInfo {
    std::string Email;
};

struct UserCustomIdInfo {
    std::string CustomId;
};

struct UserAndroidDeviceInfo {
    std::string AndroidDeviceId;
};

struct UserIosDeviceInfo {
    std::string IosDeviceId;
};

struct UserAccountInfo {
    std::string PlayFabId;
    std::string Created;
    std::string Username;
    UserTitleInfo TitleInfo;
    UserPrivateAccountInfo PrivateInfo;
    UserCustomIdInfo CustomIdInfo;
    UserAndroidDeviceInfo AndroidDeviceInfo;
    UserIosDeviceInfo IosDeviceInfo;
};

struct GetAccountInfoResult {
    UserAccountInfo AccountInfo;
};

struct UpdateUserTitleDisplayNameResult {
    std::string DisplayName;
};

struct UserDataRecord {
    std::string Value;
    std::string LastUpdated;
    UserDataPermission Permission = UserDataPermission::Private;
};

struct GetUserDataResult {
    std::map<std::string, UserDataRecord> Data;
    std::uint32_t DataVersion = 0;
};

struct UpdateUserDataResult {
    std::uint32_t DataVersion = 0;
};

struct StatisticValue {
    std::string StatisticName;
    std::int32_t Value = 0;
    std::uint32_t Version = 0;
};

struct GetPlayerStatisticsResult {
    std::vector<StatisticValue> Statistics;
};

struct UpdatePlayerStatisticsResult {};

struct PlayerLeaderboardEntry {
    std::string DisplayName;
    std::string PlayFabId;
    std::int32_t Position = 0; // 0 for the best
    std::int32_t StatValue = 0;
};

struct GetLeaderboardResult {
    std::vector<PlayerLeaderboardEntry> Leaderboard;
    std::int32_t Version = 0;
};

struct GetLeaderboardAroundPlayerResult {
    std::vector<PlayerLeaderboardEntry> Leaderboard;
    std::int32_t Version = 0;
};

struct GetTitleDataResult {
    std::map<std::string, std::string> Data;
};

struct ScriptExecutionError {
    std::string Error; // "CloudScriptNotFound", "JavascriptException", ...
    std::string Message;
};

struct ExecuteCloudScriptResult {
    std::string FunctionName;
    // The function's answer when it is an object: members as texts (numbers as their JSON text).
    std::map<std::string, std::string> FunctionResult;
    std::optional<ScriptExecutionError> Error; // the function failed (the call itself succeeded)
};

} // namespace zb::playfab
