/*
 * Turns a registration, a user-name login or a device login into one signed-in account and reports
 * the outcome through process-wide signals. Each login stores playfabID and then runs
 * CheckDisplayName, which reads the account, names it if it has no name and, for a new one, saves
 * the starting data before the sign-in is announced. The steps are chained through request
 * callbacks, so a login answer alone does not mean that the player is in. Later steps use static
 * state and choose between the live instance and detached() when they run.
 */
#include "online/fab_manager.h"

#include "game/game_manager.h"
#include "platform/core/credentials.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/net/device_identity.h"
#include "platform/net/playfab_client.h"

using zb::playfab::PlayFabClient;
using zb::playfab::PlayFabError;

// Built on first use and kept for the rest of the process. It does not go through awake(), so it
// does not become Instance.
FabManager& FabManager::detached() {
    static FabManager operations;
    return operations;
}

void FabManager::awake() {
    claimInstance();
    GameManager::SetCoinUpdates(this);
}

void FabManager::onDestroy() {
    // Hands the coin updates on only if this object still holds them; a manager that registered
    // later keeps its place. Instance can still be this object here, because releaseInstance()
    // runs last, hence the second test. Without the hand-over the game record would keep a pointer
    // to a destroyed component.
    if (GameManager::GetCoinUpdates() == this)
        GameManager::SetCoinUpdates(Instance && Instance != this ? static_cast<CoinUpdates*>(Instance)
                                                                 : &detached());
    releaseInstance();
}

void FabManager::CreateAccount(const std::string& username, const std::string& emailAddress,
                               const std::string& password) {
    zb::log::info("Creating account for " + username + ", " + emailAddress);
    zb::playfab::RegisterPlayFabUserRequest request;
    request.Email = emailAddress;
    request.Password = password;
    request.Username = username;
    PlayFabClient::shared().RegisterPlayFabUser(
        request,
        [this, username, emailAddress, password](const zb::playfab::RegisterPlayFabUserResult& result) {
            zb::log::info("Successful Account Creation: " + username + ", " + emailAddress);
            // Passing true marks the account as new, which is what makes CheckDisplayName save the
            // starting data after naming it.
            SignIn(username, password, true);
            playfabID = result.PlayFabId;
        },
        [username, emailAddress](const PlayFabError& e) {
            zb::log::error("Unsuccessful Account Creation: " + username + ", " + emailAddress + " \n " +
                           e.ErrorMessage);
            OnCreateAccountFailed.invoke(e.ErrorMessage);
        });
}

// Listeners hear OnSignInSuccess only after CheckDisplayName has finished. A refused login raises
// OnSignInFailed from here.
void FabManager::SignIn(const std::string& username, const std::string& password, bool isnewly) {
    zb::playfab::LoginWithPlayFabRequest request;
    request.Username = username;
    request.Password = password;
    PlayFabClient::shared().LoginWithPlayFab(
        request,
        [username, password, isnewly](const zb::playfab::LoginResult& result) {
            zb::log::info("Successful Account Login: " + username);
            // The user name is a plain preference; the password goes only to the protected storage.
            zb::Prefs::shared().setString("username", username);
            // A failed store does not stop the sign-in. It only means that the next automatic
            // sign-in finds no password under this key and has to go another way.
            if (!zb::CredentialStore::shared().store("password", password))
                zb::log::info("The password is not kept: no protected storage");
            // Has to be set before the next call, which puts it into the account request.
            playfabID = result.PlayFabId;
            CheckDisplayName(username, isnewly, [] { OnSignInSuccess.invoke(); });
        },
        [username](const PlayFabError& e) {
            zb::log::error("Unsuccessful Account Login: " + username + " \n " + e.ErrorMessage);
            OnSignInFailed.invoke(e.ErrorMessage);
        });
}

bool FabManager::CheckForSupportedMobilePlatform() {
    // A value set by a test wins over the real platform, in both directions.
    if (mobilePlatformForTests)
        return *mobilePlatformForTests;
    auto platform = zb::currentPlatform();
    return platform == zb::RuntimePlatform::Android || platform == zb::RuntimePlatform::IPhonePlayer;
}

