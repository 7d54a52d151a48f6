/*
 * Checks the process-wide game record and the constants around it: its defaults, its survival
 * across scene changes, enum values, message texts and a setting. The last tests follow a deferred
 * prize from PurchaseCoinDepts to the coin back end and back through the kept callback, which
 * decides whether the stored WinDepts debt is deleted.
 */
#include "game/coin_updates.h"
#include "game/game_manager.h"
#include "game/gamstate.h"
#include "game/static_string.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/settings.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

struct GameManagerTest : ::testing::Test {
    // The record and its coin back end are shared by all tests in the process, so both are reset
    // before each test here; otherwise coins or a back end from one test would show up in the
    // next.
    void SetUp() override {
        zb::log::setQuiet(true);
        zb::Prefs::useFile("");
        GameManager::ResetInstance();
        GameManager::SetCoinUpdates(nullptr);
    }
    // Tests register a RecordingCoins that lives on their own stack, so the pointer is cleared
    // once the test body has ended.
    void TearDown() override { GameManager::SetCoinUpdates(nullptr); }
};

// Plays the coin back end: it records each request and, unless told to refuse, adds the amount to
// MyCoins. It calls kept before returning, so results can be checked directly after the request.
struct RecordingCoins : CoinUpdates {
    std::vector<std::pair<int, gamstate>> calls;
    bool refuse = false;
    void UpdateCoins(int amount, gamstate state, std::function<void(bool)> kept) override {
        calls.emplace_back(amount, state);
        if (!refuse)
            GameManager::Instance().MyCoins += amount;
        // The callback may be empty, and calling an empty std::function throws.
        if (kept)
            kept(!refuse);
    }
};

} // namespace

TEST_F(GameManagerTest, FirstAccessHasTheConstructionDefaults) {
    const GameManager& g = GameManager::Instance();
    EXPECT_EQ(g.payoutCoins, 1000);
    // The single quotes are part of the stored text.
    EXPECT_EQ(g.MyCues, "'0'");
    EXPECT_TRUE(g.CurrentPottedBalls.empty());
    EXPECT_TRUE(g.L_CurrentPottedBalls.empty());
    EXPECT_TRUE(g.R_CurrentPottedBalls.empty());
    for (int v : {g.MyCoins, g.MyCashs, g.MyRank, g.qIndex, g.qPower, g.qAim, g.qTime, g.ai_qIndex,
                  g.ai_qPower, g.ai_qAim, g.ai_qTime, g.jokerPayoutCoins, g.commonCoins, g.entryCoins,
                  g.tableNumber, g.cardBackNumber})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(g.MyLevel, 0.0f);
    for (bool b : {g.isMatching, g.isSuper, g.MatchIt, g.iWon, g.iLost, g.Solo, g.OppBot, g.Offline}) {
        EXPECT_FALSE(b);
    }
    EXPECT_TRUE(g.MyUserName.empty() && g.OppUserName.empty() && g.PlayFabId.empty());
    EXPECT_FALSE(g.Myavatar);
    EXPECT_FALSE(g.Oppavatar);
}

TEST_F(GameManagerTest, OneRecordThatOutlivesSceneChanges) {
    zb::Engine engine;
    engine.registerScene("3.Solo", [](zb::Engine& e) { e.createObject("table"); });
    engine.registerScene("2.Menu", [](zb::Engine& e) { e.createObject("menu"); });
    engine.loadScene("3.Solo");
    engine.frame(0.01f);
    GameManager::Instance().MyCoins = 4321;
    GameManager::Instance().CurrentPottedBalls = {3, 9};
    // The values were written while the first scene was loaded and are read back after a frame in
    // the second.
    engine.loadScene("2.Menu");
    engine.frame(0.01f);
    EXPECT_EQ(&GameManager::Instance(), &GameManager::Instance());
    EXPECT_EQ(GameManager::Instance().MyCoins, 4321);
    EXPECT_EQ(GameManager::Instance().CurrentPottedBalls, (std::vector<int>{3, 9}));
}

