/*
 * Turns request structs into JSON bodies, and reply JSON back into result structs and errors. A
 * reply goes through read() first, which settles whether it is a success and, if so, hands back
 * its data object for the decode() overload of that call. The decoders are built from small
 * readers that return false on a wrong type or range and accept absent members, so a missing
 * member keeps the default already in the result struct. A reply that is not a success has its
 * error filled in from the envelope, or made locally when there is no usable envelope.
 */
#include "platform/net/detail/playfab_wire.h"

#include "platform/net/json_text.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zb::playfab::wire {
namespace {

// Optional members are left out when empty, as the service expects.
void putText(json& out, const char* name, const std::string& value) {
    if (!value.empty())
        out[name] = value;
}

// Unlike an empty text, a list that is set but empty is still sent, as [], so it stays distinct
// from one that was never set.
void putList(json& out, const char* name, const std::optional<std::vector<std::string>>& list) {
    if (list)
        out[name] = *list;
}

// Readers: an absent or null member leaves `out` as it is; a member of another type fails.
const json* member(const json& j, const char* name) {
    // find() gives end() when j is not an object, so this needs no type check first. The returned
    // pointer points into j and is valid only while j lives unchanged.
    auto it = j.find(name);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

// On a wrong type it returns false with `out` untouched, which lets read() ignore the result and
// keep the default it set beforehand.
bool text(const json& j, const char* name, std::string& out) {
    const json* m = member(j, name);
    if (!m)
        return true;
    if (!m->is_string())
        return false;
    out = m->get<std::string>();
    return true;
}

bool flag(const json& j, const char* name, bool& out) {
    const json* m = member(j, name);
    if (!m)
        return true;
    if (!m->is_boolean())
        return false;
    out = m->get<bool>();
    return true;
}

// nlohmann-json wraps out-of-range integers silently, so ranges are checked here.
template <class Int> bool integer(const json& j, const char* name, Int& out) {
    const json* m = member(j, name);
    if (!m)
        return true;
    // True for signed and unsigned integers alike; a number written with a fraction, such as 3.0,
    // is a float to the parser and fails.
    if (!m->is_number_integer())
        return false;
    // Both limits are held as int64, which is wide enough for the int32 and uint32 instantiations
    // below; a 64-bit unsigned Int would not fit in hi.
    constexpr auto lo = std::int64_t(std::numeric_limits<Int>::min());
    constexpr auto hi = std::int64_t(std::numeric_limits<Int>::max());
    // The parser stores non-negative integers as unsigned, so these are compared as uint64 before
    // any narrowing; read as int64, a value above its maximum would turn negative. For example
    // 4294967295 passes for uint32 but fails for int32, whose hi is 2147483647.
    if (m->is_number_unsigned()) {
        auto v = m->get<std::uint64_t>();
        if (v > std::uint64_t(hi))
            return false;
        out = Int(v);
        return true;
    }
    // Negative numbers arrive here: -1 is below lo for uint32 (0) and fails, but passes for int32.
    auto v = m->get<std::int64_t>();
    if (v < lo || v > hi)
        return false;
    out = Int(v);
    return true;
}

bool int32(const json& j, const char* name, std::int32_t& out) {
    return integer(j, name, out);
}

bool uint32(const json& j, const char* name, std::uint32_t& out) {
    return integer(j, name, out);
}

// A null return means either absent, which is fine, or of another type, which clears `ok`. It
// never sets `ok` to true, so the caller starts it as true and checks it afterwards.
const json* object(const json& j, const char* name, bool& ok) {
    const json* m = member(j, name);
    if (m && !m->is_object()) {
        ok = false;
        return nullptr;
    }
    return m;
}

bool entityToken(const json& j, EntityTokenResponse& out) {
    bool ok = true;
    // The outer EntityToken member is an object that holds the token string under the same name,
    // next to its expiry and the entity it belongs to.
    if (const json* t = object(j, "EntityToken", ok)) {
        ok = text(*t, "EntityToken", out.EntityToken) && text(*t, "TokenExpiration", out.TokenExpiration);
        // object() may clear `ok` here, and the `ok &&` below keeps an earlier failure from being
        // overwritten by a later success.
        if (const json* e = object(*t, "Entity", ok))
            ok = ok && text(*e, "Id", out.Entity.Id) && text(*e, "Type", out.Entity.Type);
    }
    return ok;
}

// A list of objects, each read into a new Item by `read`; absent or null leaves `out` as it is.
template <class Item, class Read>
bool objects(const json& j, const char* name, std::vector<Item>& out, Read read) {
    const json* list = member(j, name);
    if (!list)
        return true;
    if (!list->is_array())
        return false;
    // Items are appended to what `out` already holds, and those read before a bad one stay there
    // when this returns false. A null element fails too, unlike a null member.
    for (const auto& e : *list) {
        Item item;
        if (!e.is_object() || !read(e, item))
            return false;
        out.push_back(std::move(item));
    }
    return true;
}

// Shared by the two leaderboard results, whose replies are read the same way.
bool entries(const json& data, std::vector<PlayerLeaderboardEntry>& out, std::int32_t& version) {
    return int32(data, "Version", version) &&
           objects(data, "Leaderboard", out, [](const json& e, PlayerLeaderboardEntry& entry) {
               return text(e, "DisplayName", entry.DisplayName) && text(e, "PlayFabId", entry.PlayFabId) &&
                      int32(e, "Position", entry.Position) && int32(e, "StatValue", entry.StatValue);
           });
}

} // namespace

json encode(const LoginWithCustomIDRequest& r) {
    json out = {{"CreateAccount", r.CreateAccount}};
    putText(out, "CustomId", r.CustomId);
    return out;
}

json encode(const LinkCustomIDRequest& r) {
    json out = {{"ForceLink", r.ForceLink}};
    putText(out, "CustomId", r.CustomId);
    return out;
}

json encode(const UnlinkCustomIDRequest& r) {
    // Starts as an empty object because a default json is null: with no id set the request is
    // still {} rather than null.
    json out = json::object();
    putText(out, "CustomId", r.CustomId);
    return out;
}

json encode(const LoginWithAndroidDeviceIDRequest& r) {
    json out = {{"CreateAccount", r.CreateAccount}};
    putText(out, "AndroidDeviceId", r.AndroidDeviceId);
    putText(out, "OS", r.OS);
    putText(out, "AndroidDevice", r.AndroidDevice);
    return out;
}

json encode(const LoginWithIOSDeviceIDRequest& r) {
    json out = {{"CreateAccount", r.CreateAccount}};
    putText(out, "DeviceId", r.DeviceId);
    putText(out, "OS", r.OS);
    putText(out, "DeviceModel", r.DeviceModel);
    return out;
}

json encode(const LoginWithPlayFabRequest& r) {
    // Both members are sent even when empty, unlike those written with putText.
    return {{"Username", r.Username}, {"Password", r.Password}};
}

json encode(const LoginWithEmailAddressRequest& r) {
    return {{"Email", r.Email}, {"Password", r.Password}};
}

json encode(const RegisterPlayFabUserRequest& r) {
    json out = json::object();
    putText(out, "Username", r.Username);
    putText(out, "Email", r.Email);
    putText(out, "Password", r.Password);
    putText(out, "DisplayName", r.DisplayName);
    // Tests whether the option is set, not its value, so an explicit false is sent.
    if (r.RequireBothUsernameAndEmail)
        out["RequireBothUsernameAndEmail"] = *r.RequireBothUsernameAndEmail;
    return out;
}

json encode(const SendAccountRecoveryEmailRequest& r) {
    json out = {{"Email", r.Email}};
    putText(out, "EmailTemplateId", r.EmailTemplateId);
    return out;
}

json encode(const GetAccountInfoRequest& r) {
    json out = json::object();
    putText(out, "PlayFabId", r.PlayFabId);
    putText(out, "Username", r.Username);
    putText(out, "Email", r.Email);
    putText(out, "TitleDisplayName", r.TitleDisplayName);
    return out;
}

json encode(const UpdateUserTitleDisplayNameRequest& r) {
    return {{"DisplayName", r.DisplayName}};
}

json encode(const GetUserDataRequest& r) {
    json out = json::object();
    putList(out, "Keys", r.Keys);
    putText(out, "PlayFabId", r.PlayFabId);
    if (r.IfChangedFromDataVersion)
        out["IfChangedFromDataVersion"] = *r.IfChangedFromDataVersion;
    return out;
}

json encode(const UpdateUserDataRequest& r) {
    json out = json::object();
    json data = json::object();
    // An entry without a value goes out as JSON null, which keeps it distinct from an empty
    // string, sent as "".
    for (const auto& [key, value] : r.Data)
        data[key] = value ? json(*value) : json(nullptr);
    out["Data"] = data;
    if (!r.KeysToRemove.empty())
        out["KeysToRemove"] = r.KeysToRemove;
    if (r.Permission)
        out["Permission"] = *r.Permission == UserDataPermission::Public ? "Public" : "Private";
    return out;
}

json encode(const GetPlayerStatisticsRequest& r) {
    json out = json::object();
    putList(out, "StatisticNames", r.StatisticNames);
    return out;
}

json encode(const UpdatePlayerStatisticsRequest& r) {
    // Created as an array so that a request without statistics sends [] rather than null.
    json list = json::array();
    for (const auto& s : r.Statistics) {
        json one = {{"StatisticName", s.StatisticName}, {"Value", s.Value}};
        if (s.Version)
            one["Version"] = *s.Version;
        list.push_back(one);
    }
    return {{"Statistics", list}};
}

json encode(const GetLeaderboardRequest& r) {
    json out = {{"StatisticName", r.StatisticName}, {"StartPosition", r.StartPosition}};
    if (r.MaxResultsCount)
        out["MaxResultsCount"] = *r.MaxResultsCount;
    return out;
}

json encode(const GetLeaderboardAroundPlayerRequest& r) {
    json out = {{"StatisticName", r.StatisticName}};
    putText(out, "PlayFabId", r.PlayFabId);
    if (r.MaxResultsCount)
        out["MaxResultsCount"] = *r.MaxResultsCount;
    return out;
}

json encode(const GetTitleDataRequest& r) {
    json out = json::object();
    putList(out, "Keys", r.Keys);
    return out;
}

json encode(const ExecuteCloudScriptRequest& r) {
    json out = json::object();
    out["FunctionName"] = r.FunctionName;
    // Sent as {} when there are no parameters, so the member is present in the request either way.
    json parameter = json::object();
    for (const auto& [name, value] : r.FunctionParameter)
        parameter[name] = value;
    out["FunctionParameter"] = parameter;
    return out;
}

// The chain stops at the first member that fails, so after a false `out` may be partly filled and
// is not a usable result.
bool decode(const json& d, LoginResult& out) {
    return text(d, "SessionTicket", out.SessionTicket) && text(d, "PlayFabId", out.PlayFabId) &&
           flag(d, "NewlyCreated", out.NewlyCreated) && text(d, "LastLoginTime", out.LastLoginTime) &&
           entityToken(d, out.EntityToken);
}

bool decode(const json& d, RegisterPlayFabUserResult& out) {
    return text(d, "PlayFabId", out.PlayFabId) && text(d, "SessionTicket", out.SessionTicket) &&
           text(d, "Username", out.Username) && entityToken(d, out.EntityToken);
}

// Nothing in the data is needed: that read() accepted the envelope is the whole answer.
bool decode(const json&, LinkCustomIDResult&) {
    return true;
}

bool decode(const json&, UnlinkCustomIDResult&) {
    return true;
}

bool decode(const json&, SendAccountRecoveryEmailResult&) {
    return true;
}

bool decode(const json& d, GetAccountInfoResult& out) {
    bool ok = true;
    const json* info = object(d, "AccountInfo", ok);
    // No AccountInfo leaves the result at its defaults and succeeds; one of the wrong type returns
    // false through `ok`.
    if (!info)
        return ok;
    auto& a = out.AccountInfo;
    ok = text(*info, "PlayFabId", a.PlayFabId) && text(*info, "Created", a.Created) &&
         text(*info, "Username", a.Username);
    // This and the sections below are optional. object() is called even after a failure, but it
    // can only clear `ok`, so one bad section fails the whole result.
    if (const json* t = object(*info, "TitleInfo", ok))
        ok = ok && text(*t, "DisplayName", a.TitleInfo.DisplayName) &&
             text(*t, "Origination", a.TitleInfo.Origination) && text(*t, "Created", a.TitleInfo.Created) &&
             text(*t, "FirstLogin", a.TitleInfo.FirstLogin) && text(*t, "LastLogin", a.TitleInfo.LastLogin) &&
             flag(*t, "isBanned", a.TitleInfo.isBanned);
    if (const json* p = object(*info, "PrivateInfo", ok))
        ok = ok && text(*p, "Email", a.PrivateInfo.Email);
    if (const json* c = object(*info, "CustomIdInfo", ok))
        ok = ok && text(*c, "CustomId", a.CustomIdInfo.CustomId);
    if (const json* g = object(*info, "AndroidDeviceInfo", ok))
        ok = ok && text(*g, "AndroidDeviceId", a.AndroidDeviceInfo.AndroidDeviceId);
    if (const json* i = object(*info, "IosDeviceInfo", ok))
        ok = ok && text(*i, "IosDeviceId", a.IosDeviceInfo.IosDeviceId);
    return ok;
}

bool decode(const json& d, UpdateUserTitleDisplayNameResult& out) {
    return text(d, "DisplayName", out.DisplayName);
}

bool decode(const json& d, GetUserDataResult& out) {
    if (!uint32(d, "DataVersion", out.DataVersion))
        return false;
    bool ok = true;
    const json* data = object(d, "Data", ok);
    if (!data)
        return ok;
    for (const auto& [key, record] : data->items()) {
        // A null record fails here, because the rule that null counts as absent applies to named
        // members and not to the entries of this map.
        if (!record.is_object())
            return false;
        UserDataRecord r;
        std::string permission;
        if (!text(record, "Value", r.Value) || !text(record, "LastUpdated", r.LastUpdated) ||
            !text(record, "Permission", permission))
            return false;
        // Anything but the exact text "Public", including an absent permission, is taken as
        // Private.
        r.Permission = permission == "Public" ? UserDataPermission::Public : UserDataPermission::Private;
        out.Data[key] = std::move(r);
    }
    return true;
}

bool decode(const json& d, UpdateUserDataResult& out) {
    return uint32(d, "DataVersion", out.DataVersion);
}

bool decode(const json& d, GetPlayerStatisticsResult& out) {
    return objects(d, "Statistics", out.Statistics, [](const json& s, StatisticValue& v) {
        return text(s, "StatisticName", v.StatisticName) && int32(s, "Value", v.Value) &&
               uint32(s, "Version", v.Version);
    });
}

bool decode(const json&, UpdatePlayerStatisticsResult&) {
    return true;
}

bool decode(const json& d, GetLeaderboardResult& out) {
    return entries(d, out.Leaderboard, out.Version);
}

bool decode(const json& d, GetLeaderboardAroundPlayerResult& out) {
    return entries(d, out.Leaderboard, out.Version);
}

bool decode(const json& d, GetTitleDataResult& out) {
    bool ok = true;
    const json* data = object(d, "Data", ok);
    if (!data)
        return ok;
    for (const auto& [key, value] : data->items()) {
        // A null value is not a string, so it fails the whole result rather than being skipped.
        if (!value.is_string())
            return false;
        out.Data[key] = value.get<std::string>();
    }
    return true;
}

bool decode(const json& d, ExecuteCloudScriptResult& out) {
    if (!text(d, "FunctionName", out.FunctionName))
        return false;
    if (auto it = d.find("FunctionResult"); it != d.end() && !it->is_null()) {
        if (!it->is_object())
            return false;
        // Strings are stored without quotes and other values as their JSON text: the number 5 and
        // the string "5" both become "5", and null becomes "null". The original type cannot be
        // told from the result.
        for (const auto& [key, value] : it->items())
            out.FunctionResult[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    // A script that failed still decodes successfully; the caller learns of it from out.Error, not
    // from the return value.
    if (auto it = d.find("Error"); it != d.end() && !it->is_null()) {
        if (!it->is_object())
            return false;
        ScriptExecutionError e;
        if (!text(*it, "Error", e.Error) || !text(*it, "Message", e.Message))
            return false;
        out.Error = e;
    }
    return true;
}

namespace {
// Builds an error in the same form as the service's, so callers handle local and remote failures
// alike.
PlayFabError localError(int httpCode, const char* httpStatus, const char* error, int errorCode,
                        std::string message) {
    PlayFabError e;
    e.HttpCode = httpCode;
    e.HttpStatus = httpStatus;
    e.Error = error;
    e.ErrorCode = errorCode;
    e.ErrorMessage = std::move(message);
    return e;
}
} // namespace

PlayFabError connectionError(const std::string& why) {
    return localError(408, "RequestTimeout", "ConnectionError", 2, "Failed to contact server: " + why);
}

PlayFabError parseError(const std::string& why) {
    // The HTTP side is reported as 200 OK because an answer did arrive; what failed is reading it.
    return localError(200, "OK", "JsonParseError", 3, "The service's answer could not be read: " + why);
}

Envelope read(const WebResponse& response) {
    Envelope out;
    // Other results go on to the body, so an HTTP error status still yields the service's own
    // error envelope.
    if (response.result == WebResult::ConnectionError || response.result == WebResult::DataProcessingError) {
        out.error = connectionError(response.error);
        return out;
    }
    // Measured on the raw text before a json value is built: 64 levels pass, 65 are refused.
    // Copying a json value and dump() recurse once per level, so the limit also bounds the stack
    // they use later.
    if (jsonNestingDepth(response.text, 65) > 64) {
        out.error = parseError("it is nested too deeply");
        return out;
    }
    // The false turns exceptions off; malformed text gives a discarded value, tested on the next
    // line. Valid JSON that is not an object, such as a list, is refused there too.
    json body = json::parse(response.text, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        out.error = connectionError("the answer (HTTP " + std::to_string(response.responseCode) +
                                    ") is not a PlayFab envelope");
        return out;
    }
    // The envelope's own code wins over the HTTP status, which stands in when the member is absent
    // or unreadable. HTTP 200 with "code": 400 is therefore an error.
    std::int32_t code = std::int32_t(response.responseCode);
    if (!int32(body, "code", code))
        code = std::int32_t(response.responseCode);
    const json* data = member(body, "data");
    if (code == 200 && data && data->is_object()) {
        out.ok = true;
        // Copied because `data` points into `body`, which is gone once this returns.
        out.data = *data;
        return out;
    }
    auto& e = out.error;
    e.HttpCode = code;
    text(body, "status", e.HttpStatus);
    // The defaults are set before the reads, whose results are ignored: a missing or mistyped
    // member leaves the default in place instead of hiding the error.
    e.Error = "UnknownError";
    text(body, "error", e.Error);
    std::int32_t errorCode = 1;
    if (!int32(body, "errorCode", errorCode))
        errorCode = 1;
    e.ErrorCode = errorCode;
    text(body, "errorMessage", e.ErrorMessage);
    // Code 200 gets here when `data` is missing or not an object. The assignment replaces the
    // whole error, so it has to come before the details and the retry time are added.
    if (code == 200 && e.ErrorMessage.empty())
        e = parseError("it has no data");
    // Entries that are not lists and messages that are not strings are skipped, so a key appears
    // only once it has a message.
    if (const json* details = member(body, "errorDetails"); details && details->is_object())
        for (const auto& [key, list] : details->items())
            if (list.is_array())
                for (const auto& message : list)
                    if (message.is_string())
                        e.ErrorDetails[key].push_back(message.get<std::string>());
    std::int32_t wait = 0;
    // A positive wait in the body wins; absent, zero or negative falls back to the header. There
    // atoi reads "120" as 120 and gives 0 for the date form of Retry-After, and max() turns a
    // negative number into 0.
    if (int32(body, "retryAfterSeconds", wait) && wait > 0)
        e.RetryAfterSeconds = wait;
    else if (auto header = response.header("retry-after"); !header.empty())
        e.RetryAfterSeconds = std::max(0, std::atoi(header.c_str()));
    return out;
}

} // namespace zb::playfab::wire
