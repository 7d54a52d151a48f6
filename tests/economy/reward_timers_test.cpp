// The chest and the free gift on the trusted clock.
#include "economy/chest_time.h"
#include "economy/free_coins_time.h"
#include "economy/reward_wait.h"
#include "economy/ticks.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// A trusted clock under the test's control.
class TestClock : public RewardClock {
public:
    bool reading = false;
    bool hasFailed = false;
    // Starts at a fixed moment that does not depend on the machine's clock. Only advanceSeconds
    // moves it; arrive passes its listeners the starting figure, whatever now has become.
    std::uint64_t now = ticks::fromMillisSince1900(3'913'000'000'000ULL);
    zb::Signal<bool, std::uint64_t> received;
    bool hasNetworkTime() const override { return reading; }
    bool failed() const override { return hasFailed; }
    std::uint64_t nowTicks() const override { return now; }
    zb::Connection subscribe(Listener l) override { return received.connect(std::move(l)); }
    // Plays the answer to a time request. A success latches reading, so a later failure does not
    // take the time away, while hasFailed follows the latest answer. Both flags are set before the
    // signal goes out, so a listener that queries the clock from its callback sees the new state.
    void arrive(bool success) {
        reading = reading || success;
        hasFailed = !success;
        received.invoke(success, success ? 3'913'000'000'000ULL : 0);
    }
    // The product is cut to whole ticks. Pass zero or more: converting a negative double to an
    // unsigned integer is undefined.
    void advanceSeconds(double s) { now += std::uint64_t(s * double(ticks::kPerSecond)); }
};

TEST(RewardArithmetic, RemainingTimeAndItsTexts) {
    const std::uint64_t start = ticks::fromMillisSince1900(1'000'000);
    struct Case {
        float msToWait;
        std::int64_t elapsedMs; // negative: a start later than now
        bool ready;
    };
    const Case cases[] = {
        {60000, 0, false},     {60000, 59999, false},
        {60000, 60000, false}, // r = 0 is not ready yet
        {60000, 60001, true},  {60000, 3600000, true},
        {60000, -5000, true}, // a start in the future counts as ready
    };
    for (const auto& c : cases) {
        // The product is signed and its cast wraps modulo 2^64, so adding a negative offset lands
        // before the start: -5000 ms from 1,000,000 gives 995,000.
        std::uint64_t now = start + std::uint64_t(c.elapsedMs * std::int64_t(ticks::kPerMillisecond));
        double r = RewardWait::remaining(c.msToWait, start, now);
        // Ready means strictly below zero, and only the sign is compared: 60000 - 59999 leaves 1
        // and waits, 60000 - 60001 leaves -1 and is ready.
        EXPECT_EQ(r < 0, c.ready) << c.elapsedMs << " ms after the start: " << r;
    }
    // 3725.4 s is 1 * 3600 + 2 * 60 + 5.4. Minutes and seconds are padded to two digits and the
    // hour is not; the fraction .4 does not round the seconds up.
    EXPECT_EQ(RewardWait::chestText(3725.4), "1h 02m 05s");
    EXPECT_EQ(RewardWait::giftText(3725.4), "1 : 02 : 05");
    EXPECT_EQ(RewardWait::chestText(59.2), "0h 00m 59s");
    EXPECT_EQ(RewardWait::chestText(7200), "2h 00m 00s");
    EXPECT_EQ(RewardWait::giftText(86399), "23 : 59 : 59");
}

