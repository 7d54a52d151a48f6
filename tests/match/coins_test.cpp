// The running prize's count-up and count-down, the winner's balance count-up, and the prize owed from
// solo wins ("WinDepts") with its payment at a menu start.
#include "game/coin_updates.h"
#include "game/game_manager.h"
#include "match/match_coins.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/render/text_label.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A MatchCoins with its four texts on a headless engine, and the prize and balance texts as they change.
struct CoinsFixture {
    zb::Engine engine;
    // These pointers do not own anything: the components belong to objects of the engine above and
    // last as long as it does.
    MatchCoins* coins = nullptr;
    zb::TextLabel *prize = nullptr, *payout = nullptr, *balance = nullptr, *plus = nullptr;
    std::vector<std::string> prizeTexts, balanceTexts;
    // Simulated seconds summed over all calls of run, used as the clock when a test has to find
    // out when a count ends.
    float elapsed = 0;

    CoinsFixture(int commonCoins, int myCoins) {
        zb::log::setQuiet(true);
        zb::Prefs::useFile("");
        // The manager is shared by the whole program, so it is reset first and given its coins
        // before MatchCoins is created.
        GameManager::ResetInstance();
        GameManager::Instance().commonCoins = commonCoins;
        GameManager::Instance().MyCoins = myCoins;
        auto label = [this](const char* name) {
            return &engine.createObject(name).addComponent<zb::TextLabel>();
        };
        prize = label("CommonPirzeText");
        payout = label("JokerPayoutText");
        balance = label("MyCoinsText");
        plus = label("WinnerCoinsUpText");
        coins = &engine.createObject("GameController").addComponent<MatchCoins>();
        // A frame of no length gets the new objects going while the clock stays at zero.
        engine.frame(0);
    }
    // Looks at both labels after each frame and notes a text only when it differs from the last
    // one noted. The first entry is thus what the first frame showed, and each later one is a
    // change. A change made and undone within one frame would not appear.
    void run(float seconds, float step = 0.01f) {
        for (float t = 0; t < seconds; t += step) {
            engine.frame(step);
            elapsed += step;
            if (prizeTexts.empty() || prizeTexts.back() != prize->text())
                prizeTexts.push_back(prize->text());
            if (balanceTexts.empty() || balanceTexts.back() != balance->text())
                balanceTexts.push_back(balance->text());
        }
    }
};

// A coin update that answers when the test says so.
struct ManualCoinUpdates : CoinUpdates {
    struct Call {
        int amount;
        gamstate state;
        std::function<void(bool)> kept;
    };
    std::vector<Call> calls;
    // Only stores the request. The payment stays open until answer is called, which lets a test do
    // things in between.
    void UpdateCoins(int amount, gamstate state, std::function<void(bool)> kept) override {
        calls.push_back({amount, state, std::move(kept)});
    }
    // Answers the latest request, so there must be one. The callback is moved out first because it
    // could lead to another request, and growing the list would move the stored callbacks while
    // one is running.
    void answer(bool kept) {
        auto done = std::move(calls.back().kept);
        if (done)
            done(kept);
    }
};

} // namespace

