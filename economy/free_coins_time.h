#pragma once
// The free-coins gift of the lobby's player profile: while the player holds fewer than 1000 coins a wait
// runs on the trusted clock; when it has passed the badge lights, the free button becomes active and the
// gift pop-up "freecoinsreward" opens. Claiming it credits 1000 coins with a coin flight.
#include "economy/reward_wait.h"
#include "online/free_bonus.h"
#include "platform/core/component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zb {
class Button;
class Object;
class UiText;
} // namespace zb

class FreeCoinsTime : public zb::Component, public FreeBonus {
public:
    std::string freecoinplay = "freecoinopen";
    std::uint64_t lastfreecoinopen = 0;
    float msToWait = 1800000; // a scene value
    zb::UiText* timertext = nullptr;
    bool isNTSget = false;
    zb::Button* freeButton = nullptr;
    zb::Object* notiobj = nullptr;           // the notification badge
    zb::Object* CoinsGivingAnimie = nullptr; // the coin-flight object
    // The coin flight's collect effect: collects the given number of items (the scene sets it).
    std::function<void(int items)> CoinFlowEffect;
    bool isTimepurchased = false;
    RewardClock* clock = nullptr; // none: RewardClock::shared()
    // What the timer says while no gift is offered (1000 coins or more); empty: left as it is.
    std::string notOfferedText;
    // Told whether a claim's coins were kept (the scene shows it).
    std::function<void(bool kept)> onClaimed;
    // The quick internet check (none: assumed online).
    std::function<bool()> internetReachable;

    void StartFreeBonus() override;
    void FreeCoinTimerStart();
    [[nodiscard]] bool FreeCoinsReady();
    void OnTimeReceive(bool success, std::uint64_t time);
    void OnTimeReqest(bool success, std::uint64_t time);
    void ReceiveGiftCoins();
    void OpenFreeCoinGiftBox();
    void PurchasedTimes();
    void AnimieCoinsGiving();
    void HideFreeCoinGiftAnime();

    bool claiming() const { return claiming_; }
    // The gift's wait has passed and its coins were not yet kept.
    bool claimable() const { return ready_ && !claiming_; }

protected:
    void update() override;
    void onDestroy() override;

private:
    void setBadge(bool on);
    void setFreeButton(bool on);
    RewardWait wait_{freecoinplay, msToWait};
    bool claiming_ = false;
    bool ready_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
