// A refused balance write puts the game record back, the caller is told, and no later write carries
// the refused change.
#include "game/game_manager.h"
#include "online/user_data_writes.h"
#include "refusing_writes.h"

namespace zb::test {
namespace {

// Checks what the game record, the server's data and the listeners show after chosen user-data
// writes are refused. startWith() gives a new player the same balances on the server and in
// GameManager, and refusedWrites then names the writes to refuse by their order, counted from 0.
// The record changes as soon as a write is requested; settle() brings the answers, after which
// record and server must agree again. Connections made inside loops are cut before the next round,
// because the signals are static.
class RefusedWrite : public RefusingWrites {
protected:
    void startWith(std::int32_t coins, std::int32_t cash = 0, const std::string& cues = "'1'") {
        signInNewPlayer();
        store({{"Coins", std::to_string(coins)}, {"Cash", std::to_string(cash)}, {"Cues", cues}});
        auto& g = GameManager::Instance();
        g.MyCoins = coins;
        g.MyCashs = cash;
        g.MyCues = cues;
        // store() is itself a write, so the count restarts after it and index 0 means the first
        // write the test makes.
        writes = 0;
    }
};

TEST_F(RefusedWrite, CoinUpdateIsPutBackAndReported) {
    startWith(1000);
    refusedWrites = {0};
    std::vector<std::pair<gamstate, std::string>> failed;
    int updated = 0;
    FabManager::OnCoinUpdateFailed.connectForever(
        [&](gamstate s, const std::string& m) { failed.emplace_back(s, m); });
    FabManager::OnCoinUpdated.connectForever([&](gamstate) { ++updated; });
    auto& fab = fabManager();

    fab.UpdateCoins(-300, gamstate::start_solo);
    EXPECT_EQ(GameManager::Instance().MyCoins, 700); // the record changes first
    settle();
    EXPECT_EQ(GameManager::Instance().MyCoins, 1000);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].first, gamstate::start_solo);
    EXPECT_EQ(failed[0].second, "This API method does not allow anonymous callers.");
    EXPECT_EQ(updated, 0);
    EXPECT_TRUE(logged("Coins updated error This API method does not allow anonymous callers."));

    // This is write 1, so it is accepted. Had it carried the refused -300 along, the server would
    // hold 750 instead of 1050.
    fab.UpdateCoins(50, gamstate::ready); // the next write carries only its own change
    settle();
    EXPECT_EQ(storedValues().at("Coins"), "1050");
    EXPECT_EQ(GameManager::Instance().MyCoins, 1050);
    EXPECT_EQ(updated, 1);
}

TEST_F(RefusedWrite, AWaitingWriteIsRecomputedFromTheConfirmedBalance) {
    struct Case {
        const char* name;
        std::set<int> refused;
        // The record right after the three calls: 1000, 700, 750, then -150 floored to 0. It is
        // the same in every case because no answer has arrived yet.
        std::int32_t shownBeforeAnswers;
        // The accepted changes applied in order to 1000. With the first refused: 1050, then 150.
        // With the second refused: 700, then -200 floored to 0. With the last refused: 700, then
        // 750. Simply adding a refused amount back to the shown 0 would give wrong results, as the
        // floor has already swallowed part of the last charge.
        std::int32_t stored;
        int failures;
    };
    // From 1000: -300 (floored at 0), then +50, then -900 (floored at 0).
    const Case cases[] = {
        {"all kept", {}, 0, 0, 0},
        {"first refused", {0}, 0, 150, 1},
        {"second refused", {1}, 0, 0, 1},
        {"last refused", {2}, 0, 750, 1},
        {"first two refused", {0, 1}, 0, 100, 2},
        {"all refused", {0, 1, 2}, 0, 1000, 3},
    };
    auto& fab = fabManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Signs in a new player each round, so no balance or waiting write of the previous case
        // plays a part.
        startWith(1000);
        refusedWrites = c.refused;
        int failures = 0;
        zb::Connection counting =
            FabManager::OnCoinUpdateFailed.connect([&](gamstate, const std::string&) { ++failures; });
        fab.UpdateCoins(-300, gamstate::ready);
        fab.UpdateCoins(50, gamstate::ready);
        fab.UpdateCoins(-900, gamstate::ready);
        EXPECT_EQ(GameManager::Instance().MyCoins, c.shownBeforeAnswers);
        settle();
        counting.disconnect();
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(storedValues().at("Coins"), std::to_string(c.stored));
        EXPECT_EQ(GameManager::Instance().MyCoins, c.stored); // the record ends where the back-end is
    }
}

