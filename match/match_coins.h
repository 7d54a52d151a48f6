#pragma once
// The running prize's counting, the winner's balance count-up and the coin transfer of a solo win. It
// lives beside the match controller, which forwards its coin operations here.
//
// A joker bonus or penalty changes the prize in the game record at once (a win in the same shot pays
// it) and then only the prize text counts toward the new value: single steps of one every
// `stepSeconds`, at most 50 of them, then a jump to the value. The prize never goes below 0.
#include "match/alive_token.h"
#include "platform/core/component.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zb {
class TextLabel;
class Object;
} // namespace zb
class CollectingEffectController;

// A counted change of a shown number: `ones` steps of one toward `to`, then a jump to `to`.
struct CountSteps {
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::int32_t ones = 0;
};
// The prize text changing by `change` (the joker bonus, or minus the penalty) from `shown`, floored at 0.
CountSteps PrizeCountSteps(std::int32_t shown, std::int32_t change);
// The balance count-up of a solo win with running prize `W`: 200 single steps when W >= 50, else W;
// never past the new balance `balance` + 2W.
CountSteps WinnerCountSteps(std::int32_t balance, std::int32_t W);
// The prize text: the number followed by " X2".
std::string PrizeText(std::int32_t prize);

class MatchCoins : public zb::Component {
public:
    float stepSeconds = 0.04f;
    float rematchDelay = 1.5f;     // from the end of the winner count-up to the screen wipe
    int transferCoins = 20;        // coins flying from the prize to the balance at a solo win
    float maxTransferSeconds = 10; // the longest wait for the transfer's clips and coins

    // The prize changes by `change` in the game record now; `prize` counts toward it and `payout` shows
    // the change ("+100", "-100") meanwhile. A penalty while the prize is 0 does nothing at all.
    void CountPrize(std::int32_t change, zb::TextLabel* prize, zb::TextLabel* payout);
    // The balance display counts up by twice the running prize (display only: the balance itself is paid
    // through the owed prize); `then` runs `rematchDelay` after the count ends.
    void CountWinnerCoins(zb::TextLabel* balance, zb::TextLabel* plus, std::function<void()> then);
    // The prize text reads "0", the coins fly to the balance while the transfer and big-win clips play;
    // `then` runs when both have ended (with the sound off too).
    void TransferCoins(zb::TextLabel* prize, zb::Object* coinEffect, std::function<void()> then);
    // The big-win clip, then `then`.
    void BigWinEffect(std::function<void()> then);

    // What the prize text shows now (follows the count).
    std::int32_t shownPrize() const { return shownPrize_; }
    bool prizeCounting() const { return prizeCounting_; }
    bool winnerCounting() const { return winnerCounting_; }
    // The coin transfer has started and not yet ended.
    bool transferring() const { return transferring_; }
    // Prize-text steps written so far (tests count the ones and the jump).
    int prizeSteps = 0;
    std::int32_t shownBalance = 0;

protected:
    void start() override;

private:
    zb::Routine prizeCount(CountSteps steps, zb::TextLabel* prize, zb::TextLabel* payout);
    zb::Routine afterTransfer(CollectingEffectController* flight, int arrivedBefore,
                              std::function<void()> then);
    zb::Routine winnerCount(CountSteps steps, zb::TextLabel* balance, zb::TextLabel* plus,
                            std::function<void()> then);
    std::int32_t shownPrize_ = 0;
    bool prizeCounting_ = false;
    bool winnerCounting_ = false;
    bool clipsDone_ = false;
    bool transferring_ = false;
    AliveToken alive_;
};
