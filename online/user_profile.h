#pragma once
// The player profile of the lobby: asks the back-end for the player's data, highscore, the highscore
// leaderboard and rank, keeps the avatar, copies the data into the game record and passes every change on
// to the lobby and the account pop-up. The instance registers itself as the process-wide instance.
#include "game/gamstate.h"
#include "online/free_bonus.h"
#include "online/profile_data.h"
#include "platform/core/component.h"
#include "platform/core/instance.h"
#include "platform/core/signal.h"
#include "platform/net/playfab_types.h"
#include "platform/render/picture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class UserProfile : public zb::Component, public zb::LatestInstanceReplaces<UserProfile> {
public:
    UserProfile() = default;
    UserProfile(const UserProfile&) = delete;

    ProfileData profileData;
    std::vector<zb::playfab::PlayerLeaderboardEntry> leaderboardHighscore;
    FreeBonus* freebonus = nullptr; // the free-coins timer of the lobby scene
    std::int32_t highscore = 0;
    std::int32_t avatar_sourceid = 0;
    float levelCap = 10; // a scene value: the level that fills the lobby's level bar

    zb::Signal<const ProfileData&> OnProfileDataUpdated;
    zb::Signal<const std::vector<zb::playfab::PlayerLeaderboardEntry>&> OnLeaderboardHighscoreUpdated;
    zb::Signal<const zb::PictureHandle&> OnProfilePictureUpdated;
    zb::Signal<const std::string&, bool> OnDisplayNameUpdated;
    zb::Signal<gamstate> OnCoinsUpdated;
    zb::Signal<gamstate> OnCashUpdated;
    zb::Signal<> OnCuesUpdated;
    // Passed on from FabManager: a refused write, with the game record back at the back-end's value.
    zb::Signal<gamstate, const std::string&> OnCoinsUpdateFailed;
    zb::Signal<gamstate, const std::string&> OnCashUpdateFailed;
    zb::Signal<const std::string&> OnCuesUpdateFailed;

    void GetUserData();
    void GetHighscoreStatistic();
    void GetLeaderboardHighscore();
    void GetMyRank();
    void GetAvatar();
    void SetAvatar(std::int32_t picId);
    void SetUserData(const std::string& key, const std::string& value, std::function<void()> OnSuccess = {});
    void UpdateDisplayName();
    void SetPlayerName(const std::string& playerName);
    void BuyNewCue(std::int32_t fee, std::int32_t index, bool payInCash = false);
    void SwitchCue(std::int32_t index, std::int32_t power, std::int32_t aim, std::int32_t time);
    void IncreaseHighscore();
    void AddXP(bool win);

protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void addListeners();
    void removeListeners();
    void ProfileDataRetrieved(const ProfileData& d);
    std::vector<zb::Connection> connections_;
    bool started_ = false;
};
