/*
 * Turns typed requests into JSON POSTs and hands the decoded answers to the caller's callbacks. A
 * public call encodes its request and goes through call(), send() and attempt(); the response
 * comes back through the lambda in attempt(), which resends the call, reports an error or passes
 * the data on to be decoded. Sign-ins and registration store the session ticket and player id on
 * the way back, and later signed calls read that ticket as they are sent. Request ids stay in
 * inFlight_ until their response arrives, so the destructor can cancel the rest.
 */
#include "platform/net/playfab_client.h"

#include "platform/net/detail/playfab_wire.h"

namespace zb::playfab {
namespace {
// Not owned: whoever sets it keeps the client alive, and the destructor of that client clears it.
// Null means shared() gives its own static client.
PlayFabClient* sharedOverride = nullptr;
constexpr const char* kSdkHeader = "ZembroSDK-0.1.0";
} // namespace

// Members come out in the map's key order. With ErrorMessage "Bad input" and ErrorDetails
// {"Password": ["too short", "no digit"]}, the report is "Bad input", a line break, then
// "Password: too short, no digit". There is no trailing line break, and without details the report
// is the message alone.
std::string PlayFabError::GenerateErrorReport() const {
    std::string report = ErrorMessage;
    for (const auto& [member, messages] : ErrorDetails) {
        report += "\n" + member + ": ";
        for (std::size_t i = 0; i < messages.size(); ++i)
            report += (i ? ", " : "") + messages[i];
    }
    return report;
}

PlayFabClient::PlayFabClient(WebClient& web) : web_(web) {}

PlayFabClient::PlayFabClient(WebClient& web, Settings settings) : web_(web), settings_(std::move(settings)) {}

// Response handlers capture `this`, so every request still in flight has to be cancelled before
// the members go away.
PlayFabClient::~PlayFabClient() {
    for (auto id : inFlight_)
        web_.cancel(id);
    // Without this, shared() would go on returning a destroyed client. Another client's override
    // is left alone.
    if (sharedOverride == this)
        sharedOverride = nullptr;
}

// The static client is built on the first call, even when an override is set, and has default
// settings until configure() is called on it.
PlayFabClient& PlayFabClient::shared() {
    static PlayFabClient client(WebClient::shared());
    return sharedOverride ? *sharedOverride : client;
}

void PlayFabClient::setShared(PlayFabClient* client) {
    sharedOverride = client;
}

// A call already sent keeps the URL and body it was built with, even when it is retried; only the
// timeout is read afresh at each attempt.
void PlayFabClient::configure(Settings settings) {
    settings_ = std::move(settings);
}

std::string PlayFabClient::callUrl(std::string_view call) const {
    std::string base = settings_.baseAddress;
    if (base.empty())
        base = "https://" + settings_.titleId + ".playfabapi.com";
    // Trailing slashes are dropped because the path added below brings its own.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/Client/" + std::string(call);
}

// Works on local state only. Pending calls go on, so a login still in flight sets a new session
// when it succeeds.
void PlayFabClient::ForgetAllCredentials() {
    sessionTicket_.clear();
    playFabId_.clear();
}

void PlayFabClient::send(const char* call, std::string body, bool anonymous, DataHandler onData,
                         OnError onError) {
    attempt(callUrl(call), std::move(body), anonymous, 0, 0, std::move(onData), std::move(onError));
}

// Sends the call once and, from the response handler, calls itself again for a retry. `retries`
// counts the resends so far, whatever their cause, and `delaySeconds` holds the request back
// before it starts.
void PlayFabClient::attempt(std::string url, std::string body, bool anonymous, int retries,
                            double delaySeconds, DataHandler onData, OnError onError) {
    auto request = WebRequest::post(url, body);
    request.timeoutSeconds = settings_.timeoutSeconds;
    request.startDelaySeconds = delaySeconds;
    request.header("Accept", "application/json").header("X-PlayFabSDK", kSdkHeader);
    // The ticket is read at each attempt, not when the call was first made, so a retry carries the
    // session current at that moment. With no ticket, the request goes out without the header.
    if (!anonymous && !sessionTicket_.empty())
        request.header("X-Authorization", sessionTicket_);
    // The handler needs the id that send() returns only after the handler has been built, so both
    // share this cell, which is filled in before poll() can run the handler.
    auto id = std::make_shared<WebRequestId>(0);
    *id = web_.send(std::move(request), [this, id, url, body, anonymous, retries, onData = std::move(onData),
                                         onError = std::move(onError)](const WebResponse& response) {
        // Comes before the rest so that pendingCalls() no longer counts this request when the
        // caller's callback runs. A retry enters the set under its own id, so a call waiting out
        // its delay can still be cancelled.
        inFlight_.erase(*id);
        // A connection the server closed without answering carried no call it ran (a server answers every
        // call it takes up): it is sent once more, a moment later, on a fresh connection.
        if (response.unanswered && retries == 0) {
            // This uses up one of the kMaxRetries: if the resent call is then throttled with no
            // wait named, its first wait is 2 s, not 1 s.
            attempt(url, body, anonymous, retries + 1, kUnansweredRetrySeconds, onData, onError);
            return;
        }
        auto envelope = wire::read(response);
        if (!envelope.ok) {
            // A throttled call did nothing, so sending it again is safe; never sooner than asked.
            const auto& e = envelope.error;
            // A requested wait of 30 s is still waited out, while 31 s goes straight to onError,
            // as does a 429 once `retries` has reached 3.
            if (e.HttpCode == 429 && retries < kMaxRetries && e.RetryAfterSeconds <= kMaxRetryWaitSeconds) {
                // The shift gives 1, 2 and 4 s for `retries` 0, 1 and 2.
                double wait = e.RetryAfterSeconds > 0 ? e.RetryAfterSeconds : double(1 << retries);
                attempt(url, body, anonymous, retries + 1, wait, onData, onError);
                return;
            }
            if (onError)
                onError(e);
            return;
        }
        // Called without a null check: call() always supplies a handler.
        onData(WireData{envelope.data});
    });
    inFlight_.insert(*id);
}

// Local credentials are cleared before the request goes out, so IsClientLoggedIn() is false as
// soon as this returns. The ticket is copied first because the request still has to carry it.
void PlayFabClient::SignOut(std::function<void()> onDone) {
    std::string ticket = sessionTicket_;
    ForgetAllCredentials();
    // With nothing to revoke, or no local server to ask, `onDone` runs right here, before
    // SignOut() returns, rather than from poll().
    if (ticket.empty() || settings_.baseAddress.empty()) {
        if (onDone)
            onDone();
        return;
    }
    std::string base = settings_.baseAddress;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    // Built by hand rather than with callUrl() and attempt(): the path is outside /Client/, the
    // ticket is no longer in sessionTicket_, and there are no retries. The handler ignores the
    // response, so `onDone` runs after a failure too.
    auto request = WebRequest::post(base + "/Local/SignOut", "{}");
    request.timeoutSeconds = settings_.timeoutSeconds;
    request.header("Accept", "application/json").header("X-Authorization", ticket);
    auto id = std::make_shared<WebRequestId>(0);
    *id = web_.send(std::move(request), [this, id, onDone = std::move(onDone)](const WebResponse&) {
        inFlight_.erase(*id);
        if (onDone)
            onDone();
    });
    inFlight_.insert(*id);
}

template <class Result>
void PlayFabClient::call(const char* name, std::string body, bool anonymous, OnSuccess<Result> onSuccess,
                         OnError onError) {
    // `onError` is copied, not moved, because it is needed twice: here for data that does not
    // decode, and in attempt() for failed calls. `name` is kept as a bare pointer until the
    // response arrives, so it must be a string literal or live as long.
    send(
        name, std::move(body), anonymous,
        [name, onSuccess = std::move(onSuccess), onError](const WireData& data) {
            Result result;
            if (!wire::decode(data.json, result)) {
                if (onError)
                    onError(wire::parseError(std::string("a member of the ") + name +
                                             " result has the wrong type"));
                return;
            }
            if (onSuccess)
                onSuccess(result);
        },
        onError);
}

namespace {
// For calls made without a session: the title id in the body tells the service which title is
// meant.
std::string anonymousBody(nlohmann::json body, const std::string& titleId) {
    body["TitleId"] = titleId;
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default strict one
    // would throw on such player text.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
std::string bodyOf(const nlohmann::json& body) {
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
} // namespace

template <class Request>
void PlayFabClient::login(const char* name, const Request& request, OnSuccess<LoginResult> onSuccess,
                          OnError onError) {
    call<LoginResult>(
        name, anonymousBody(wire::encode(request), settings_.titleId), true,
        [this, onSuccess = std::move(onSuccess)](const LoginResult& result) {
            // The session is stored before the caller's callback runs, so that callback can make
            // signed calls at once. A failed login never gets here and leaves the earlier session
            // as it was.
            sessionTicket_ = result.SessionTicket;
            playFabId_ = result.PlayFabId;
            if (onSuccess)
                onSuccess(result);
        },
        std::move(onError));
}

void PlayFabClient::LoginWithCustomID(const LoginWithCustomIDRequest& r, OnSuccess<LoginResult> ok,
                                      OnError err) {
    login("LoginWithCustomID", r, std::move(ok), std::move(err));
}

void PlayFabClient::LoginWithAndroidDeviceID(const LoginWithAndroidDeviceIDRequest& r,
                                             OnSuccess<LoginResult> ok, OnError err) {
    login("LoginWithAndroidDeviceID", r, std::move(ok), std::move(err));
}

void PlayFabClient::LoginWithIOSDeviceID(const LoginWithIOSDeviceIDRequest& r, OnSuccess<LoginResult> ok,
                                         OnError err) {
    login("LoginWithIOSDeviceID", r, std::move(ok), std::move(err));
}

void PlayFabClient::LoginWithPlayFab(const LoginWithPlayFabRequest& r, OnSuccess<LoginResult> ok,
                                     OnError err) {
    login("LoginWithPlayFab", r, std::move(ok), std::move(err));
}

void PlayFabClient::LoginWithEmailAddress(const LoginWithEmailAddressRequest& r, OnSuccess<LoginResult> ok,
                                          OnError err) {
    login("LoginWithEmailAddress", r, std::move(ok), std::move(err));
}

void PlayFabClient::RegisterPlayFabUser(const RegisterPlayFabUserRequest& r,
                                        OnSuccess<RegisterPlayFabUserResult> ok, OnError err) {
    // Does the same as login(), which is tied to LoginResult and so cannot take this result type.
    call<RegisterPlayFabUserResult>(
        "RegisterPlayFabUser", anonymousBody(wire::encode(r), settings_.titleId), true,
        [this, ok = std::move(ok)](const RegisterPlayFabUserResult& result) {
            sessionTicket_ = result.SessionTicket;
            playFabId_ = result.PlayFabId;
            if (ok)
                ok(result);
        },
        std::move(err));
}

void PlayFabClient::SendAccountRecoveryEmail(const SendAccountRecoveryEmailRequest& r,
                                             OnSuccess<SendAccountRecoveryEmailResult> ok, OnError err) {
    // Anonymous, since a player who lost the password has no session; it leaves the stored one
    // untouched.
    call<SendAccountRecoveryEmailResult>("SendAccountRecoveryEmail",
                                         anonymousBody(wire::encode(r), settings_.titleId), true,
                                         std::move(ok), std::move(err));
}

void PlayFabClient::GetAccountInfo(const GetAccountInfoRequest& r, OnSuccess<GetAccountInfoResult> ok,
                                   OnError err) {
    // This and the calls below are signed: they pass false for `anonymous` and send no TitleId of
    // their own.
    call<GetAccountInfoResult>("GetAccountInfo", bodyOf(wire::encode(r)), false, std::move(ok),
                               std::move(err));
}

void PlayFabClient::UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& r,
                                               OnSuccess<UpdateUserTitleDisplayNameResult> ok, OnError err) {
    call<UpdateUserTitleDisplayNameResult>("UpdateUserTitleDisplayName", bodyOf(wire::encode(r)), false,
                                           std::move(ok), std::move(err));
}

void PlayFabClient::GetUserData(const GetUserDataRequest& r, OnSuccess<GetUserDataResult> ok, OnError err) {
    call<GetUserDataResult>("GetUserData", bodyOf(wire::encode(r)), false, std::move(ok), std::move(err));
}

void PlayFabClient::UpdateUserData(const UpdateUserDataRequest& r, OnSuccess<UpdateUserDataResult> ok,
                                   OnError err) {
    call<UpdateUserDataResult>("UpdateUserData", bodyOf(wire::encode(r)), false, std::move(ok),
                               std::move(err));
}

void PlayFabClient::GetPlayerStatistics(const GetPlayerStatisticsRequest& r,
                                        OnSuccess<GetPlayerStatisticsResult> ok, OnError err) {
    call<GetPlayerStatisticsResult>("GetPlayerStatistics", bodyOf(wire::encode(r)), false, std::move(ok),
                                    std::move(err));
}

void PlayFabClient::UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& r,
                                           OnSuccess<UpdatePlayerStatisticsResult> ok, OnError err) {
    call<UpdatePlayerStatisticsResult>("UpdatePlayerStatistics", bodyOf(wire::encode(r)), false,
                                       std::move(ok), std::move(err));
}

void PlayFabClient::GetLeaderboard(const GetLeaderboardRequest& r, OnSuccess<GetLeaderboardResult> ok,
                                   OnError err) {
    call<GetLeaderboardResult>("GetLeaderboard", bodyOf(wire::encode(r)), false, std::move(ok),
                               std::move(err));
}

void PlayFabClient::GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& r,
                                               OnSuccess<GetLeaderboardAroundPlayerResult> ok, OnError err) {
    call<GetLeaderboardAroundPlayerResult>("GetLeaderboardAroundPlayer", bodyOf(wire::encode(r)), false,
                                           std::move(ok), std::move(err));
}