TEST(PrizeCount, BonusAndPenaltyChangeThePrizeAtOnceAndCountOnlyTheText) {
    struct Row {
        // ones is the number of single-coin steps, at most 50, and jump tells whether one last
        // step covers the rest. For 1000 + 100 the text counts to 1050 and then jumps to 1100: 51
        // steps.
        int prize, change;
        int finalPrize, ones;
        bool jump;
        const char* payout;
    } rows[] = {
        {1000, +100, 1100, 50, true, "+100"}, // 50 single steps, then a jump of 50
        {1000, +30, 1030, 30, false, "+30"},  // below 50: one step per coin
        {120, -300, 0, 50, true, "-300"},     // 50 steps down to 70, then a jump to 0, never below
        {30, -100, 0, 30, false, "-100"},     // the count stops at 0
        {500, -50, 450, 50, false, "-50"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.prize) + " by " + std::to_string(r.change));
        CoinsFixture f(r.prize, 0);
        f.prize->setText(PrizeText(r.prize));
        f.coins->CountPrize(r.change, f.prize, f.payout);
        // A win in this very shot already pays the changed prize.
        EXPECT_EQ(GameManager::Instance().commonCoins, r.finalPrize);
        EXPECT_TRUE(f.payout->object().activeSelf());
        EXPECT_EQ(f.payout->text(), r.payout);
        f.run(3.5f);
        EXPECT_FALSE(f.coins->prizeCounting());
        EXPECT_EQ(f.coins->prizeSteps, r.ones + (r.jump ? 1 : 0));
        ASSERT_FALSE(f.prizeTexts.empty());
        int direction = r.change > 0 ? 1 : -1;
        // One more than the steps, for the starting text: 52 entries for 1000 + 100, and 31 for
        // 1000 + 30, which has no jump.
        ASSERT_EQ(f.prizeTexts.size(), std::size_t(1 + r.ones + (r.jump ? 1 : 0)));
        for (int i = 1; i <= r.ones; ++i)
            EXPECT_EQ(f.prizeTexts[std::size_t(i)], PrizeText(r.prize + direction * i));
        EXPECT_EQ(f.prizeTexts.back(), PrizeText(r.finalPrize));
        EXPECT_FALSE(f.payout->object().activeSelf()) << "the payout text goes when the count ends";
    }
}

TEST(PrizeCount, APenaltyOnAnEmptyPrizeDoesNotStart) {
    CoinsFixture f(0, 0);
    // Hidden beforehand, so that the last check would notice if CountPrize had shown it.
    f.payout->object().setActive(false);
    f.coins->CountPrize(-100, f.prize, f.payout);
    f.run(1);
    EXPECT_EQ(GameManager::Instance().commonCoins, 0);
    EXPECT_EQ(f.coins->prizeSteps, 0);
    EXPECT_FALSE(f.payout->object().activeSelf());
}

TEST(PrizeCount, TheCountOfAThousandAndOneHundredTakesAboutTwoSeconds) {
    CoinsFixture f(1000, 0);
    f.coins->CountPrize(+100, f.prize, f.payout);
    // Still counting at 1.9 s and done at 2.2 s.
    f.run(1.9f);
    EXPECT_TRUE(f.coins->prizeCounting());
    f.run(0.3f);
    EXPECT_FALSE(f.coins->prizeCounting());
    EXPECT_EQ(f.prize->text(), "1100 X2");
}

TEST(PrizeCount, ASecondChangeWhileCountingGoesOnFromWhatIsShown) {
    CoinsFixture f(1000, 0);
    f.coins->CountPrize(+100, f.prize, f.payout);
    f.run(0.5f);
    // Half a second in, the first count is still under way. The prize itself is back at 1000 at
    // once, while the text has to turn round from wherever it stands and end on the same number.
    f.coins->CountPrize(-100, f.prize, f.payout);
    EXPECT_EQ(GameManager::Instance().commonCoins, 1000);
    f.run(3);
    EXPECT_EQ(f.prize->text(), "1000 X2");
    EXPECT_EQ(f.coins->shownPrize(), 1000);
}

