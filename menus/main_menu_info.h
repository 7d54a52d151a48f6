#pragma once
// The main menu's dialogs (message box, no-internet, exit, audio settings, loot box, cash-time
// exchange) and the menu buttons that are locked while one is open. The first instance stays.
#include "platform/core/component.h"
#include "platform/core/instance.h"

#include <functional>
#include <string>
#include <vector>

namespace zb {
class Button;
class Object;
class UiText;
} // namespace zb

class MainMenuInfo : public zb::Component, public zb::FirstInstanceStays<MainMenuInfo> {
public:
    zb::Object* MessageDialogBox = nullptr;
    zb::UiText* MessagesText = nullptr;
    zb::UiText* MessagesButtonText = nullptr;
    zb::Object* LootBox_Dialog = nullptr;
    zb::Object* Internet_Dialog = nullptr;
    zb::Object* AudioSet_Dialog = nullptr;
    zb::Object* CashTimeX_Dialog = nullptr;
    zb::Object* Exit_Dialog = nullptr;
    zb::UiText* CoinsAmounttext = nullptr;
    zb::UiText* CashAmounttext = nullptr;
    std::vector<zb::Button*> StopInteractableButtons;

    void ShowMessage(const std::string& message);
    void HideMessageBox();
    void ShowNoInternet();
    void HideNoInternet();
    void ShowExitMessage();
    void HideExitMessage();
    void ShowAudioSetting();
    void HideAudioSetting();
    void ShowLootBox();
    void CloseLootBox();
    void HideLootBox();
    void ShowCashTimeExchange();
    void HideCashTimeExchange();
    void DisableOthersButtons();
    void EnableOthersButtons();

    // Is any of the dialogs open?
    bool anyDialogOpen() const;
    // Closes the dialog shown last (the back key on an open dialog); false when none is open.
    bool hideTopDialog();
    // While set, EnableOthersButtons leaves the buttons locked (a table is being entered).
    bool keepLocked = false;
    // The reward chest's claim of 1000 coins (the scene sets it to the chest's); run by CloseLootBox once
    // the internet check has passed. The chest forgets its stored start once the coins are kept.
    std::function<void()> claimLootBox;

protected:
    void awake() override;
    void onDestroy() override;

private:
    void showDialog(zb::Object* dialog);
    void hideDialog(zb::Object* dialog, bool stateFirst);
    std::vector<zb::Object*> open_;
};