// The result says which identifier to use: true for android_id, false for custom_id. The outputs
// are cleared first, so nothing the caller had in them survives, and ios_id stays empty on both
// paths.
bool FabManager::GetDeviceId(std::string& android_id, std::string& ios_id, std::string& custom_id) {
    android_id.clear();
    ios_id.clear();
    custom_id.clear();
    if (CheckForSupportedMobilePlatform()) {
        // On a phone the identifier is the secure setting "android_id" (on iOS too, which takes this path).
        android_id = androidIdForTests;
        return true;
    }
    custom_id = zb::deviceUniqueIdentifier(zb::paths::dataDir() + "/device-id");
    return false;
}

void FabManager::DeviceLoginSucceeded(const std::string& playFabId, bool newlyCreated, const char* logText) {
    zb::log::info(logText);
    playfabID = playFabId;
    auto& prefs = zb::Prefs::shared();
    // Written once and then left alone. BeKing::InitSession tests only whether the key exists, so
    // its presence is what makes the next start try the device sign-in.
    if (!prefs.hasKey("deviceId"))
        prefs.setString("deviceId", "007");
    // Fetched before it is known whether the account needs a name; CheckDisplayName uses it only
    // when the display name is empty.
    std::string nickname = (Instance ? *Instance : detached()).GetNickName();
    CheckDisplayName(nickname, newlyCreated, [] { OnSignInSuccess.invoke(); });
}

void FabManager::SignInWithDevice() {
    std::string android_id, ios_id, custom_id;
    if (!GetDeviceId(android_id, ios_id, custom_id)) {
        // The identifier signs the account in, so the log shows only enough of it to tell two apart.
        zb::log::info("Using custom device ID: " + custom_id.substr(0, 6) + "...");
        zb::playfab::LoginWithCustomIDRequest request;
        request.CustomId = custom_id;
        // Lets the first login with an unknown identifier create the account. The answer's
        // NewlyCreated then decides whether starting data is saved.
        request.CreateAccount = true;
        PlayFabClient::shared().LoginWithCustomID(
            request,
            [](const zb::playfab::LoginResult& r) {
                // An identity earlier versions derived from the machine id is replaced by a secret now.
                zb::rotateDerivedIdentity(PlayFabClient::shared(), zb::paths::dataDir() + "/device-id",
                                          [](bool ok) {
                                              if (!ok)
                                                  zb::log::error("The device identity could not be renewed");
                                          });
                DeviceLoginSucceeded(r.PlayFabId, r.NewlyCreated, "Successful Login with custom device ID");
            },
            [](const PlayFabError& e) {
                zb::log::error("<color=red>Unsuccessful Login with custom device ID</color>");
                OnSignInFailed.invoke(e.ErrorMessage);
            });
        return;
    }
    if (android_id.empty())
        return; // nothing to sign in with: no request, no notification
    zb::log::info("Using Android Device ID: " + android_id);
    zb::playfab::LoginWithAndroidDeviceIDRequest request;
    request.AndroidDeviceId = android_id;
    request.CreateAccount = true;
    PlayFabClient::shared().LoginWithAndroidDeviceID(
        request,
        [](const zb::playfab::LoginResult& r) {
            DeviceLoginSucceeded(r.PlayFabId, r.NewlyCreated, "Successful Login with Android Device ID");
        },
        [](const PlayFabError& e) {
            zb::log::error("<color=red>Unsuccessful Login with Android Device ID</color>");
            OnSignInFailed.invoke(e.ErrorMessage);
        });
}

// The first call makes up a name such as "0x480215" and stores it; later calls return the stored
// one, so the player keeps the same name between sign-ins.
std::string FabManager::GetNickName() {
    auto& prefs = zb::Prefs::shared();
    if (prefs.hasKey("PlayerName"))
        return prefs.getString("PlayerName");
    std::string name = "0x";
    for (int i = 0; i < 6; ++i)
        name += char('0' + zb::random::range(0, 9)); // 0 to 8: 9 never occurs
    prefs.setString("PlayerName", name);
    prefs.save();
    return name;
}

