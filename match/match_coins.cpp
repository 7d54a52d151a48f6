/*
 * Animates coin numbers that the game record already holds or that are paid elsewhere. CountPrize
 * is the one method here that writes the record; the counting routines then move shownPrize_ or
 * shownBalance step by step toward a target worked out beforehand as CountSteps. TransferCoins
 * starts the clips and the coin flight together, and afterTransfer polls both until they end.
 * Sound callbacks may outlive the component, so they check alive_ first.
 */
#include "match/match_coins.h"

#include "game/game_manager.h"
#include "match/collecting_effect_controller.h"
#include "match/match_sounds.h"
#include "platform/core/object.h"
#include "platform/render/text_label.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

void setText(zb::TextLabel* label, const std::string& text) {
    if (label)
        label->setText(text);
}

void showText(zb::TextLabel* label, const std::string& text) {
    if (!label)
        return;
    label->object().setActive(true);
    label->setText(text);
}

void hideText(zb::TextLabel* label) {
    if (label)
        label->object().setActive(false);
}

// Sums are made in 64 bits and clamped here, so 2147483647 + 100 stays at 2147483647 instead of
// overflowing.
std::int32_t saturated(std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// From 100 with change +100 the target is 200: 50 single steps reach 150, then the rest is a jump.
// From 30 with change -100 the target is floored at 0 and the last limit cuts the steps to 30, so
// the count does not run below it.
CountSteps PrizeCountSteps(std::int32_t shown, std::int32_t change) {
    CountSteps s;
    s.from = shown;
    s.to = std::max<std::int32_t>(0, saturated(std::int64_t(shown) + change));
    s.ones = std::min<std::int32_t>(
        {50, saturated(std::llabs(std::int64_t(change))), saturated(std::llabs(std::int64_t(s.to) - shown))});
    return s;
}

// W = 30 on a balance of 500 aims at 560: 30 steps, then a jump from 530. W = 50 pays 100, which
// cuts the 200 steps to 100 with no jump left. A negative W gives no prize and no steps.
CountSteps WinnerCountSteps(std::int32_t balance, std::int32_t W) {
    CountSteps s;
    s.from = balance;
    std::int64_t prize = std::max<std::int64_t>(0, 2 * std::int64_t(W));
    s.to = saturated(balance + prize);
    s.ones =
        std::int32_t(std::min<std::int64_t>(W >= 50 ? 200 : std::max(0, W), s.to - std::int64_t(balance)));
    return s;
}

std::string PrizeText(std::int32_t prize) {
    return std::to_string(prize) + " X2";
}

void MatchCoins::start() {
    const GameManager& gm = GameManager::Instance();
    shownPrize_ = gm.commonCoins;
    shownBalance = gm.MyCoins;
}

void MatchCoins::CountPrize(std::int32_t change, zb::TextLabel* prize, zb::TextLabel* payout) {
    GameManager& gm = GameManager::Instance();
    // Leaves before any label or sound is touched.
    if (change == 0 || (change < 0 && gm.commonCoins <= 0))
        return;
    gm.commonCoins = std::max<std::int32_t>(0, saturated(std::int64_t(gm.commonCoins) + change));
    // A count still running goes on from what it shows toward the new prize.
    CountSteps steps = PrizeCountSteps(shownPrize_, gm.commonCoins - shownPrize_);
    std::int32_t J = std::abs(change);
    showText(payout, (change > 0 ? "+" : "-") + std::to_string(J));
    MatchSounds::PlayThen(&SoundController::SoundPlayCountingCoins);
    // The old count must stop first, or two routines would both move shownPrize_. If 120 is shown
    // on the way to 200 and a penalty of 100 comes, the new count runs from 120 down to 100.
    stopRoutine("PrizeCount");
    startRoutine(prizeCount(steps, prize, payout), "PrizeCount");
}

zb::Routine MatchCoins::prizeCount(CountSteps steps, zb::TextLabel* prize, zb::TextLabel* payout) {
    prizeCounting_ = true;
    int direction = steps.to >= steps.from ? 1 : -1;
    for (std::int32_t i = 0; i < steps.ones; ++i) {
        co_await zb::seconds(stepSeconds);
        shownPrize_ += direction;
        ++prizeSteps;
        setText(prize, PrizeText(shownPrize_));
    }
    if (shownPrize_ != steps.to) {
        co_await zb::seconds(stepSeconds);
        ++prizeSteps;
    }
    // Read from the record rather than from steps.to, so the text ends on the prize as it stands
    // now.
    shownPrize_ = GameManager::Instance().commonCoins;
    setText(prize, PrizeText(shownPrize_));
    hideText(payout);
    prizeCounting_ = false;
}

void MatchCoins::CountWinnerCoins(zb::TextLabel* balance, zb::TextLabel* plus, std::function<void()> then) {
    // A call during a running count is dropped together with its `then`.
    if (winnerCounting_)
        return;
    const GameManager& gm = GameManager::Instance();
    CountSteps steps = WinnerCountSteps(gm.MyCoins, gm.commonCoins);
    showText(plus, "+" + std::to_string(steps.to - steps.from));
    startRoutine(winnerCount(steps, balance, plus, std::move(then)), "WinnerCount");
}

zb::Routine MatchCoins::winnerCount(CountSteps steps, zb::TextLabel* balance, zb::TextLabel* plus,
                                    std::function<void()> then) {
    winnerCounting_ = true;
    shownBalance = steps.from;
    setText(balance, std::to_string(shownBalance));
    for (std::int32_t i = 0; i < steps.ones; ++i) {
        co_await zb::seconds(stepSeconds);
        setText(balance, std::to_string(++shownBalance));
    }
    // The wait is spent only when a jump remains, so the jump keeps the rhythm of the single
    // steps.
    if (shownBalance != steps.to)
        co_await zb::seconds(stepSeconds);
    shownBalance = steps.to;
    setText(balance, std::to_string(shownBalance));
    hideText(plus);
    winnerCounting_ = false;
    co_await zb::seconds(rematchDelay);
    if (then)
        then();
}

void MatchCoins::TransferCoins(zb::TextLabel* prize, zb::Object* coinEffect, std::function<void()> then) {
    // A prize count left running would write its number over the "0".
    stopRoutine("PrizeCount");
    shownPrize_ = 0;
    setText(prize, "0");
    CollectingEffectController* flight = nullptr;
    if (coinEffect) {
        coinEffect->setActive(true);
        flight = coinEffect->getComponent<CollectingEffectController>();
    }
    // itemsArrived is compared with its value before this flight: with 40 arrived earlier and 20
    // coins sent, the flight is over at 60. It has to be read before CollectItem starts the coins.
    int arrivedBefore = flight ? flight->itemsArrived : 0;
    transferring_ = true;
    if (flight)
        flight->CollectItem(transferCoins);
    // Cleared before the clips start, because without a sound component both callbacks run at once
    // and set it inside the PlayThen call.
    clipsDone_ = false;
    MatchSounds::PlayThen(&SoundController::SoundPlayCoinsTransfer, [this, w = alive_.watch()] {
        if (!AliveToken::gone(w))
            BigWinEffect([this] { clipsDone_ = true; });
    });
    startRoutine(afterTransfer(flight, arrivedBefore, std::move(then)), "Transfer");
}

zb::Routine MatchCoins::afterTransfer(CollectingEffectController* flight, int arrivedBefore,
                                      std::function<void()> then) {
    // The clips and the coins both end before the wipe (without sound the coins still take their time).
    float waited = 0;
    // Without a flight only the clips are awaited. The time limit ends the wait even if a clip or
    // a coin never reports back.
    while (waited < maxTransferSeconds &&
           (!clipsDone_ || (flight && flight->itemsArrived - arrivedBefore < transferCoins))) {
        co_await zb::nextFrame();
        waited += engine().time().deltaTime;
    }
    transferring_ = false;
    if (then)
        then();
}

void MatchCoins::BigWinEffect(std::function<void()> then) {
    // `then` is dropped if the component has gone by the time the clip ends.
    MatchSounds::PlayThen(&SoundController::SoundPlayBigWin, [w = alive_.watch(), then = std::move(then)] {
        if (!AliveToken::gone(w) && then)
            then();
    });
}
