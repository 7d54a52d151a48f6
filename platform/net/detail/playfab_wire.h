#pragma once
// Internal to platform/net: the JSON form of the PlayFab calls and the envelope rules.
#include "platform/net/playfab_types.h"
#include "platform/net/web_request.h"

#include <nlohmann/json.hpp>
#include <string>

namespace zb::playfab {

struct WireData {
    const nlohmann::json& json;
};

namespace wire {

using nlohmann::json;

json encode(const LoginWithCustomIDRequest& r);
json encode(const LoginWithAndroidDeviceIDRequest& r);
json encode(const LoginWithIOSDeviceIDRequest& r);
json encode(const LoginWithPlayFabRequest& r);
json encode(const LoginWithEmailAddressRequest& r);
json encode(const RegisterPlayFabUserRequest& r);
json encode(const SendAccountRecoveryEmailRequest& r);
json encode(const GetAccountInfoRequest& r);
json encode(const UpdateUserTitleDisplayNameRequest& r);
json encode(const GetUserDataRequest& r);
json encode(const UpdateUserDataRequest& r);
json encode(const GetPlayerStatisticsRequest& r);
json encode(const UpdatePlayerStatisticsRequest& r);
json encode(const GetLeaderboardRequest& r);
json encode(const GetLeaderboardAroundPlayerRequest& r);
json encode(const GetTitleDataRequest& r);
json encode(const ExecuteCloudScriptRequest& r);
json encode(const LinkCustomIDRequest& r);
json encode(const UnlinkCustomIDRequest& r);

// Each fills `out` from a `data` object; false when a member has the wrong type or range.
[[nodiscard]] bool decode(const json& data, LoginResult& out);
[[nodiscard]] bool decode(const json& data, RegisterPlayFabUserResult& out);
[[nodiscard]] bool decode(const json& data, SendAccountRecoveryEmailResult& out);
[[nodiscard]] bool decode(const json& data, GetAccountInfoResult& out);
[[nodiscard]] bool decode(const json& data, UpdateUserTitleDisplayNameResult& out);
[[nodiscard]] bool decode(const json& data, GetUserDataResult& out);
[[nodiscard]] bool decode(const json& data, UpdateUserDataResult& out);
[[nodiscard]] bool decode(const json& data, GetPlayerStatisticsResult& out);
[[nodiscard]] bool decode(const json& data, UpdatePlayerStatisticsResult& out);
[[nodiscard]] bool decode(const json& data, GetLeaderboardResult& out);
[[nodiscard]] bool decode(const json& data, GetLeaderboardAroundPlayerResult& out);
[[nodiscard]] bool decode(const json& data, GetTitleDataResult& out);
[[nodiscard]] bool decode(const json& data, ExecuteCloudScriptResult& out);
[[nodiscard]] bool decode(const json& data, LinkCustomIDResult& out);
[[nodiscard]] bool decode(const json& data, UnlinkCustomIDResult& out);

// A reply is a success only when it is JSON with code 200 and an object `data`; a JSON envelope with
// anything else is the service's error; no answer, or one that is not JSON, is a connection error.
struct Envelope {
    bool ok = false;
    json data;
    PlayFabError error;
};
Envelope read(const WebResponse& response);

PlayFabError connectionError(const std::string& why);
PlayFabError parseError(const std::string& why);

} // namespace wire
} // namespace zb::playfab