TEST(GamstateTest, MembersHaveTheirWireValues) {
    EXPECT_EQ(static_cast<int>(gamstate::ready), 0);
    EXPECT_EQ(static_cast<int>(gamstate::start_solo), 1);
    EXPECT_EQ(static_cast<int>(gamstate::start_online), 2);
    EXPECT_EQ(static_cast<int>(gamstate::end), 3);
    // Fixes the enum at four bytes; a different size stops compilation.
    static_assert(sizeof(gamstate) == 4);
}

TEST(StaticStringTest, FoulMessagesAreUniqueAndExact) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {StaticString::faultCueBallDidntStrike, "DIDN'T HIT BALL"},
        {StaticString::potedCueBall, "CUE DROP"},
        {StaticString::potedJokerBall, "You poted Joker ball"},
        {StaticString::invalidStrike, "Invalid Strike"},
        {StaticString::invalidShotNoBandContact, "NO CONTACT"},
        {StaticString::noLicsense, "NO JOKER"},
        {StaticString::noJkPoted, "JOKER FAIL"},
        {StaticString::wrongNumber, "WRONG NUMBER"},
        {StaticString::runOutOfTime, "ran out of time"},
        {StaticString::waitingForOpponent, "Waiting for your opponent"},
        {StaticString::waitingForOpponentReconnect, "Waiting for opponent..."},
    };
    std::set<std::string> seen;
    for (const auto& [constant, text] : table) {
        EXPECT_EQ(constant, text);
        // insert reports false in second when the text is already in the set, so two messages with
        // equal wording fail here.
        EXPECT_TRUE(seen.insert(constant).second) << constant << " is not unique";
    }
    EXPECT_NE(StaticString::noLicsense, StaticString::noJkPoted);
    EXPECT_EQ(StaticString::MyCoinCache, "my_coin_cache");
    EXPECT_EQ(StaticString::Telcom_Apitype, "Direct");
    EXPECT_EQ(StaticString::Telcom_Currency, "MMK");
}

TEST(StaticStringTest, BucketNameIsASetting) {
    // The bucket name is looked up in the shared settings, so it must be set before the call.
    zb::Settings::shared().set(StaticString::kBucketNameSetting, "my-bucket");
    EXPECT_EQ(StaticString::AWS_S3_BucketName(), "my-bucket");
}

TEST_F(GameManagerTest, DeferredPrizeIsSentTaggedReadyAndTheDebtDeletedOnceKept) {
    RecordingCoins coins;
    GameManager::SetCoinUpdates(&coins);
    GameManager::Instance().MyCoins = 100;
    // The debt is stored first, as it would be while a prize is waiting. A confirmed request
    // raises the coins from 100 to 900 and removes the key.
    zb::Prefs::shared().setInt("WinDepts", 800);
    GameManager::Instance().PurchaseCoinDepts(800);
    ASSERT_EQ(coins.calls.size(), 1u);
    EXPECT_EQ(coins.calls[0].first, 800);
    EXPECT_EQ(coins.calls[0].second, gamstate::ready);
    EXPECT_EQ(GameManager::Instance().MyCoins, 900);
    EXPECT_FALSE(zb::Prefs::shared().hasKey("WinDepts"));
}

// The request is still sent once, but kept receives false, so the debt stays at 800.
TEST_F(GameManagerTest, DeferredPrizeRefusedByTheBackEndIsKeptForLater) {
    RecordingCoins coins;
    coins.refuse = true;
    GameManager::SetCoinUpdates(&coins);
    zb::Prefs::shared().setInt("WinDepts", 800);
    GameManager::Instance().PurchaseCoinDepts(800);
    ASSERT_EQ(coins.calls.size(), 1u);
    EXPECT_EQ(zb::Prefs::shared().getInt("WinDepts"), 800);
}

// SetUp left no back end registered. The call must cope with that, keep the debt and credit
// nothing, so MyCoins stays 0.
TEST_F(GameManagerTest, DeferredPrizeWithoutABackEndIsKeptForLater) {
    zb::Prefs::shared().setInt("WinDepts", 800);
    GameManager::Instance().PurchaseCoinDepts(800);
    EXPECT_EQ(zb::Prefs::shared().getInt("WinDepts"), 800);
    EXPECT_EQ(GameManager::Instance().MyCoins, 0);
}
