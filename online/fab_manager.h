#pragma once
// The account component: sign-in by user name, by device identity or after creating an account, the
// display name, and (in fab_manager_data.cpp and fab_manager_statistics.cpp) the player-data, statistic
// and leaderboard operations. Each instance registers itself as the process-wide instance (a later one
// replaces an earlier); the signed-in account and the notifications are process-wide.
//
// Balance writes put the game record back when the back-end refuses them and say so through
// OnCoinUpdateFailed, OnCashUpdateFailed and OnCueUpdateFailed, so the caller can tell the player.
#include "game/coin_updates.h"
#include "game/gamstate.h"
#include "online/profile_data.h"
#include "platform/core/component.h"
#include "platform/core/instance.h"
#include "platform/core/signal.h"
#include "platform/net/playfab_types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class FabManager : public zb::Component, public zb::LatestInstanceReplaces<FabManager>, public CoinUpdates {
public:
    FabManager() = default;
    FabManager(const FabManager&) = delete;

    // The signed-in account (process-wide, replaced by the next sign-in).
    static inline std::string playfabID;
    static inline std::optional<zb::playfab::UserAccountInfo> userAccountInfo;

    static inline zb::Signal<> OnSignInSuccess;
    static inline zb::Signal<const std::string&> OnSignInFailed;
    static inline zb::Signal<const std::string&> OnCreateAccountFailed;
    static inline zb::Signal<> OnUserRenameSuccess;
    static inline zb::Signal<const std::string&> OnUserRenameFailed;
    static inline zb::Signal<gamstate> OnCoinUpdated;
    static inline zb::Signal<gamstate> OnCashUpdated;
    static inline zb::Signal<> OnCueUpdated;
    static inline zb::Signal<const ProfileData&> OnUserDataRetrieved;
    static inline zb::Signal<const std::string&, std::int32_t> OnStatisticRetrieved;
    static inline zb::Signal<const std::string&, const std::vector<zb::playfab::PlayerLeaderboardEntry>&>
        OnLeaderboardRetrieved;
    // A refused balance or cue write: the game record holds the back-end's value again.
    static inline zb::Signal<gamstate, const std::string&> OnCoinUpdateFailed;
    static inline zb::Signal<gamstate, const std::string&> OnCashUpdateFailed;
    static inline zb::Signal<const std::string&> OnCueUpdateFailed;

    // ---- Sign-in (fab_manager.cpp)
    void CreateAccount(const std::string& username, const std::string& emailAddress,
                       const std::string& password);
    void SignIn(const std::string& username, const std::string& password, bool isnewly);
    void SignInWithDevice();
    void SetDisplayName(const std::string& displayName);
    void GetTitleInfo();
    [[nodiscard]] bool GetDeviceId(std::string& android_id, std::string& ios_id, std::string& custom_id);
    std::string GetNickName();
    [[nodiscard]] bool CheckForSupportedMobilePlatform();

    // ---- Player data (fab_manager_data.cpp)
    // Also the game record's CoinUpdates, for the deferred solo prize.
    void UpdateCoins(std::int32_t amount, gamstate state, std::function<void(bool)> kept = {}) override;
    void UpdateCash(std::int32_t amount, gamstate state, std::function<void(bool)> kept = {});
    void UpdateCues(std::int32_t index);
    // A cue priced in cash (`payInCash`) is paid from the cash balance, one priced in coins from the coins.
    void SetNewCue(std::int32_t cuefee, std::int32_t cueindex, bool payInCash = false);
    void SetUsedCue(std::int32_t index, std::int32_t power, std::int32_t aim, std::int32_t time);
    // SetUsedCue that also sets the cue in use in the game record, so that a refused switch puts the
    // confirmed cue back (the profile's switch uses it).
    void SwitchUsedCue(std::int32_t index, std::int32_t power, std::int32_t aim, std::int32_t time);
    // `OnSuccess` runs when the write has been answered, refused or not.
    void SetUserData(const std::string& key, const std::string& userData,
                     std::function<void()> OnSuccess = {});
    // `failed` (optional) hears the back-end's message when the write is refused.
    void GrantInitAccData(std::function<void()> completeAction,
                          std::function<void(const std::string&)> failed = {});
    void GetUserData();
    // The end of a match: the level (already raised in the game record) as the key "Level", and the
    // "Highscore" statistic. They need no FabManager in the scene (the table scenes have none).
    static void SaveLevel(float level);
    static void SaveHighscore(std::int32_t score);

    // ---- Statistics and leaderboard (fab_manager_statistics.cpp)
    void GetStatistic(const std::string& statistic);
    void SetStatistic(const std::string& statistic, std::int32_t value);
    void GetLeaderboard(const std::string& statistic);
    void GetLeaderBoardRank(const std::string& statistic);
    void GetLeaderboardDelayed(const std::string& statistic);
    [[nodiscard]] zb::Routine CheckLeaderboardDelay(std::string statistic);

    // The coin update for the game record's deferred prize that needs no FabManager in the scene: the app
    // registers it at start-up (GameManager::SetCoinUpdates); each FabManager registers itself while it
    // lives.
    static CoinUpdates& processCoinUpdates() { return detached(); }

    // Tests stand in for a phone: the platform and the Android identifier the activity would give.
    static inline std::optional<bool> mobilePlatformForTests;
    static inline std::string androidIdForTests;

protected:
    void awake() override;
    void onDestroy() override;

private:
    // The operations keep no state of their own, so a chain whose scene has gone carries on through this
    // object, which belongs to no scene: it refuses the operations that need routines.
    static FabManager& detached();
    // Account info, then the display name when the account has none (and the starting data when new).
    // A failure anywhere in the chain raises OnSignInFailed, so no screen waits for ever.
    static void CheckDisplayName(const std::string& name, bool isNew, std::function<void()> completion);
    static void DeviceLoginSucceeded(const std::string& playFabId, bool newlyCreated, const char* logText);
};
