#include "game/game_manager.h"

#include "game/coin_updates.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

#include <string>

namespace {
CoinUpdates* gCoinUpdates = nullptr;
const std::string kWinDepts = "WinDepts";
} // namespace

GameManager& GameManager::Instance() {
    static GameManager record;
    return record;
}

void GameManager::ResetInstance() {
    Instance() = GameManager();
}

void GameManager::SetCoinUpdates(CoinUpdates* updates) {
    gCoinUpdates = updates;
}

CoinUpdates* GameManager::GetCoinUpdates() {
    return gCoinUpdates;
}

void GameManager::PurchaseCoinDepts(std::int32_t coinamount, zb::Component* /*cointext*/) {
    if (!gCoinUpdates) {
        // Keeping the debt is the safe side: it is paid at the next menu start once the back-end is up.
        zb::log::error("PurchaseCoinDepts: no back-end coin update, prize kept for later");
        return;
    }
    // The debt goes only once the back-end kept the new balance; a refused write leaves it for the next
    // start.
    gCoinUpdates->UpdateCoins(coinamount, gamstate::ready, [](bool kept) {
        if (kept)
            zb::Prefs::shared().deleteKey(kWinDepts);
        else
            zb::log::error("PurchaseCoinDepts: the back-end refused the prize, kept for later");
    });
}
