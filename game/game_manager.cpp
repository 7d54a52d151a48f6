#include "game/game_manager.h"

#include "game/coin_updates.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace {
CoinUpdates* gCoinUpdates = nullptr;
const std::string kWinDepts = "WinDepts";
const std::string kRestarted = "RESTARTED";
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
    if (payingDepts_) {
        zb::log::info("PurchaseCoinDepts: a payment is on its way already");
        return;
    }
    if (!gCoinUpdates) {
        // Keeping the debt is the safe side: it is paid at the next menu start once the back-end is up.
        zb::log::error("PurchaseCoinDepts: no back-end coin update, prize kept for later");
        return;
    }
    payingDepts_ = true;
    // Only the amount paid leaves the debt, once the back-end kept the new balance: a win recorded while
    // the write was on its way stays owed, and a refused write leaves everything for the next start.
    gCoinUpdates->UpdateCoins(coinamount, gamstate::ready, [coinamount](bool kept) {
        Instance().payingDepts_ = false;
        if (!kept) {
            zb::log::error("PurchaseCoinDepts: the back-end refused the prize, kept for later");
            return;
        }
        std::int64_t left = std::int64_t(CoinDepts()) - coinamount;
        if (left > 0)
            zb::Prefs::shared().setInt(kWinDepts, int(left));
        else
            zb::Prefs::shared().deleteKey(kWinDepts);
    });
}

void GameManager::AddCoinDepts(std::int32_t coinamount) {
    if (coinamount <= 0)
        return;
    std::int64_t owed = std::int64_t(CoinDepts()) + coinamount;
    owed = std::min<std::int64_t>(owed, std::numeric_limits<std::int32_t>::max());
    zb::Prefs::shared().setInt(kWinDepts, int(owed));
}

std::int32_t GameManager::CoinDepts() {
    zb::Prefs& prefs = zb::Prefs::shared();
    return prefs.hasKey(kWinDepts) ? std::max(0, prefs.getInt(kWinDepts, 0)) : 0;
}

void GameManager::SettleCoinDepts() {
    if (std::int32_t owed = CoinDepts(); owed > 0)
        PurchaseCoinDepts(owed);
    else if (zb::Prefs::shared().hasKey(kWinDepts))
        zb::Prefs::shared().deleteKey(kWinDepts);
}

void GameManager::PrepareTableStart(TableStart how) {
    nextStart_ = how;
}

void GameManager::TableStarted() {
    if (nextStart_ == TableStart::Entry)
        entryPrize_ = commonCoins;
    else
        commonCoins = entryPrize_;
    if (nextStart_ == TableStart::Entry)
        zb::Prefs::shared().deleteKey(kRestarted);
    nextStart_ = TableStart::Entry;
}
