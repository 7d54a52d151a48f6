/*
 * Runs the free-coins gift as a cycle of waiting, ready and claiming. StartFreeBonus either
 * withdraws the offer or starts the wait, update watches the wait and turns the gift ready, and
 * ReceiveGiftCoins asks the back-end to credit it. ready_ and claiming_ decide together whether a
 * claim is accepted, while isNTSget lets update look at the wait.
 */
#include "economy/free_coins_time.h"

#include "audio/sound_controller.h"
#include "audio/sound_master.h"
#include "game/coin_updates.h"
#include "game/game_manager.h"
#include "online/fab_manager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/ui_text.h"

namespace {
// Serves both as the amount credited and as the limit for the offer: a player with 999 coins gets
// the wait, one with 1000 does not.
constexpr std::int32_t kGift = 1000;
constexpr int kFlightItems = 15;
} // namespace

// Clearing the flag makes a coin answer that arrives after this point stay away from the
// component's members.
void FreeCoinsTime::onDestroy() {
    *alive_ = false;
    wait_.end();
}

void FreeCoinsTime::setBadge(bool on) {
    if (notiobj)
        notiobj->setActive(on);
}

void FreeCoinsTime::setFreeButton(bool on) {
    if (freeButton)
        freeButton->setInteractable(on);
}

void FreeCoinsTime::StartFreeBonus() {
    // Going on during a claim would clear ready_ and start the wait again before it is known
    // whether the coins were kept.
    if (claiming_)
        return; // the claim's own write brought this read; its answer decides
    ready_ = false;
    setBadge(false);
    setFreeButton(false);
    if (GameManager::Instance().MyCoins >= kGift) {
        wait_.end();
        isNTSget = false;
        if (timertext && !notOfferedText.empty())
            timertext->setText(notOfferedText);
        return;
    }
    FreeCoinTimerStart();
}

void FreeCoinsTime::FreeCoinTimerStart() {
    // wait_ was built from the default of 1800000 ms (30 minutes), so the scene's value has to be
    // handed over before the wait begins.
    wait_.setMsToWait(msToWait);
    // Set before begin, so that a count that starts during that call is not missed. It opens the
    // gate in update and copies the start time.
    wait_.onCounting = [this] {
        lastfreecoinopen = wait_.start();
        isNTSget = true;
    };
    wait_.begin(clock ? clock : RewardClock::shared());
    lastfreecoinopen = wait_.start();
}

void FreeCoinsTime::OnTimeReceive(bool success, std::uint64_t) {
    if (success)
        isNTSget = true;
}

void FreeCoinsTime::OnTimeReqest(bool success, std::uint64_t) {
    if (success)
        isNTSget = true;
}

bool FreeCoinsTime::FreeCoinsReady() {
    // Strictly below zero: at exactly 0 seconds left the gift is not ready yet.
    if (wait_.remainingSeconds() < 0) {
        setFreeButton(true);
        return true;
    }
    return false;
}

void FreeCoinsTime::update() {
    if (!isNTSget || !wait_.counting())
        return;
    if (FreeCoinsReady()) {
        // Closing the gate and stopping the count make this branch run once per wait; otherwise
        // the sound and pop-up would repeat on the next update.
        isNTSget = false;
        ready_ = true;
        wait_.stopCounting();
        if (timertext)
            timertext->setText("Ready!");
        setBadge(true);
        setFreeButton(true);
        // After PurchasedTimes the gift becomes ready quietly: badge and button light, but no
        // sound is played and no pop-up opens.
        if (!isTimepurchased) {
            if (SoundMaster::Instance)
                SoundMaster::Instance->PlayClip(0, SoundMaster::Instance->openWindow);
            OpenFreeCoinGiftBox();
        }
    } else if (timertext) {
        timertext->setText(RewardWait::giftText(wait_.remainingSeconds()));
    }
}

void FreeCoinsTime::OpenFreeCoinGiftBox() {
    if (zb::PopupManager::Instance)
        zb::PopupManager::Instance->show("freecoinsreward");
}

void FreeCoinsTime::AnimieCoinsGiving() {
    if (CoinsGivingAnimie)
        CoinsGivingAnimie->setActive(true);
    if (CoinFlowEffect)
        CoinFlowEffect(kFlightItems);
    if (SoundController::Instance)
        SoundController::Instance->SoundPlayCoinsTransfer(2, [this] { HideFreeCoinGiftAnime(); });
    else
        invoke("HideFreeCoinGiftAnime", 2, [this] { HideFreeCoinGiftAnime(); });
}

void FreeCoinsTime::HideFreeCoinGiftAnime() {
    if (CoinsGivingAnimie)
        CoinsGivingAnimie->setActive(false);
}

void FreeCoinsTime::ReceiveGiftCoins() {
    if (!claimable())
        return; // only a gift whose wait has passed, and one claim at a time
    // Checked before claiming_ is set, so a player without a connection can try again with the
    // gift unchanged.
    if (internetReachable && !internetReachable()) {
        if (zb::PopupManager::Instance)
            zb::PopupManager::Instance->show("nointernet");
        return;
    }
    // Set before the coins are requested, which blocks a second claim and makes StartFreeBonus
    // return early until the answer comes.
    claiming_ = true;
    AnimieCoinsGiving();
    isTimepurchased = false;
    setBadge(false);
    setFreeButton(false);
    // The callback holds only a weak pointer, so it can tell that the component is gone, either
    // destroyed or past onDestroy, before it touches a member.
    std::weak_ptr<bool> alive = alive_;
    FabManager::processCoinUpdates().UpdateCoins(kGift, gamstate::ready, [this, alive](bool kept) {
        auto a = alive.lock();
        if (!a || !*a) {
            // The coins were credited although the component is gone, so the stored start is
            // removed directly by its key; wait_ can no longer be used here.
            if (kept)
                zb::Prefs::shared().deleteKey("freecoinopen");
            return;
        }
        claiming_ = false;
        if (onClaimed)
            onClaimed(kept);
        if (kept) {
            // Deleted only once the coins are kept; a refused write leaves the gift claimable.
            ready_ = false;
            wait_.forget();
            return;
        }
        zb::log::error("The free coins were not kept; the gift stays claimable");
        setBadge(true);
        setFreeButton(true);
    });
}

// The flag set here lasts until the next accepted claim, which clears it so that later gifts
// announce themselves again.
void FreeCoinsTime::PurchasedTimes() {
    isTimepurchased = true;
    setBadge(false);
    wait_.setStartToZero();
    lastfreecoinopen = 0;
    setFreeButton(false);
}
