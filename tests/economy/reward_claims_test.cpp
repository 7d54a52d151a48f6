// Claiming the chest, skipping its wait for cash, and claiming the free gift, against the real local
// back-end: a reward's stored start goes only once its coins are kept, and coins for the skipped wait
// come only after the cash charge is kept.
#include "economy/chest_time.h"
#include "economy/free_coins_time.h"
#include "economy/ticks.h"
#include "game/game_manager.h"
#include "online/user_data_writes.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_factory.h"
#include "refusing_writes.h"

#include <set>

namespace zb::test {
namespace {

// A clock that has its reading.
class ReadClock : public RewardClock {
public:
    // The reading stands still during a test, so how much of a wait has passed depends only on the
    // start stored in Prefs and not on how long the test takes.
    std::uint64_t now = ticks::fromMillisSince1900(3'913'000'000'000ULL);
    bool hasNetworkTime() const override { return true; }
    bool failed() const override { return false; }
    std::uint64_t nowTicks() const override { return now; }
    // The listener is dropped and an empty connection returned: the reading is there from the
    // beginning, so there is nothing to announce later.
    zb::Connection subscribe(Listener) override { return {}; }
};

class RewardClaims : public RefusingWrites {
protected:
    // The chest and the gift keep a pointer to this clock, so it belongs to the fixture and not to
    // a single helper.
    ReadClock clock;

