#pragma once
// The lobby "2.Menu1": the player's profile (name, level and its bar, avatar, coins and cash), the
// highscore leaderboard, the cue store and the shop, and the four tables. Choosing a solo table charges
// its fee and loads "3.Solo" once the back-end has kept it; a two-player table hands over to the
// opponent matching, which charges its own fee.
//
// While an entry is under way the table buttons are locked, so a double click cannot charge twice. A
// refused fee hides the waiting screen and tells the player; the balance is the back-end's again.
#include "game/gamstate.h"
#include "menus/table_entry.h"
#include "online/profile_data.h"
#include "platform/core/component.h"
#include "platform/core/instance.h"
#include "platform/net/playfab_types.h"
#include "platform/render/picture.h"

#include <functional>
#include <string>
#include <vector>

namespace zb {
class Button;
class Image;
class UiText;
class Object;
} // namespace zb

class MainMenuAnimate;
class UILeaderBoardEntry;
class PoolUILeaderboardEntry;

class UILobby : public zb::Component, public zb::LatestInstanceReplaces<UILobby> {
public:
    // Scene references.
    zb::UiText* nameText = nullptr;
    zb::UiText* levelText = nullptr;
    zb::Image* xpFill = nullptr;
    zb::Image* userAvatar = nullptr;
    zb::UiText* CoinsAmount = nullptr;
    zb::UiText* CashsAmount = nullptr;
    zb::UiText* CoinsAmount_CueStore = nullptr;
    zb::UiText* CashAmount_CueStore = nullptr;
    zb::UiText* CoinsAmount_Store = nullptr;
    zb::UiText* CashAmount_Store = nullptr;
    zb::Object* cuestore = nullptr;
    zb::Object* shop = nullptr;
    zb::Object* loadingcanvas = nullptr;
    zb::Image* TransWipeInImage = nullptr;
    PoolUILeaderboardEntry* poolUILeaderboardEntry = nullptr;
    MainMenuAnimate* menuAnimate = nullptr; // starts the opponent matching
    std::vector<UILeaderBoardEntry*> entries;
    float wipe_time = 0;
    // Locked while a table entry is under way.
    std::vector<zb::Button*> tableButtons;
    // Shown on the waiting screen when the profile has not arrived after `retryAfterSeconds`.
    zb::Object* retryButton = nullptr;
    float retryAfterSeconds = 8;

    void LoadSoloSuper();
    void LoadSoloNatural();
    void LoadOnlineSuper();
    void LoadOnlineNatural();
    void DisplayCueStore();
    void DisplayShop();
    void LoadGame();
    void StartScene(const std::string& scenename);
    // Asks the profile for everything again (the waiting screen's retry).
    void Retry();
    // The player cancelled a search before its fee was charged: the tables are free again.
    void EntryCancelled();

    zb::Routine WipeOut(float w);
    zb::Routine ImageFillIn(float w);

    // The profile's table-entry operations, with the load action the solo tables run.
    void SetSoloData(std::function<void()> loadgame);
    void SetNaturalData(std::function<void()> loadgame);
    void SetSuperData_online(std::function<void()> loadgame);
    void SetNaturalData_online(std::function<void()> loadgame);

    bool entering() const { return entering_; }
    // The fill of the level bar for a level: the whole levels over `levelCap`, 0 when the cap is not
    // positive.
    static float levelFill(float level, float levelCap);

protected:
    void awake() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void enterTable(const TableValues& table, std::function<void()> loadgame);
    void chooseTable(const TableValues& table);
    void ProfileDataUpdated(const ProfileData& d);
    void LeaderboardHighscoreUpdated(const std::vector<zb::playfab::PlayerLeaderboardEntry>& board);
    void ProfilePictureUpdated(const zb::PictureHandle& picture);
    void CoinsUpdated(gamstate state);
    void CashUpdated(gamstate state);
    void CueUpdated();
    void DisplayNameUpdated(const std::string& name, bool success);
    void EntryRefused(gamstate state, const std::string& message);
    void lockTables(bool locked);
    void showLoading(bool on);
    zb::Routine offerRetry();
    void addHandlers();
    void removeHandlers();

    std::vector<zb::Connection> connections_;
    bool entering_ = false;
    bool deptsSettled_ = false; // the owed prize was sent for payment (after the first profile read)
    bool loadingScene_ = false;
};
