/*
 * Opens and closes the menu's dialogs and keeps a list of the shown ones in the order they were
 * shown. The public Show and Hide methods pass their dialog to showDialog and hideDialog, which
 * lock the menu buttons on opening and release them once the list is empty. The back key closes
 * the last entry of that list.
 */
#include "menus/main_menu_info.h"

#include "online/reachability.h"
#include "platform/core/engine.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_text.h"

#include <algorithm>

namespace {
void playState(zb::Object* dialog, const char* state) {
    if (auto* a = dialog->getComponent<zb::Animator>())
        if (a->hasState(state))
            a->play(state);
}
} // namespace

void MainMenuInfo::awake() {
    claimInstance();
}

void MainMenuInfo::onDestroy() {
    releaseInstance();
}

void MainMenuInfo::showDialog(zb::Object* dialog) {
    if (!dialog)
        return;
    dialog->setActive(true);
    playState(dialog, "ShowRestartMenu");
    // Removing the dialog first keeps the list free of duplicates and moves a dialog shown again
    // to the end: with A and B open, showing A gives B, A.
    std::erase(open_, dialog);
    open_.push_back(dialog);
    DisableOthersButtons();
}

void MainMenuInfo::hideDialog(zb::Object* dialog, bool stateFirst) {
    if (!dialog)
        return;
    if (stateFirst)
        playState(dialog, "HideRestartMenu");
    dialog->setActive(false);
    if (!stateFirst)
        playState(dialog, "HideRestartMenu");
    std::erase(open_, dialog);
    // With the no-internet dialog over the loot box, closing the upper one leaves an entry in the
    // list, so the buttons stay locked.
    if (open_.empty())
        EnableOthersButtons();
}

bool MainMenuInfo::anyDialogOpen() const {
    return std::any_of(open_.begin(), open_.end(), [](zb::Object* d) { return d->activeSelf(); });
}

bool MainMenuInfo::hideTopDialog() {
    // A dialog can be deactivated without hideDialog; such entries are dropped here so that the
    // call closes one that is still active.
    while (!open_.empty() && !open_.back()->activeSelf())
        open_.pop_back();
    if (open_.empty())
        return false;
    hideDialog(open_.back(), false);
    return true;
}

void MainMenuInfo::ShowMessage(const std::string& message) {
    if (MessagesText)
        MessagesText->setText(message);
    if (MessagesButtonText)
        MessagesButtonText->setText("OK");
    showDialog(MessageDialogBox);
}
void MainMenuInfo::HideMessageBox() {
    hideDialog(MessageDialogBox, true);
}
void MainMenuInfo::ShowNoInternet() {
    showDialog(Internet_Dialog);
}
void MainMenuInfo::HideNoInternet() {
    hideDialog(Internet_Dialog, false);
}
void MainMenuInfo::ShowExitMessage() {
    showDialog(Exit_Dialog);
}
void MainMenuInfo::HideExitMessage() {
    hideDialog(Exit_Dialog, false);
}
void MainMenuInfo::ShowAudioSetting() {
    showDialog(AudioSet_Dialog);
}
void MainMenuInfo::HideAudioSetting() {
    hideDialog(AudioSet_Dialog, false);
}
void MainMenuInfo::ShowLootBox() {
    showDialog(LootBox_Dialog);
}
void MainMenuInfo::CloseLootBox() {
    // Offline the loot box stays open and claimable.
    if (!reachability::deviceReachable()) {
        // The no-internet dialog opens over the loot box, and the early return skips both the
        // claim and the hiding.
        ShowNoInternet();
        return;
    }
    if (claimLootBox)
        claimLootBox();
    HideLootBox();
}
void MainMenuInfo::HideLootBox() {
    hideDialog(LootBox_Dialog, false);
}
void MainMenuInfo::ShowCashTimeExchange() {
    showDialog(CashTimeX_Dialog);
}
void MainMenuInfo::HideCashTimeExchange() {
    hideDialog(CashTimeX_Dialog, false);
}

void MainMenuInfo::DisableOthersButtons() {
    for (auto* b : StopInteractableButtons)
        if (b)
            b->setInteractable(false);
}

void MainMenuInfo::EnableOthersButtons() {
    if (keepLocked)
        return;
    for (auto* b : StopInteractableButtons)
        if (b)
            b->setInteractable(true);
}
