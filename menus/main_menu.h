#pragma once
// The main menu "2.Menu" on the object "MenuMaster": the player's name and balances, settling what an
// earlier run left in the preferences, the music, the table buttons, the store canvas and the exit
// dialog on the back key.
//
// A table entry locks the table buttons until the scene changes; the solo table loads only once the
// back-end has kept its fee, and a refused fee unlocks the menu and tells the player.
#include "game/gamstate.h"
#include "menus/table_entry.h"
#include "platform/core/component.h"
#include "platform/core/instance.h"

#include <functional>
#include <string>
#include <vector>

namespace zb {
class Button;
class Image;
class Object;
class UiText;
} // namespace zb

class MainMenuAnimate;

class MainMenu : public zb::Component, public zb::LatestInstanceReplaces<MainMenu> {
public:
    zb::UiText* PlayerName = nullptr;
    zb::UiText* CoinsAmount = nullptr;
    zb::UiText* CashsAmount = nullptr;
    zb::Image* PlayerAvatar = nullptr; // the stored avatar choice
    zb::UiText* CoinsAmountStoreDisplay = nullptr;
    zb::UiText* CashAmountStoreDisplay = nullptr;
    zb::Object* CueStoreObject = nullptr;
    zb::Object* CoinStoreObject = nullptr;
    zb::Object* CashStoreObject = nullptr;
    zb::Object* StoreCanvas = nullptr;
    zb::Object* MainMenuCanvas = nullptr;
    zb::Object* CoinPanel = nullptr;
    zb::Object* CuePanel = nullptr;
    zb::Object* CashPanel = nullptr;
    zb::Image* TitleButtonCoin = nullptr;
    zb::Image* TitleButtonCues = nullptr;
    zb::Image* TitleButtonCash = nullptr;
    MainMenuAnimate* menuAnimate = nullptr; // the wipe and the opponent matching
    const std::string NOTENOUGHCOINS = "Not Enough Coins";
    const std::string NOTENOUGHCASH = "Not Enough Cash";
    // The reward chest's paid skip: charges 10 cash, then claims the chest (the scene sets it).
    std::function<void()> buyChestTime;
    // The store panel that was just shown, for the store's own code to fill its list.
    std::function<void(zb::Object& panel)> onStorePanelShown;

    void SetUsers_Info();
    void CheckGameCache();
    void SetBgAudioStart();
    void ShowCoinsStore();
    void ShowCuesStore();
    void ShowCashStore();
    void ShowMainMenu();
    void LoadSoloSuper();
    void LoadSoloNatural();
    void LoadOnlineSuper();
    void StartSoloGame();
    void Load3X3Slot();
    void Load3X5JackPot();
    void Load3X5Hold();
    // Skips the reward chest's wait for 10 cash (the exchange dialog's confirm action).
    void BuyCashTime();
    void LeaveGame();
    // The player cancelled a search before its fee was charged: the menu is free again.
    void EntryCancelled();

    // The three further game buttons name games this build does not have.
    static constexpr bool kSlotGamesAvailable = false;
    bool entering() const { return entering_; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void chooseTable(const TableValues& table);
    void showStorePanel(zb::Object* panel, zb::Image* title, zb::Object* list);
    void unavailableGame();
    void loadScene(const std::string& name);
    void feeKept(gamstate state);
    void feeRefused(gamstate state, const std::string& message);
    void setEntering(bool on);
    bool entering_ = false;
};
