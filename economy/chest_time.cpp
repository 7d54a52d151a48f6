/*
 * Takes the reward chest from offer through waiting and ready to claimed. ChestTimeStart decides
 * whether there is an offer and begins the wait; update then shows the time left and marks the
 * chest ready once it has passed. ClaimLootBox and BuyTimeWithCash both end in grantCoins, the
 * second after its charge. claiming_ is up during each back-end write and keeps a second claim or
 * purchase out.
 */
#include "economy/chest_time.h"

#include "game/coin_updates.h"
#include "game/game_manager.h"
#include "online/fab_manager.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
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

// Callbacks in flight hold a weak_ptr to alive_. The false covers the time between this call and
// the release of the component, when that pointer can still be locked.
void ChestTime::onDestroy() {
    *alive_ = false;
    wait_.end();
}

void ChestTime::ChestTimeStart() {
    if (setUp_)
        return;
    // Set before the coin check, so a player turned away with 1000 coins gets no offer from a
    // later call, even after spending some.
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
    // wait_ was constructed from the default msToWait, so a value set since then has to be handed
    // over here.
    wait_.setMsToWait(msToWait);
    // Assigned before begin, so a count that starts inside that call is not missed. isNTSget is
    // what lets update act on the wait.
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
    // Exactly zero seconds left still counts as waiting.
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
        // Cleared so that the ready step runs once and not again every frame.
        isNTSget = false;
        ready_ = true;
        wait_.stopCounting();
        // A bought wait opens no dialog, since BuyTimeWithCash grants the coins itself.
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
    ready_ = true;
    wait_.setStartToZero();
    LastChesttimeOpen = 0;
    isNTSget = true;
    if (chestButton)
        chestButton->setInteractable(false);
}

void ChestTime::grantCoins(std::function<void(ClaimResult)> done) {
    // Raised before the write starts; if the callback ran at once, raising it afterwards would
    // leave the chest locked.
    claiming_ = true;
    CoinUpdates& coins = FabManager::processCoinUpdates();
    std::weak_ptr<bool> alive = alive_;
    coins.UpdateCoins(kReward, gamstate::ready, [this, alive, done](bool kept) {
        if (auto a = alive.lock(); a && *a) {
            claiming_ = false;
            // The start is deleted only once the coins are kept: a refused write leaves the chest claimable.
            if (kept) {
                claimed_ = true;
                wait_.forget();
            }
        } else if (kept) {
            // The component is gone, so its wait_ cannot be used and the stored start is deleted
            // directly.
            zb::Prefs::shared().deleteKey("LastCashTimeOpen");
        }
        // Runs even when the chest has been destroyed, so done must not rely on it.
        if (done)
            done(kept ? ClaimResult::Claimed : ClaimResult::Refused);
    });
}

void ChestTime::ClaimLootBox(std::function<void(ClaimResult)> done) {
    if (!claimable()) {
        if (done)
            done(ClaimResult::NotReady);
        return;
    }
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
    if (!offered_ || claimed_ || claiming_) {
        if (done)
            done(ClaimResult::NotReady);
        return;
    }
    if (ready_) {
        ClaimLootBox(std::move(done)); // nothing to skip
        return;
    }
    // Whole cash only: 9 is refused, 10 is enough.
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
    claiming_ = true;
    std::weak_ptr<bool> alive = alive_;
    fab->UpdateCash(-kTimePrice, gamstate::ready, [this, alive, done](bool charged) {
        auto a = alive.lock();
        if (!a || !*a)
            return;
        claiming_ = false;
        if (!charged) {
            if (done)
                done(ClaimResult::Refused);
            return;
        }
        // Marks the chest ready before the grant. If the grant is then refused, the chest stays
        // claimable and another call goes to ClaimLootBox without a second charge.
        PurchasedTimes();
        grantCoins(done);
    });
}