// A purchase is two writes, the fee and then the cue list. When the fee is refused the second is
// not made, and the buyer is told once through the cue signal even though it was the coin step
// that failed.
TEST_F(RefusedWrite, AFailedFirstStepOfACuePurchaseCostsNothing) {
    startWith(1000);
    refusedWrites = {0};
    int cueUpdated = 0;
    std::vector<std::string> cueFailed;
    FabManager::OnCueUpdated.connectForever([&] { ++cueUpdated; });
    FabManager::OnCueUpdateFailed.connectForever([&](const std::string& m) { cueFailed.push_back(m); });
    fabManager().SetNewCue(300, 3);
    settle();
    EXPECT_EQ(GameManager::Instance().MyCoins, 1000);
    EXPECT_EQ(GameManager::Instance().MyCues, "'1'");
    // Compares the whole map, so an extra key written by the abandoned purchase would show up too.
    EXPECT_EQ(storedValues(),
              (std::map<std::string, std::string>{{"Cash", "0"}, {"Coins", "1000"}, {"Cues", "'1'"}}));
    EXPECT_EQ(cueUpdated, 0);
    EXPECT_EQ(cueFailed.size(), 1u);
    EXPECT_TRUE(loggedContaining("Coins updated error "));

    // Buying again later charges the fee once.
    fabManager().SetNewCue(300, 3);
    settle();
    EXPECT_EQ(storedValues().at("Coins"), "700");
    EXPECT_EQ(storedValues().at("Cues"), "'1';'3'");
    EXPECT_EQ(cueUpdated, 1);
}

// By the time the cue list is refused the server has already taken the fee, 1000 to 700, so
// putting the record back is not enough: the 300 must be returned by a further write. Only write 1
// is refused, so that one gets through.
TEST_F(RefusedWrite, AFailedSecondStepGivesTheFeeBack) {
    startWith(1000);
    refusedWrites = {1}; // the fee is kept, the cue list is refused
    std::vector<std::string> cueFailed;
    FabManager::OnCueUpdateFailed.connectForever([&](const std::string& m) { cueFailed.push_back(m); });
    fabManager().SetNewCue(300, 3);
    settle();
    EXPECT_EQ(cueFailed.size(), 1u);
    EXPECT_TRUE(loggedContaining("Bought cue error "));
    EXPECT_EQ(GameManager::Instance().MyCues, "'1'");
    EXPECT_EQ(GameManager::Instance().MyCoins, 1000);
    EXPECT_EQ(storedValues().at("Coins"), "1000");
    EXPECT_EQ(storedValues().at("Cues"), "'1'");
}

TEST_F(RefusedWrite, PlayFabManagerWritesArePutBackToo) {
    // Each case runs one PlayFabManager writer with its only write refused, then expects that
    // writer's key to be reported once and the starting value back in the record.
    struct Case {
        const char* name;
        std::function<void(PlayFabManager&)> run;
        const char* key;
        std::function<void(const GameManager&)> check;
    };
    const Case cases[] = {
        {"add coins", [](auto& p) { p.AddCoinsRequest(500); }, "Coins",
         [](auto& g) { EXPECT_EQ(g.MyCoins, 1000); }},
        {"deduct coins", [](auto& p) { p.DeductCoinsRequest(500); }, "Coins",
         [](auto& g) { EXPECT_EQ(g.MyCoins, 1000); }},
        {"add cash", [](auto& p) { p.AddCashRequest(5); }, "Cash", [](auto& g) { EXPECT_EQ(g.MyCashs, 20); }},
        {"deduct cash", [](auto& p) { p.DeductCashRequest(5); }, "Cash",
         [](auto& g) { EXPECT_EQ(g.MyCashs, 20); }},
        {"bought cue", [](auto& p) { p.UpdateBoughtCues(4); }, "Cues",
         [](auto& g) { EXPECT_EQ(g.MyCues, "'1'"); }},
        {"cue in use", [](auto& p) { p.SetUsedCue(2, 5, 4, 10); }, "UsedCue",
         [](auto& g) { EXPECT_EQ(g.qIndex, 0); }},
    };
    auto& pfm = playFabManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // startWith() sets only coins, cash and cues, so the cue-in-use fields need a new record
        // to be back at the 0 that the last case expects.
        GameManager::ResetInstance();
        startWith(1000, 20);
        refusedWrites = {0};
        std::vector<std::string> keys;
        zb::Connection listening = PlayFabManager::OnDataWriteFailed.connect(
            [&](const std::string& k, const std::string&) { keys.push_back(k); });
        c.run(pfm);
        settle();
        listening.disconnect();
        c.check(GameManager::Instance());
        EXPECT_EQ(keys, std::vector<std::string>{c.key});
    }
}