    void startWith(int coins, int cash) {
        signInNewPlayer("rewards");
        store({{"Coins", std::to_string(coins)}, {"Cash", std::to_string(cash)}});
        // No profile is read in these tests, so GameManager is set by hand to the same balance the
        // back-end holds.
        GameManager::Instance().MyCoins = coins;
        GameManager::Instance().MyCashs = cash;
        fabManager();
        // Makes 0 in refusedWrites stand for the first write of the first claim.
        writes = 0;
    }
    // A chest whose wait has passed (its start stored an hour ago).
    ChestTime& readyChest() {
        // The start lies 3600 seconds back and the wait is 60000 ms, or 60 seconds, so it is over.
        // It is stored before the chest is created, so the chest finds it from its first frame.
        Prefs::shared().setString("LastCashTimeOpen", std::to_string(clock.now - 3600 * ticks::kPerSecond));
        auto& canvas = ui::canvas(*engine_);
        auto& button = ui::button(canvas, "Rewards", "");
        auto& chest = button.object().addComponent<ChestTime>();
        chest.clock = &clock;
        chest.msToWait = 60000;
        step();
        step();
        return chest;
    }
    // No start is stored here; the chest stores its own while the steps run. Its wait of 3600000
    // ms is one hour, which cannot pass on a clock that stands still.
    ChestTime& waitingChest() {
        auto& canvas = ui::canvas(*engine_);
        auto& button = ui::button(canvas, "Rewards", "");
        auto& chest = button.object().addComponent<ChestTime>();
        chest.clock = &clock;
        chest.msToWait = 3600000;
        step();
        step();
        return chest;
    }
    // Turns a claim that answers through a callback into a plain return value. If no answer comes,
    // the expectation fails and Refused is returned, so the caller still gets a value.
    ChestTime::ClaimResult
    claim(const std::function<void(std::function<void(ChestTime::ClaimResult)>)>& start) {
        std::optional<ChestTime::ClaimResult> result;
        start([&](ChestTime::ClaimResult r) { result = r; });
        EXPECT_TRUE(pumpUntil([&] { return result.has_value(); }));
        // The answer may arrive before everything has finished, so the rest is run through before
        // the caller reads the stored values.
        settle();
        return result.value_or(ChestTime::ClaimResult::Refused);
    }
    // std::stoi throws on an empty text, so a value that was never stored ends the test with an
    // error instead of reading as 0.
    int storedInt(const std::string& key) { return std::stoi(storedValues()[key]); }
};

TEST_F(RewardClaims, TheChestsStartIsDeletedOnlyOnceItsCoinsAreKept) {
    startWith(200, 0);
    ChestTime& chest = readyChest();
    ASSERT_TRUE(chest.claimable());
    // Refuses the write that would add the coins, the first write this claim makes.
    refusedWrites = {0};
    EXPECT_EQ(claim([&](auto done) { chest.ClaimLootBox(done); }), ChestTime::ClaimResult::Refused);
    EXPECT_TRUE(Prefs::shared().hasKey("LastCashTimeOpen")) << "a refused write leaves the chest claimable";
    EXPECT_EQ(GameManager::Instance().MyCoins, 200);
    EXPECT_EQ(storedInt("Coins"), 200);
    EXPECT_TRUE(chest.claimable());

    // The same claim is repeated with the start still stored, and this time its write is kept: 200
    // coins become 1200.
    EXPECT_EQ(claim([&](auto done) { chest.ClaimLootBox(done); }), ChestTime::ClaimResult::Claimed);
    EXPECT_FALSE(Prefs::shared().hasKey("LastCashTimeOpen"));
    EXPECT_EQ(storedInt("Coins"), 1200);
    EXPECT_EQ(claim([&](auto done) { chest.ClaimLootBox(done); }), ChestTime::ClaimResult::NotReady)
        << "one chest, one claim";
    EXPECT_EQ(storedInt("Coins"), 1200);
}

TEST_F(RewardClaims, SkippingTheWaitForCash) {
    struct Case {
        int cash;
        bool refuseCharge, refuseCoins;
        ChestTime::ClaimResult result;
        int coins, cashAfter;
        bool keyKept;
    };
    // Skipping costs 10 cash and the chest pays 1000 coins. With 10 cash that gives 1100 coins and
    // 0 cash; with 9 nothing changes.
    const Case cases[] = {
        {10, false, false, ChestTime::ClaimResult::Claimed, 1100, 0, false}, // exactly 10 cash is enough
        {9, false, false, ChestTime::ClaimResult::NotEnoughCash, 100, 9, true},
        {25, true, false, ChestTime::ClaimResult::Refused, 100, 25, true}, // no coins without the charge
        // Paid for but not credited: the chest stays claimable, and its claim costs nothing more.
        {25, false, true, ChestTime::ClaimResult::Refused, 100, 15, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("cash " + std::to_string(c.cash) + (c.refuseCharge ? ", charge refused" : "") +
                     (c.refuseCoins ? ", coins refused" : ""));
        // Some cases leave the chest's start in Prefs. It is removed so that the next chest starts
        // a wait of its own.
        Prefs::shared().deleteAll();
        startWith(100, c.cash);
        ChestTime& chest = waitingChest();
        ASSERT_TRUE(chest.offered());
        ASSERT_TRUE(Prefs::shared().hasKey("LastCashTimeOpen"));
        refusedWrites.clear();
        // The two writes have a fixed order: number 0 is the cash charge and number 1 the coins.
        // Refusing 0 must therefore leave both balances as they were.
        if (c.refuseCharge)
            refusedWrites.insert(0);
        if (c.refuseCoins)
            refusedWrites.insert(1);
        EXPECT_EQ(claim([&](auto done) { chest.BuyTimeWithCash(done); }), c.result);
        EXPECT_EQ(storedInt("Coins"), c.coins);
        EXPECT_EQ(storedInt("Cash"), c.cashAfter);
        EXPECT_EQ(GameManager::Instance().MyCoins, c.coins);
        EXPECT_EQ(Prefs::shared().hasKey("LastCashTimeOpen"), c.keyKept);
        // In this case 25 cash has become 15 without any coins. The second try must add the 1000
        // coins and leave the cash at 15, since a second charge would bring it down to 5.
        if (c.refuseCoins) {
            refusedWrites.clear();
            EXPECT_EQ(claim([&](auto done) { chest.BuyTimeWithCash(done); }),
                      ChestTime::ClaimResult::Claimed);
            EXPECT_EQ(storedInt("Coins"), 1100);
            EXPECT_EQ(storedInt("Cash"), 15);
        }
        // Each case builds its own chest, so the old one is removed before the next player signs
        // in.
        engine_->destroy(chest.object());
        step();
    }
}

TEST_F(RewardClaims, TheFreeGiftIsKeptClaimableUntilItsCoinsAreKept) {
    startWith(0, 0);
    // The start is 7200 seconds old against a wait of 60 seconds, so the gift is due.
    Prefs::shared().setString("freecoinopen", std::to_string(clock.now - 7200 * ticks::kPerSecond));
    auto& canvas = ui::canvas(*engine_);
    auto& button = ui::button(canvas, "Free", "");
    auto& gift = canvas.addComponent<FreeCoinsTime>();
    gift.clock = &clock;
    gift.freeButton = &button;
    gift.msToWait = 60000;
    step();
    gift.StartFreeBonus();
    step();
    ASSERT_TRUE(gift.claimable());
    EXPECT_TRUE(button.interactable());

    // Only write 0 is refused. If the second press sent a write of its own, that would be number 1
    // and would be kept, and the stored coins would read 1000 instead of 0.
    refusedWrites = {0};
    gift.ReceiveGiftCoins();
    gift.ReceiveGiftCoins(); // a second press while the first claim is on its way
    settle();
    EXPECT_TRUE(Prefs::shared().hasKey("freecoinopen"));
    EXPECT_EQ(storedInt("Coins"), 0);
    EXPECT_TRUE(gift.claimable()) << "offered again after the refusal";
    EXPECT_TRUE(button.interactable());

    // The refusal must also have ended the first claim, or this press would be ignored like the
    // second one above.
    gift.ReceiveGiftCoins();
    settle();
    EXPECT_FALSE(Prefs::shared().hasKey("freecoinopen"));
    EXPECT_EQ(storedInt("Coins"), 1000);
    gift.ReceiveGiftCoins();
    settle();
    EXPECT_EQ(storedInt("Coins"), 1000) << "one gift, one claim";
    // With the start deleted there is nothing to claim, and the button has to show that by being
    // disabled.
    EXPECT_FALSE(button.interactable());
}

} // namespace
} // namespace zb::test
