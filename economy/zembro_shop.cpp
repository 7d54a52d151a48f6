/*
 * Shows one of three shop views by activating its object and deactivating the other two. The cue
 * view also shows its sub-tab bar and the owned cues, while the pack views hide the bar and refill
 * their own list. References are checked one by one, so a scene may leave some unset.
 */
#include "economy/zembro_shop.h"

#include "economy/pack_cell_controller.h"
#include "economy/ui_cuestore.h"
#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"

void ZembroShop::setTabBar(bool visible) {
    if (!tab)
        return;
    // Alpha alone would leave an invisible bar that still catches input over the pack views.
    tab->setAlpha(visible ? 1 : 0);
    tab->setInteractable(visible);
    tab->setBlocksRaycasts(visible);
}

void ZembroShop::ShowCueStore() {
    setTabBar(true);
    if (cuestore)
        cuestore->setActive(true);
    if (coinstore)
        coinstore->setActive(false);
    if (cashstore)
        cashstore->setActive(false);
    if (cueStore)
        cueStore->ShowOwnedCuesStore();
}

void ZembroShop::ShowCoinStore() {
    setTabBar(false);
    if (coinstore)
        coinstore->setActive(true);
    if (cashstore)
        cashstore->setActive(false);
    if (cueStore)
        cueStore->HideAllCueStore();
    if (cuestore)
        cuestore->setActive(false);
    if (coinList)
        coinList->SetValues();
}

void ZembroShop::ShowCashStore() {
    setTabBar(false);
    if (coinstore)
        coinstore->setActive(false);
    if (cashstore)
        cashstore->setActive(true);
    if (cueStore)
        cueStore->HideAllCueStore();
    if (cuestore)
        cuestore->setActive(false);
    if (cashList)
        cashList->SetValues();
}
