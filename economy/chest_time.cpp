#include "economy/chest_time.h"

#include "game/coin_updates.h"
#include "game/game_manager.h"
#include "online/fab_manager.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_text.h"

namespace {
constexpr std::int32_t kReward = 1000;
constexpr std::int32_t kTimePrice = 10;
} // namespace

void ChestTime::start() {
    if (setUpOnStart)
        ChestTimeStart();
}

void ChestTime::onDestroy() {
    wait_.end();
}

void ChestTime::ChestTimeStart() {
    if (setUp_)
        return;
    setUp_ = true;
    if (!chestButton)
        chestButton = object().getComponent<zb::Button>();
    if (GameManager::Instance().MyCoins >= kReward) {
        if (rewaredamounttext)
            rewaredamounttext->setText("Rewards \n Stay Tune");
        return;
    }
    offered_ = true;
    if (rewaredamounttext)
        rewaredamounttext->setText("Rewards \n 1000 Coins");
    if (chestButton)
        chestButton->setInteractable(true);
    wait_.setMsToWait(msToWait);
    wait_.onCounting = [this] {
        LastChesttimeOpen = wait_.start();
        isNTSget = true;
    };
    wait_.begin(clock ? clock : RewardClock::shared());
    LastChesttimeOpen = wait_.start();
}

void ChestTime::OnTimeReceive(bool success, std::uint64_t) {
    if (success)
        isNTSget = true;
}

void ChestTime::OnTimeReqest(bool success, std::uint64_t) {
    if (success)
        isNTSget = true;
}

bool ChestTime::IsChestReady() {
    if (wait_.remainingSeconds() < 0) {
        if (chestButton)
            chestButton->setInteractable(false);
        return true;
    }
    return false;
}

void ChestTime::update() {
    if (!isNTSget || !wait_.counting())
        return;
    if (IsChestReady()) {
        isNTSget = false;
        wait_.stopCounting();
        if (!isTimepurchased && ShowLootBox)
            ShowLootBox();
        if (timertext)
            timertext->setText("Ready!");
    } else if (timertext) {
        timertext->setText(RewardWait::chestText(wait_.remainingSeconds()));
    }
}

void ChestTime::PurchasedTimes() {
    isTimepurchased = true;
    wait_.setStartToZero();
    LastChesttimeOpen = 0;
    isNTSget = true;
    if (chestButton)
        chestButton->setInteractable(false);
}

void ChestTime::grantCoins(std::function<void(ClaimResult)> done) {
    CoinUpdates& coins = FabManager::processCoinUpdates();
    coins.UpdateCoins(kReward, gamstate::ready, [this, done](bool kept) {
        // The start is deleted only once the coins are kept: a refused write leaves the reward claimable.
        if (kept)
            wait_.forget();
        if (done)
            done(kept ? ClaimResult::Claimed : ClaimResult::Refused);
    });
}

void ChestTime::ClaimLootBox(std::function<void(ClaimResult)> done) {
    if (internetReachable && !internetReachable()) {
        if (done)
            done(ClaimResult::NoInternet);
        return;
    }
    grantCoins(std::move(done));
}

void ChestTime::BuyTimeWithCash(std::function<void(ClaimResult)> done) {
    if (internetReachable && !internetReachable()) {
        if (done)
            done(ClaimResult::NoInternet);
        return;
    }
    if (GameManager::Instance().MyCashs <= kTimePrice - 1) {
        if (done)
            done(ClaimResult::NotEnoughCash);
        return;
    }
    FabManager* fab = FabManager::Instance;
    if (!fab) {
        if (done)
            done(ClaimResult::Refused);
        return;
    }
    fab->UpdateCash(-kTimePrice, gamstate::ready, [this, done](bool charged) {
        if (!charged) {
            if (done)
                done(ClaimResult::Refused);
            return;
        }
        grantCoins([this, done](ClaimResult r) {
            PurchasedTimes();
            if (done)
                done(r);
        });
    });
}