// Holds one chest with its labels on a real engine. Tests move two things separately: the trusted
// time through clock, and the frames through step.
struct ChestRig : ::testing::Test {
    zb::Engine engine;
    TestClock clock;
    ChestTime* chest = nullptr;
    zb::UiText* timer = nullptr;
    zb::UiText* caption = nullptr;
    int lootBoxes = 0;
    // The game manager is shared by the whole process, so it is reset before each test to keep
    // coins from leaking over. This runs before the test body, which may therefore store a start
    // of its own before it calls make.
    void SetUp() override {
        zb::Prefs::useFile("");
        zb::log::setQuiet(true);
        GameManager::ResetInstance();
    }
    // Builds the chest and runs its first frame. Coins, clock and labels are all in place before
    // step, so no frame runs on a half-wired chest. The button starts non-interactable and the
    // timer starts as "--", which lets a test tell whether the chest has touched them.
    void make(int coins, float msToWait = 60000) {
        GameManager::Instance().MyCoins = coins;
        auto& canvas = zb::ui::canvas(engine);
        auto& button = zb::ui::button(canvas, "Rewards", "");
        button.setInteractable(false);
        timer = &zb::ui::text(canvas, "Timer", "--", 20);
        caption = &zb::ui::text(canvas, "Caption", "", 20);
        chest = &button.object().addComponent<ChestTime>();
        chest->msToWait = msToWait;
        chest->clock = &clock;
        chest->timertext = timer;
        chest->rewaredamounttext = caption;
        chest->ShowLootBox = [this] { ++lootBoxes; };
        step();
    }
    // Frames do not move TestClock, so a countdown changes between steps only if the test calls
    // advanceSeconds.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.frame(1.0f / 60);
    }
    bool stored() const { return zb::Prefs::shared().hasKey("LastCashTimeOpen"); }
};

TEST_F(ChestRig, APlayerWithEnoughCoinsIsNotOffered) {
    clock.reading = true;
    // 1000 is the first amount that gets no offer; the next test uses 999, the last one that does.
    // The clock already has a reading here, so the missing countdown is due to the coins alone.
    make(1000);
    EXPECT_EQ(caption->text(), "Rewards \n Stay Tune");
    EXPECT_FALSE(chest->offered());
    step(5);
    EXPECT_EQ(timer->text(), "--");
    EXPECT_FALSE(stored());
}

TEST_F(ChestRig, ANewWaitIsStoredOnlyOnceNetworkTimeIsKnown) {
    make(999);
    EXPECT_EQ(caption->text(), "Rewards \n 1000 Coins");
    EXPECT_TRUE(chest->chestButton->interactable());
    step(3);
    EXPECT_FALSE(stored()) << "no start may be stored before the clock has a reading";
    EXPECT_EQ(timer->text(), "--");
    clock.arrive(false); // a failed request: still nothing stored, and the countdown does not run
    step(3);
    EXPECT_FALSE(stored());
    EXPECT_EQ(timer->text(), "--");
    // A success after a failure is still taken up. The start stored is the clock's current tick
    // count as decimal text, which leaves the full 60 s to show.
    clock.arrive(true);
    step();
    ASSERT_TRUE(stored());
    EXPECT_EQ(zb::Prefs::shared().getString("LastCashTimeOpen"), std::to_string(clock.now));
    EXPECT_EQ(timer->text(), "0h 01m 00s");
    // 60 - 30.4 leaves 29.6 s, shown as 30: the text rounds to the nearest second.
    clock.advanceSeconds(30.4);
    step();
    EXPECT_EQ(timer->text(), "0h 00m 30s");
    EXPECT_EQ(lootBoxes, 0);
    // The total is now 60.4 s, so -0.4 s remains. Exactly 60 would leave zero, which still waits.
    clock.advanceSeconds(30);
    step();
    EXPECT_EQ(timer->text(), "Ready!");
    EXPECT_EQ(lootBoxes, 1);
    EXPECT_FALSE(chest->chestButton->interactable());
    step(5);
    EXPECT_EQ(lootBoxes, 1) << "the loot box opens once";
}

