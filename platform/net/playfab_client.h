#pragma once
// The PlayFab Client API over web requests: POST {base}/Client/{Call} with a JSON body, the session ticket
// in X-Authorization after a sign-in, and the service's envelope turned into a result or a PlayFabError.
// Every callback runs on the main loop, inside the WebClient's poll().
#include "platform/net/playfab_types.h"
#include "platform/net/web_request.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace zb::playfab {

struct WireData; // a decoded `data` object (defined where the JSON library is used)

class PlayFabClient {
public:
    struct Settings {
        std::string titleId;
        // Where calls go: empty for the hosted service, https://{titleId}.playfabapi.com; otherwise an
        // address such as http://127.0.0.1:PORT for the local server.
        std::string baseAddress;
        double timeoutSeconds = 10;
    };
    template <class Result> using OnSuccess = std::function<void(const Result&)>;
    using OnError = std::function<void(const PlayFabError&)>;

    explicit PlayFabClient(WebClient& web);
    PlayFabClient(WebClient& web, Settings settings);
    ~PlayFabClient(); // pending calls are dropped without calling back
    PlayFabClient(const PlayFabClient&) = delete;
    PlayFabClient& operator=(const PlayFabClient&) = delete;

    // The process-wide client, on WebClient::shared(); tests may put their own in its place.
    static PlayFabClient& shared();
    static void setShared(PlayFabClient* client); // nullptr restores the default one

    void configure(Settings settings);
    const Settings& settings() const { return settings_; }
    std::string callUrl(std::string_view call) const;

    // The session of the last successful sign-in or registration.
    bool IsClientLoggedIn() const { return !sessionTicket_.empty(); }
    const std::string& sessionTicket() const { return sessionTicket_; }
    const std::string& signedInPlayFabId() const { return playFabId_; }
    void ForgetAllCredentials();
    std::size_t pendingCalls() const { return inFlight_.size(); }

    void LoginWithCustomID(const LoginWithCustomIDRequest& request, OnSuccess<LoginResult> onSuccess,
                           OnError onError);
    void LoginWithAndroidDeviceID(const LoginWithAndroidDeviceIDRequest& request,
                                  OnSuccess<LoginResult> onSuccess, OnError onError);
    void LoginWithIOSDeviceID(const LoginWithIOSDeviceIDRequest& request, OnSuccess<LoginResult> onSuccess,
                              OnError onError);
    void LoginWithPlayFab(const LoginWithPlayFabRequest& request, OnSuccess<LoginResult> onSuccess,
                          OnError onError);
    void LoginWithEmailAddress(const LoginWithEmailAddressRequest& request, OnSuccess<LoginResult> onSuccess,
                               OnError onError);
    void RegisterPlayFabUser(const RegisterPlayFabUserRequest& request,
                             OnSuccess<RegisterPlayFabUserResult> onSuccess, OnError onError);
    void SendAccountRecoveryEmail(const SendAccountRecoveryEmailRequest& request,
                                  OnSuccess<SendAccountRecoveryEmailResult> onSuccess, OnError onError);
    void GetAccountInfo(const GetAccountInfoRequest& request, OnSuccess<GetAccountInfoResult> onSuccess,
                        OnError onError);
    void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                    OnSuccess<UpdateUserTitleDisplayNameResult> onSuccess, OnError onError);
    void GetUserData(const GetUserDataRequest& request, OnSuccess<GetUserDataResult> onSuccess,
                     OnError onError);
    void UpdateUserData(const UpdateUserDataRequest& request, OnSuccess<UpdateUserDataResult> onSuccess,
                        OnError onError);
    void GetPlayerStatistics(const GetPlayerStatisticsRequest& request,
                             OnSuccess<GetPlayerStatisticsResult> onSuccess, OnError onError);
    void UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& request,
                                OnSuccess<UpdatePlayerStatisticsResult> onSuccess, OnError onError);
    void GetLeaderboard(const GetLeaderboardRequest& request, OnSuccess<GetLeaderboardResult> onSuccess,
                        OnError onError);
    void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                    OnSuccess<GetLeaderboardAroundPlayerResult> onSuccess, OnError onError);
    void GetTitleData(const GetTitleDataRequest& request, OnSuccess<GetTitleDataResult> onSuccess,
                      OnError onError);
    void ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                            OnSuccess<ExecuteCloudScriptResult> onSuccess, OnError onError);

    void LinkCustomID(const LinkCustomIDRequest& request, OnSuccess<LinkCustomIDResult> onSuccess,
                      OnError onError);
    void UnlinkCustomID(const UnlinkCustomIDRequest& request, OnSuccess<UnlinkCustomIDResult> onSuccess,
                        OnError onError);

    // Ends the session: the local server revokes the ticket (the hosted service has no such call, so
    // there the ticket is only forgotten). `onDone` runs once the ticket is gone either way.
    void SignOut(std::function<void()> onDone = nullptr);

    // A throttled call (429) is sent again after the wait the service asks for, or after 1, 2, 4 s
    // when it names none, at most this many times; a wait longer than kMaxRetryWaitSeconds is not
    // waited out but reported.
    static constexpr int kMaxRetries = 3;
    static constexpr int kMaxRetryWaitSeconds = 30;
    // A call the server took and closed without a byte of answer is sent once more after this wait.
    static constexpr double kUnansweredRetrySeconds = 0.5;

private:
    using DataHandler = std::function<void(const WireData&)>;
    // Sends one call; `onData` gets the `data` of a success (and reports decoding faults itself).
    void send(const char* call, std::string body, bool anonymous, DataHandler onData, OnError onError);
    void attempt(std::string url, std::string body, bool anonymous, int retries, double delaySeconds,
                 DataHandler onData, OnError onError);
    template <class Result>
    void call(const char* name, std::string body, bool anonymous, OnSuccess<Result> onSuccess,
              OnError onError);
    template <class Request>
    void login(const char* name, const Request& request, OnSuccess<LoginResult> onSuccess, OnError onError);

    WebClient& web_;
    Settings settings_;
    std::string sessionTicket_;
    std::string playFabId_;
    std::set<WebRequestId> inFlight_;
};

} // namespace zb::playfab