void PlayFabClient::GetTitleData(const GetTitleDataRequest& r, OnSuccess<GetTitleDataResult> ok,
                                 OnError err) {
    call<GetTitleDataResult>("GetTitleData", bodyOf(wire::encode(r)), false, std::move(ok), std::move(err));
}

void PlayFabClient::ExecuteCloudScript(const ExecuteCloudScriptRequest& r,
                                       OnSuccess<ExecuteCloudScriptResult> ok, OnError err) {
    // A script that fails still arrives through `ok`, with the result's Error set, so callers have
    // to check that member; `err` is for failures of the call itself.
    call<ExecuteCloudScriptResult>("ExecuteCloudScript", bodyOf(wire::encode(r)), false, std::move(ok),
                                   std::move(err));
}

void PlayFabClient::LinkCustomID(const LinkCustomIDRequest& r, OnSuccess<LinkCustomIDResult> ok,
                                 OnError err) {
    // Linking or unlinking an id does not change the stored ticket or player id.
    call<LinkCustomIDResult>("LinkCustomID", bodyOf(wire::encode(r)), false, std::move(ok), std::move(err));
}

void PlayFabClient::UnlinkCustomID(const UnlinkCustomIDRequest& r, OnSuccess<UnlinkCustomIDResult> ok,
                                   OnError err) {
    call<UnlinkCustomIDResult>("UnlinkCustomID", bodyOf(wire::encode(r)), false, std::move(ok),
                               std::move(err));
}

} // namespace zb::playfab