TEST_F(ChestRig, AStoredWaitRunsOnTheTrustedClockOnly) {
    struct Case {
        const char* name;
        std::int64_t storedAgoSeconds; // negative: a start later than the trusted time
        bool clockRead, clockFails;
        const char* timerText;
        int lootBoxes;
    };
    // The wait is 60 s in each case, so a start 15 s ago leaves 45 s and one 120 s ago is over.
    // Without a reading, even a wait that is long over stays at "--" and opens nothing.
    const Case cases[] = {
        {"ready", 120, true, false, "Ready!", 1},
        {"not ready", 15, true, false, "0h 00m 45s", 0},
        {"start in the future", -600, true, false, "Ready!", 1},
        {"clock not yet read", 120, false, false, "--", 0},
        {"clock failed", 120, false, true, "--", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zb::Prefs::shared().deleteAll();
        lootBoxes = 0;
        // The clock goes back to its initial time and flags before the start is worked out from
        // now.
        clock = TestClock();
        // A negative age wraps in the cast, so subtracting it moves the start forward: -600 puts
        // it 600 s after now.
        std::uint64_t start = clock.now - std::uint64_t(c.storedAgoSeconds * std::int64_t(ticks::kPerSecond));
        zb::Prefs::shared().setString("LastCashTimeOpen", std::to_string(start));
        clock.reading = c.clockRead;
        make(0);
        // The failure arrives after the first frame, so it meets a chest that is already waiting
        // for the time.
        if (c.clockFails)
            clock.arrive(false);
        step(2);
        EXPECT_EQ(timer->text(), c.timerText);
        EXPECT_EQ(lootBoxes, c.lootBoxes);
        EXPECT_EQ(zb::Prefs::shared().getString("LastCashTimeOpen"), std::to_string(start))
            << "a stored start is kept as it is";
        // The old chest goes before the next case, since it shares the clock, the stored key and
        // the lootBoxes counter with its successor.
        engine.destroy(chest->object());
        step();
    }
}

// Text that is not a number counts as no start at all: it is overwritten with the current time and
// the full 60 s begins again.
TEST_F(ChestRig, AnUnreadableStoredStartStartsANewWait) {
    zb::Prefs::shared().setString("LastCashTimeOpen", "yesterday");
    clock.reading = true;
    make(0);
    EXPECT_EQ(zb::Prefs::shared().getString("LastCashTimeOpen"), std::to_string(clock.now));
    EXPECT_EQ(timer->text(), "0h 01m 00s");
}

TEST(FreeGiftArithmetic, TheGiftWaitsOnTheSameClock) {
    zb::Engine engine;
    zb::Prefs::useFile("");
    GameManager::ResetInstance();
    TestClock clock;
    auto& canvas = zb::ui::canvas(engine);
    auto& button = zb::ui::button(canvas, "Free", "");
    auto& badge = zb::ui::child(canvas, "Badge");
    auto& gift = canvas.addComponent<FreeCoinsTime>();
    gift.clock = &clock;
    gift.freeButton = &button;
    gift.notiobj = &badge;
    // 3725.4 s in milliseconds, so that hours, minutes and seconds all show in the text.
    gift.msToWait = 3725400;
    gift.timertext = &zb::ui::text(canvas, "Timer", "", 20);
    engine.frame(1.0f / 60);

    GameManager::Instance().MyCoins = 2000;
    gift.StartFreeBonus();
    EXPECT_FALSE(zb::Prefs::shared().hasKey("freecoinopen")) << "1000 coins or more: no gift";
    EXPECT_FALSE(button.interactable());

    // The player now qualifies, but the clock has no reading, so the start is held back until the
    // time arrives.
    GameManager::Instance().MyCoins = 10;
    gift.StartFreeBonus();
    engine.frame(1.0f / 60);
    EXPECT_FALSE(zb::Prefs::shared().hasKey("freecoinopen"));
    clock.arrive(true);
    engine.frame(1.0f / 60);
    EXPECT_EQ(gift.timertext->text(), "1 : 02 : 05");
    EXPECT_FALSE(badge.activeSelf());
    // 3726 s is just past the 3725.4 s wait, so -0.6 s remains and both badge and button come on.
    clock.advanceSeconds(3726);
    engine.frame(1.0f / 60);
    EXPECT_TRUE(badge.activeSelf());
    EXPECT_TRUE(button.interactable());
}

} // namespace
