#pragma once
// The reward chest of the main menu (object "Rewards"): while the player holds fewer than 1000 coins a
// wait runs on the trusted clock; when it has passed the loot-box dialog opens and its claim credits 1000
// coins. The wait can be skipped for 10 cash.
#include "economy/reward_wait.h"
#include "platform/core/component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zb {
class Button;
class UiText;
} // namespace zb

class ChestTime : public zb::Component {
public:
    float msToWait = 3600000; // a scene value
    std::string CashtimePlay = "LastCashTimeOpen";
    std::uint64_t LastChesttimeOpen = 0;
    zb::UiText* timertext = nullptr;
    zb::UiText* rewaredamounttext = nullptr;
    bool isNTSget = false;
    zb::Button* chestButton = nullptr;
    bool isTimepurchased = false;
    RewardClock* clock = nullptr; // none: RewardClock::shared()
    // The menu is made with the player's data in: set up at start. A scene that reads the data itself
    // calls ChestTimeStart once it has arrived.
    bool setUpOnStart = true;

    // The menu's loot-box dialog (the menu sets it); opened when the chest is ready.
    std::function<void()> ShowLootBox;
    // The quick internet check (the menu sets it; none: assumed online).
    std::function<bool()> internetReachable;

    enum class ClaimResult { Claimed, NoInternet, NotEnoughCash, Refused, NotReady };
    void ChestTimeStart();
    [[nodiscard]] bool IsChestReady();
    void OnTimeReceive(bool success, std::uint64_t time);
    void OnTimeReqest(bool success, std::uint64_t time);
    void PurchasedTimes();

    // The loot box's claim: 1000 coins, once per ready chest; the stored start is deleted once the back-end
    // kept them (a refused write leaves the chest claimable).
    void ClaimLootBox(std::function<void(ClaimResult)> done);
    // Skips the wait for 10 cash: the coins are granted only after the charge is confirmed. A chest that
    // is ready already is claimed without a charge.
    void BuyTimeWithCash(std::function<void(ClaimResult)> done);

    bool offered() const { return offered_; }
    bool isSetUp() const { return setUp_; }
    // Offered and still counting down: the wait can be bought.
    bool waiting() const { return offered_ && !ready_ && !claimed_; }
    bool claimable() const { return ready_ && !claimed_ && !claiming_; }

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void grantCoins(std::function<void(ClaimResult)> done);
    RewardWait wait_{CashtimePlay, msToWait};
    bool offered_ = false;
    bool setUp_ = false;
    bool ready_ = false;    // the wait has passed (or was bought)
    bool claimed_ = false;  // its coins were kept
    bool claiming_ = false; // a claim's write is in flight
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