TEST(WinnerCount, CountsTheDisplayUpByTwiceThePrizeAndThenLeadsOn) {
    struct Row {
        // W is the prize, of which the winner gets twice. For 30, the text goes from 500 to 530 in
        // single steps and jumps to 560; for 1000, it goes to 700 and jumps to 2500.
        int W, balance, ones;
    } rows[] = {
        {30, 500, 30},    // below 50: W single steps, then the jump to +60
        {1000, 500, 200}, // 200 single steps, then the jump to +2000
        {60, 500, 120},   // 200 steps would pass the new balance: it stops there
        {0, 500, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("W " + std::to_string(r.W));
        CoinsFixture f(r.W, r.balance);
        bool ledOn = false;
        float endedAt = -1;
        f.coins->CountWinnerCoins(f.balance, f.plus, [&] { ledOn = true; });
        EXPECT_EQ(f.plus->text(), "+" + std::to_string(2 * r.W));
        // One frame per turn, so the end is known to 0.01 s. The limit of 20 s keeps a count that
        // never ends from hanging the test.
        do
            f.run(0.01f);
        while (f.coins->winnerCounting() && f.elapsed < 20);
        endedAt = f.elapsed;
        int target = r.balance + 2 * r.W;
        EXPECT_EQ(f.balance->text(), std::to_string(target));
        EXPECT_FALSE(f.plus->object().activeSelf());
        // Each step shows one more; none passes the new balance.
        for (std::size_t i = 1; i < f.balanceTexts.size(); ++i)
            EXPECT_LE(std::stoi(f.balanceTexts[i]), target);
        // The starting text, the single steps, and the jump if the steps fall short of twice the
        // prize: 32 texts for 30, 121 for 60 and just one for 0.
        EXPECT_EQ(f.balanceTexts.size(), std::size_t(1 + r.ones + (r.ones < 2 * r.W ? 1 : 0)));
        EXPECT_EQ(GameManager::Instance().MyCoins, r.balance)
            << "the display only: the debt pays the balance";
        // 1.4 s and then 1.6 s after the end enclose the pause of 1.5 s before the callback.
        f.run(1.4f);
        EXPECT_FALSE(ledOn) << "1.5 s after the count";
        f.run(0.2f);
        EXPECT_TRUE(ledOn);
        EXPECT_GT(endedAt, 0);
    }
}

TEST(CoinDepts, TwoSoloWinsPayBothPrizesOnceAtTheNextMenuStart) {
    zb::Prefs::useFile("");
    zb::log::setQuiet(true);
    GameManager::ResetInstance();
    ManualCoinUpdates backend;
    GameManager::SetCoinUpdates(&backend);
    GameManager& gm = GameManager::Instance();

    GameManager::AddCoinDepts(2400);
    GameManager::AddCoinDepts(1000);
    EXPECT_EQ(GameManager::CoinDepts(), 3400) << "the second win adds to the first";

    gm.SettleCoinDepts();
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_EQ(backend.calls[0].amount, 3400);
    EXPECT_EQ(backend.calls[0].state, gamstate::ready);
    gm.SettleCoinDepts(); // the other menu starts while the payment is on its way
    EXPECT_EQ(backend.calls.size(), 1u) << "one payment at a time";
    EXPECT_EQ(GameManager::CoinDepts(), 3400) << "kept until the back-end confirms";

    // The debt is now 4000 with 3400 of it being paid. The confirmation has to take off the amount
    // that was sent; clearing the debt would lose these 600.
    GameManager::AddCoinDepts(600); // a win recorded meanwhile
    backend.answer(true);
    EXPECT_EQ(GameManager::CoinDepts(), 600) << "only what was paid leaves the debt";

    gm.SettleCoinDepts();
    ASSERT_EQ(backend.calls.size(), 2u);
    EXPECT_EQ(backend.calls[1].amount, 600);
    backend.answer(false);
    EXPECT_EQ(GameManager::CoinDepts(), 600) << "a refused payment stays owed";
    // The refusal also ends the payment under way, or this call would be held back like the second
    // one above.
    gm.SettleCoinDepts();
    ASSERT_EQ(backend.calls.size(), 3u);
    backend.answer(true);
    // A debt paid in full removes the stored key and does not leave a zero behind.
    EXPECT_FALSE(zb::Prefs::shared().hasKey("WinDepts"));

    gm.SettleCoinDepts();
    EXPECT_EQ(backend.calls.size(), 3u) << "nothing owed, nothing paid";
    // The manager keeps a pointer to the local back-end, so it must be cleared before that goes
    // out of scope.
    GameManager::SetCoinUpdates(nullptr);
}

TEST(CoinDepts, WithoutABackEndTheDebtIsKept) {
    zb::Prefs::useFile("");
    zb::log::setQuiet(true);
    GameManager::ResetInstance();
    // Set explicitly, because the back-end is kept outside the instance and is set by other tests.
    GameManager::SetCoinUpdates(nullptr);
    GameManager::AddCoinDepts(1400);
    GameManager::Instance().SettleCoinDepts();
    EXPECT_EQ(GameManager::CoinDepts(), 1400);
}