// Runs up to three requests in turn: account info, rename, starting data. The completion is called
// once, at the point where no further step is needed, and is not called when a step is refused.
// The name and completion are captured by value because the answers come after this function has
// returned.
void FabManager::CheckDisplayName(const std::string& name, bool isNew, std::function<void()> completion) {
    zb::playfab::GetAccountInfoRequest request;
    request.PlayFabId = playfabID;
    PlayFabClient::shared().GetAccountInfo(
        request,
        [name, isNew, completion](const zb::playfab::GetAccountInfoResult& result) {
            userAccountInfo = result.AccountInfo;
            // An account that already has a display name is finished here, whatever isNew says; no
            // rename and no starting data follow.
            if (!userAccountInfo->TitleInfo.DisplayName.empty()) {
                completion();
                return;
            }
            zb::playfab::UpdateUserTitleDisplayNameRequest rename;
            rename.DisplayName = name;
            PlayFabClient::shared().UpdateUserTitleDisplayName(
                rename,
                [name, isNew, completion](const zb::playfab::UpdateUserTitleDisplayNameResult&) {
                    // Brings the kept copy in line with the accepted rename without reading the
                    // account again. The test guards against the copy having been cleared in the
                    // meantime.
                    if (userAccountInfo)
                        userAccountInfo->TitleInfo.DisplayName = name;
                    zb::log::info("Display name set to username New Acc is  " + name);
                    // An existing account that merely lacked a name stops here. Going on would add
                    // the starting coins and cash to its balance and replace its cue list.
                    if (!isNew) {
                        completion();
                        return;
                    }
                    // Sent together; only the starting data's answer ends the sign-in.
                    FabManager& self = Instance ? *Instance : detached();
                    // The object is chosen when the answer arrives and not captured earlier,
                    // because the scene that began the sign-in may be gone by then.
                    self.SetStatistic("Highscore", 100);
                    self.GrantInitAccData(completion, [](const std::string& message) {
                        OnSignInFailed.invoke("Your account's starting data could not be saved | " + message);
                    });
                },
                [](const PlayFabError& e) {
                    std::string text = "Display name could not be set to username | " + e.ErrorMessage;
                    zb::log::error(text);
                    OnSignInFailed.invoke(text); // the screens stop waiting and offer a way back
                });
        },
        [](const PlayFabError& e) {
            std::string text = "Could not retrieve AccountInfo | " + e.ErrorMessage;
            zb::log::error(text);
            OnSignInFailed.invoke(text);
        });
}

// The player's own rename. It answers through the two rename signals and leaves the sign-in
// signals alone, so a refused name does not look like a failed sign-in.
void FabManager::SetDisplayName(const std::string& displayName) {
    zb::playfab::UpdateUserTitleDisplayNameRequest request;
    request.DisplayName = displayName;
    PlayFabClient::shared().UpdateUserTitleDisplayName(
        request,
        [](const zb::playfab::UpdateUserTitleDisplayNameResult&) {
            OnUserRenameSuccess.invoke();
            zb::log::info("Display name set to username");
        },
        [](const PlayFabError& e) {
            std::string text = "Display name could not be set to username | " + e.ErrorMessage;
            OnUserRenameFailed.invoke(text);
            zb::log::error(text);
        });
}

// Only the log hears the answer: nothing is stored and no signal is raised.
void FabManager::GetTitleInfo() {
    PlayFabClient::shared().GetTitleData(
        {},
        [](const zb::playfab::GetTitleDataResult& result) {
            if (result.Data.count("PlayFab")) {
                auto it = result.Data.find("version");
                zb::log::info("version: " + (it == result.Data.end() ? std::string() : it->second));
            } else {
                zb::log::info("No PlayFab");
            }
        },
        [](const PlayFabError& e) {
            zb::log::error("Got error getting titleData:");
            zb::log::error(e.GenerateErrorReport());
        });
}