// The starting data covers several fields, and all of them must go back together: coins, cash,
// level and cue list. The completion callback must not run, since the sign-in would then go on
// with data the server never kept.
TEST_F(RefusedWrite, TheStartingDataIsPutBackAndTheSignInNotFinished) {
    startWith(0, 0, "'0'");
    refusedWrites = {0};
    bool completed = false;
    fabManager().GrantInitAccData([&] { completed = true; });
    EXPECT_EQ(GameManager::Instance().MyCoins, 1500);
    settle();
    EXPECT_FALSE(completed);
    EXPECT_EQ(GameManager::Instance().MyCoins, 0);
    EXPECT_EQ(GameManager::Instance().MyCashs, 0);
    EXPECT_EQ(GameManager::Instance().MyLevel, 0.0f);
    EXPECT_EQ(GameManager::Instance().MyCues, "'0'");
    EXPECT_TRUE(loggedContaining("Initial data add error "));
}

// The four values form one entry on the server, so a refusal must restore all of them. Starting
// from 1 rather than 0 tells a true restore from a mere reset.
TEST_F(RefusedWrite, ASwitchedCueIsPutBackWhenRefused) {
    startWith(1000);
    auto& g = GameManager::Instance();
    g.qIndex = 1;
    g.qPower = 1;
    g.qAim = 1;
    g.qTime = 1;
    refusedWrites = {0};
    std::vector<std::string> failed;
    FabManager::OnCueUpdateFailed.connectForever([&](const std::string& m) { failed.push_back(m); });
    fabManager().SwitchUsedCue(3, 6, 5, 12);
    EXPECT_EQ(g.qIndex, 3); // the player sees the new cue at once
    settle();
    EXPECT_EQ(g.qIndex, 1);
    EXPECT_EQ(g.qPower, 1);
    EXPECT_EQ(g.qAim, 1);
    EXPECT_EQ(g.qTime, 1);
    EXPECT_EQ(failed.size(), 1u);
    // A kept switch stays.
    fabManager().SwitchUsedCue(2, 5, 4, 10);
    settle();
    EXPECT_EQ(g.qIndex, 2);
    EXPECT_EQ(storedValues().at("UsedCue"), "'2';'5';'4';'10'");
}

// The completion callback is left empty because a refused write does not reach it; the second one
// gets the server's reason, exactly once.
TEST_F(RefusedWrite, ARefusedStartingDataWriteEndsTheSignInWithAFailure) {
    startWith(0, 0, "'0'");
    refusedWrites = {0};
    std::vector<std::string> reasons;
    fabManager().GrantInitAccData({}, [&](const std::string& m) { reasons.push_back(m); });
    settle();
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0], "This API method does not allow anonymous callers.");
}

// Nothing is expected to listen at this address, so the write ends in a connection error and not
// in an answer from the API, and the same put-back must follow.
TEST_F(RefusedWrite, NoServiceAtAllIsARefusalToo) {
    startWith(1000);
    auto offline = std::make_unique<playfab::PlayFabClient>(
        web_, playfab::PlayFabClient::Settings{kTitleId, "http://127.0.0.1:1"});
    // Only the queued writes are redirected, after the player was signed in and stored through the
    // working client. The lambda refers to the local client, so settle() must finish the write
    // before the test returns.
    online::UserDataWrites::shared().useClient([&]() -> playfab::PlayFabClient& { return *offline; });
    std::vector<std::string> failed;
    FabManager::OnCashUpdateFailed.connectForever(
        [&](gamstate, const std::string& m) { failed.push_back(m); });
    GameManager::Instance().MyCashs = 10;
    // Takes the record from 10 to 5 at once; the failure has to bring it back to 10.
    fabManager().UpdateCash(-5, gamstate::start_online);
    settle();
    EXPECT_EQ(GameManager::Instance().MyCashs, 10);
    ASSERT_EQ(failed.size(), 1u);
    // Checks only the beginning, as the rest of the text depends on how the connection failed.
    EXPECT_EQ(failed[0].rfind("Failed to contact server", 0), 0u) << failed[0];
}

} // namespace
} // namespace zb::test
