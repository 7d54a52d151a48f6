// The user-data value formats and reading rules, through the real client against the local server.
#include "game/game_manager.h"
#include "online/profile_keys.h"
#include "online/user_data_text.h"
#include "online_fixture.h"
#include "platform/ui/ui_text.h"

namespace zb::test {
namespace {

using Values = std::map<std::string, std::string>;
using playfab::UserDataPermission;

// The balances and cue state a case starts from. Cases fill it by position, so {0, 10} means no
// coins and 10 cash; reordering the fields would change them silently. `q` holds index, power, aim
// and time of the cue in use.
struct Record {
    std::int32_t coins = 0, cash = 0;
    std::string cues = "'1'";
    std::int32_t q[4] = {1, 1, 1, 1};
    float level = 0;
};

void put(const Record& r) {
    auto& g = GameManager::Instance();
    g.MyCoins = r.coins;
    g.MyCashs = r.cash;
    g.MyCues = r.cues;
    g.qIndex = r.q[0];
    g.qPower = r.q[1];
    g.qAim = r.q[2];
    g.qTime = r.q[3];
    g.MyLevel = r.level;
}

class ValueFormats : public OnlineTest {};

TEST_F(ValueFormats, WritesStoreTheExactTextsAndChangeTheRecordFirst) {
    // `run` gets both managers, as some calls belong to one and some to the other. `stored` is the
    // player's complete data after the call, while `permissions` names just the keys whose
    // permission the case checks.
    struct Case {
        const char* name;
        Record before;
        std::function<void(PlayFabManager&, FabManager&)> run;
        Values stored;
        std::map<std::string, UserDataPermission> permissions;
        std::function<void(const GameManager&)> record;
        const char* log;
    };
    // The calls that lower a balance differ. Deducting 300 from 200 stops at 0, as does
    // UpdateCoins(-300), but AddCoinsRequest(-100) on 50 gives -50 and SetNewCue(300, 2) on 100
    // gives -200. Permissions differ as well: DeductCoinsRequest writes Coins as Public,
    // UpdateCoins as Private.
    const Case cases[] = {
        {"deduct 300 coins from 200",
         {200},
         [](auto& p, auto&) { p.DeductCoinsRequest(300); },
         {{"Coins", "0"}},
         {{"Coins", UserDataPermission::Public}},
         [](auto& g) { EXPECT_EQ(g.MyCoins, 0); },
         "Coins updated successfull "},
        {"coin update of -300 on 200",
         {200},
         [](auto&, auto& f) { f.UpdateCoins(-300, gamstate::ready); },
         {{"Coins", "0"}},
         {{"Coins", UserDataPermission::Private}},
         [](auto& g) { EXPECT_EQ(g.MyCoins, 0); },
         "Coins updated successfull "},
        {"add 0 coins",
         {750},
         [](auto& p, auto&) { p.AddCoinsRequest(0); },
         {{"Coins", "750"}},
         {},
         [](auto& g) { EXPECT_EQ(g.MyCoins, 750); },
         "Coins updated successfull "},
        {"add has no lower bound",
         {50},
         [](auto& p, auto&) { p.AddCoinsRequest(-100); },
         {{"Coins", "-50"}},
         {},
         [](auto& g) { EXPECT_EQ(g.MyCoins, -50); },
         "Coins updated successfull "},
        {"add 1000000 coins",
         {1500},
         [](auto& p, auto&) { p.AddCoinsRequest(1000000); },
         {{"Coins", "1001500"}},
         {},
         [](auto& g) { EXPECT_EQ(g.MyCoins, 1001500); },
         "Coins updated successfull "},
        {"add cash",
         {0, 10},
         [](auto& p, auto&) { p.AddCashRequest(5); },
         {{"Cash", "15"}},
         {{"Cash", UserDataPermission::Private}},
         [](auto& g) { EXPECT_EQ(g.MyCashs, 15); },
         "Cash updated successfull "},
        {"deduct cash below zero",
         {0, 10},
         [](auto& p, auto&) { p.DeductCashRequest(20); },
         {{"Cash", "0"}},
         {{"Cash", UserDataPermission::Private}},
         [](auto& g) { EXPECT_EQ(g.MyCashs, 0); },
         "Cash updated successfull "},
        {"cash update",
         {0, 3},
         [](auto&, auto& f) { f.UpdateCash(100, gamstate::ready); },
         {{"Cash", "103"}},
         {},
         [](auto& g) { EXPECT_EQ(g.MyCashs, 103); },
         "Cash updated successfull "},
        {"buy cue 3, then cue 7",
         {},
         [](auto& p, auto&) {
             // The second purchase follows without a settle() between, so it has to find cue 3 in
             // the record already. Were the list changed only on the answer, the second write
             // would send '1';'7' and lose the 3.
             p.UpdateBoughtCues(3);
             p.UpdateBoughtCues(7);
         },
         {{"Cues", "'1';'3';'7'"}},
         {{"Cues", UserDataPermission::Public}},
         [](auto& g) { EXPECT_EQ(g.MyCues, "'1';'3';'7'"); },
         "Bought cue added"},
        {"cue purchase",
         {1000},
         [](auto&, auto& f) { f.SetNewCue(300, 3); },
         {{"Coins", "700"}, {"Cues", "'1';'3'"}},
         {{"Coins", UserDataPermission::Private}, {"Cues", UserDataPermission::Public}},
         [](auto& g) {
             EXPECT_EQ(g.MyCoins, 700);
             EXPECT_EQ(g.MyCues, "'1';'3'"); // the stored and the local list are the same
         },
         "Bought cue added"},
        {"cue purchase has no balance test",
         {100},
         [](auto&, auto& f) { f.SetNewCue(300, 2); },
         {{"Coins", "-200"}, {"Cues", "'1';'2'"}},
         {},
         [](auto& g) { EXPECT_EQ(g.MyCoins, -200); },
         "Bought cue added"},
        {"switch to cue 2 (PlayFabManager)",
         {},
         [](auto& p, auto&) { p.SetUsedCue(2, 5, 4, 10); },
         {{"UsedCue", "'2';'5';'4';'10'"}},
         {{"UsedCue", UserDataPermission::Public}},
         [](auto& g) {
             // The arguments 2, 5, 4, 10 become index, power, aim and time in that order.
             // FabManager's call of the same name, in the next case, stores the same text but
             // leaves the index at 1.
             EXPECT_EQ(g.qIndex, 2);
             EXPECT_EQ(g.qPower, 5);
             EXPECT_EQ(g.qAim, 4);
             EXPECT_EQ(g.qTime, 10);
         },
         "Cue changed playfab"},
        {"switch cue (FabManager) leaves the record",
         {},
         [](auto&, auto& f) { f.SetUsedCue(2, 5, 4, 10); },
         {{"UsedCue", "'2';'5';'4';'10'"}},
         {{"UsedCue", UserDataPermission::Private}},
         [](auto& g) { EXPECT_EQ(g.qIndex, 1); },
         "Switch cue good"},
        {"cue list update leaves the record",
         {},
         [](auto&, auto& f) { f.UpdateCues(5); },
         {{"Cues", "'1';'5'"}},
         {{"Cues", UserDataPermission::Public}},
         [](auto& g) { EXPECT_EQ(g.MyCues, "'1'"); },
         "Cues updated successfull "},
        {"one key",
         {},
         [](auto&, auto& f) { f.SetUserData("Level", "1.84"); },
         {{"Level", "1.84"}},
         {},
         [](auto&) {},
         "Level successfully updated"},
        {"starting data, account path",
         {0, 0, "'0'", {0, 0, 0, 0}, 0},
         [](auto&, auto& f) { f.GrantInitAccData({}); },
         {{"Coins", "1500"},
          {"Cash", "100"},
          {"Level", "1"},
          {"Cues", "'1'"},
          {"UsedCue", "'1';'1';'1';'1'"}},
         {},
         [](auto& g) {
             // The case starts from zeros and the list '0', so these values show what the call
             // itself set. The device path in the next case stores neither balance nor level.
             EXPECT_EQ(g.MyCoins, 1500);
             EXPECT_EQ(g.MyCashs, 100);
             EXPECT_EQ(g.MyLevel, 1.0f);
             EXPECT_EQ(g.MyCues, "'1'");
         },
         "Initial data added"},
        {"starting data, device path",
         {0, 0, "'0'"},
         [](auto& p, auto&) { p.SetInitNewAccountData(); },
         {{"Cues", "'1'"}, {"Offline", "'0'"}, {"UsedCue", "'1';'1';'1';'1'"}, {"Tutor", "0"}},
         {},
         [](auto& g) { EXPECT_EQ(g.MyCues, "'1'"); },
         "Initial data added"},
    };
    auto& pfm = playFabManager();
    auto& fab = fabManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new player starts with no stored keys, which the comparison of the whole data set
        // below relies on.
        signInNewPlayer();
        GameManager::ResetInstance();
        put(c.before);
        // Several cases expect the same text, so a line left from an earlier one could satisfy the
        // log test.
        logLines_.clear();
        c.run(pfm, fab);
        settle();
        auto all = stored();
        Values values;
        for (const auto& [k, r] : all)
            values[k] = r.Value;
        // The maps are compared whole, so a key the call wrongly adds fails the case just as a
        // missing one does.
        EXPECT_EQ(values, c.stored);
        for (const auto& [key, permission] : c.permissions)
            EXPECT_EQ(all[key].Permission, permission) << key;
        c.record(GameManager::Instance());
        EXPECT_TRUE(logged(c.log));
    }
}

TEST_F(ValueFormats, TheLabelShowsTheNewBalance) {
    signInNewPlayer();
    auto& pfm = playFabManager();
    auto& labelObject = engine_->createObject("CoinLabel");
    auto& label = labelObject.addComponent<UiText>();
    GameManager::Instance().MyCoins = 750;
    pfm.AddCoinsRequest(0, &label);
    EXPECT_EQ(label.text(), ""); // only once the write is kept
    settle();
    EXPECT_EQ(label.text(), "750");
    pfm.DeductCoinsRequest(50, &label);
    engine_->destroy(labelObject); // the scene goes before the answer comes
    settle();
    // 750 - 50 is kept although the label is gone: the answer must neither touch the dead label
    // nor undo the deduction.
    EXPECT_EQ(GameManager::Instance().MyCoins, 700);
}

TEST_F(ValueFormats, ReadingThePlayerDataFillsTheRecordInOrder) {
    struct Case {
        const char* name;
        Values data;
        // False where a bad value stops the reading, because the menu is loaded only after the
        // values have been read without a failure.
        bool menuLoads;
        std::function<void(const GameManager&)> check;
    };
    // The record starts at coins 5, cash 6, cue-in-use 9/9/9/9, cues "'0'", not offline.
    const Case cases[] = {
        {"nothing stored",
         {},
         true,
         [](auto& g) {
             EXPECT_EQ(g.MyCoins, 0); // absent balances read as 0
             EXPECT_EQ(g.MyCashs, 0);
             EXPECT_EQ(g.qIndex, 9); // absent cue-in-use and cue list leave the record as it was
             EXPECT_EQ(g.MyCues, "'0'");
             EXPECT_FALSE(g.Offline);
         }},
        {"everything",
         {{"Coins", "1500"},
          {"Cash", "7"},
          {"UsedCue", "'2';'5';'4';'10'"},
          {"Offline", "1"},
          {"Cues", "'1';'3'"}},
         true,
         [](auto& g) {
             EXPECT_EQ(g.MyCoins, 1500);
             EXPECT_EQ(g.MyCashs, 7);
             EXPECT_EQ(g.qIndex, 2);
             EXPECT_EQ(g.qPower, 5);
             EXPECT_EQ(g.qAim, 4);
             EXPECT_EQ(g.qTime, 10);
             // The bare text 1 turns this on. The three cases below give a quoted 0, a 1 with a
             // leading space and a quoted 1, and each leaves it false.
             EXPECT_TRUE(g.Offline);
             EXPECT_EQ(g.MyCues, "'1';'3'");
         }},
        {"written offline value", {{"Offline", "'0'"}}, true, [](auto& g) { EXPECT_FALSE(g.Offline); }},
        {"offline with spaces", {{"Offline", " 1"}}, true, [](auto& g) { EXPECT_FALSE(g.Offline); }},
        {"offline quoted one", {{"Offline", "'1'"}}, true, [](auto& g) { EXPECT_FALSE(g.Offline); }},
        {"pieces after the fourth",
         {{"UsedCue", "'3';'6';'7';'8';'99';'x'"}},
         true,
         [](auto& g) {
             // The first four pieces are used. The sixth, x, isn't a number, yet the menu loads,
             // so the surplus doesn't stop the reading.
             EXPECT_EQ(g.qIndex, 3);
             EXPECT_EQ(g.qTime, 8);
         }},
        {"numbers with spaces and sign",
         {{"Coins", " 42 "}, {"Cash", "+3"}},
         true,
         [](auto& g) {
             // Spaces around a balance and a leading plus are accepted, unlike the leading space
             // in the offline case above.
             EXPECT_EQ(g.MyCoins, 42);
             EXPECT_EQ(g.MyCashs, 3);
         }},
        {"coins not a number",
         {{"Coins", "abc"}, {"Cash", "7"}, {"Cues", "'1';'2'"}},
         false,
         [](auto& g) {
             EXPECT_EQ(g.MyCoins, 5); // the handling stops at "Coins"
             EXPECT_EQ(g.MyCashs, 6);
             EXPECT_EQ(g.MyCues, "'0'");
         }},
        {"coins beyond int32",
         {{"Coins", "2147483648"}, {"Cash", "7"}},
         false,
         [](auto& g) {
             // 2147483648 is one more than an int32 can hold. It stops the reading as plain text
             // would, rather than wrapping to a negative balance.
             EXPECT_EQ(g.MyCoins, 5);
             EXPECT_EQ(g.MyCashs, 6);
         }},
        {"cash not a number",
         {{"Coins", "10"}, {"Cash", "12x"}, {"Cues", "'1';'2'"}},
         false,
         [](auto& g) {
             // Coins come before cash, so the 10 has been kept by the time 12x fails. What was
             // read stays, and the cue list is not reached.
             EXPECT_EQ(g.MyCoins, 10);
             EXPECT_EQ(g.MyCashs, 6);
             EXPECT_EQ(g.MyCues, "'0'");
         }},
        {"a cue-in-use piece not a number",
         {{"UsedCue", "'2';'x';'4';'10'"}, {"Offline", "1"}, {"Cues", "'1';'2'"}},
         false,
         [](auto& g) {
             EXPECT_EQ(g.qIndex, 2); // read before the bad piece
             // The pieces go into the record one at a time: the 2 is in, x fails, and power, the
             // offline flag and the cue list keep their old values.
             EXPECT_EQ(g.qPower, 9);
             EXPECT_FALSE(g.Offline);
             EXPECT_EQ(g.MyCues, "'0'");
         }},
        {"a short cue-in-use record",
         {{"UsedCue", "'2';'5'"}},
         false,
         [](auto& g) {
             // A missing third piece stops the reading as a bad one does: power is set, aim keeps
             // its 9.
             EXPECT_EQ(g.qPower, 5);
             EXPECT_EQ(g.qAim, 9);
         }},
    };
    auto& pfm = playFabManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signInNewPlayer();
        if (!c.data.empty())
            store(c.data);
        GameManager::ResetInstance();
        auto& g = GameManager::Instance();
        // None of these balances or cue numbers is 0, so a field left alone can be told from one
        // that was read as 0.
        g.MyCoins = 5;
        g.MyCashs = 6;
        g.qIndex = g.qPower = g.qAim = g.qTime = 9;
        g.MyCues = "'0'";
        scenesLoaded_.clear();
        pfm.GetPlayerDataRequest();
        settle();
        runFor(1.2); // loadSceneMenu waits one second
        c.check(g);
        EXPECT_EQ(scenesLoaded_ == "2.Menu;", c.menuLoads) << scenesLoaded_;
    }
}

TEST_F(ValueFormats, ReadingLogsWhatItFound) {
    signInNewPlayer();
    store({{"Coins", "1500"}, {"Cash", "7"}, {"UsedCue", "'2';'5';'4';'10'"}, {"Cues", "'1';'3'"}});
    playFabManager().GetPlayerDataRequest();
    settle();
    for (const char* line :
         {"Got coins from playfab", "Got Cashs from playfab", "Using cue: 2", "Owned Cues: '1';'3'"})
        EXPECT_TRUE(logged(line)) << line;
}

TEST_F(ValueFormats, CoinsAndCashReadLeavesAbsentKeys) {
    struct Case {
        Values data;
        std::int32_t coins, cash;
        const char* coinLabel;
        const char* cashLabel;
    };
    // An absent key leaves both the record and the label as they were, where GetPlayerDataRequest
    // reads an absent balance as 0. In the last row x1 stops the reading, so the valid cash of 30
    // isn't taken either.
    const Case cases[] = {
        {{}, 5, 6, "", ""},
        {{{"Coins", "1200"}}, 1200, 6, "1200", ""},
        {{{"Coins", "1200"}, {"Cash", "30"}}, 1200, 30, "1200", "30"},
        {{{"Coins", "x1"}, {"Cash", "30"}}, 5, 6, "", ""}, // stops at "Coins"
    };
    auto& pfm = playFabManager();
    auto& coinLabel = engine_->createObject("Coins").addComponent<UiText>();
    auto& cashLabel = engine_->createObject("Cash").addComponent<UiText>();
    for (const auto& c : cases) {
        signInNewPlayer();
        if (!c.data.empty())
            store(c.data);
        GameManager::Instance().MyCoins = 5;
        GameManager::Instance().MyCashs = 6;
        // The rows share the labels, so the text of the row before must go; otherwise an untouched
        // label wouldn't be empty.
        coinLabel.setText("");
        cashLabel.setText("");
        // The cash label comes first here, the reverse of the coins-then-cash order in Case.
        pfm.GetCoinsAndCash(&cashLabel, &coinLabel);
        settle();
        EXPECT_EQ(GameManager::Instance().MyCoins, c.coins);
        EXPECT_EQ(GameManager::Instance().MyCashs, c.cash);
        EXPECT_EQ(coinLabel.text(), c.coinLabel);
        EXPECT_EQ(cashLabel.text(), c.cashLabel);
    }
}

TEST_F(ValueFormats, TheProfileReadBuildsProfileData) {
    struct Case {
        const char* name;
        Values data;
        // Whether the event is raised. A number that can't be read means no event, not one with
        // half-filled data.
        bool raised;
        ProfileData expected;
    };
    // The expected profile is filled by position: name, level, xp, coins, cash, cue pieces, cue
    // list. The pieces keep their quotes, and the stored PlayerName isn't taken over.
    const Case cases[] = {
        {"empty", {}, true, {}},
        {"everything",
         {{"Coins", "1500"},
          {"Cash", "100"},
          {"UsedCue", "'2';'5';'4';'10'"},
          {"Cues", "'1';'3'"},
          {"Level", "2.19"},
          {"Xp", "40"},
          {"PlayerName", "ignored"}},
         true,
         {"", 2.19f, 40, 1500, 100, {"'2'", "'5'", "'4'", "'10'"}, "'1';'3'"}},
        {"level as an integer", {{"Level", "1"}}, true, {"", 1.0f, 0, 0, 0, {}, ""}},
        {"coins not a number", {{"Coins", "many"}, {"Cash", "100"}}, false, {}},
        {"level not a number", {{"Coins", "1"}, {"Level", "one"}}, false, {}},
    };
    auto& fab = fabManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signInNewPlayer();
        if (!c.data.empty())
            store(c.data);
        // An optional tells a missing event from one that carries an empty profile, which the
        // first row expects.
        std::optional<ProfileData> got;
        zb::Connection reading =
            FabManager::OnUserDataRetrieved.connect([&](const ProfileData& d) { got = d; });
        fab.GetUserData();
        settle();
        // The handler writes to `got` by reference, and `got` ends with this pass of the loop, so
        // the connection must not outlive it. It is cut before the assertion, which can leave the
        // test.
        reading.disconnect();
        ASSERT_EQ(got.has_value(), c.raised);
        if (!got)
            continue;
        EXPECT_EQ(got->playerName, c.expected.playerName);
        EXPECT_EQ(got->level, c.expected.level);
        EXPECT_EQ(got->xp, c.expected.xp);
        EXPECT_EQ(got->coins, c.expected.coins);
        EXPECT_EQ(got->cash, c.expected.cash);
        EXPECT_EQ(got->usedcue, c.expected.usedcue);
        EXPECT_EQ(got->cues, c.expected.cues);
    }
}

TEST(ValueText, LevelsAndRecords) {
    EXPECT_EQ(userdata::floatText(1.0f), "1");
    // The sums are made in float, where 0.84 and 0.35 have no exact value; the text has to come
    // out as the short decimal without trailing error digits.
    EXPECT_EQ(userdata::floatText(1.0f + 0.84f), "1.84");
    EXPECT_EQ(userdata::floatText(1.84f + 0.35f), "2.19");
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest value can't
    // be given as one literal.
    EXPECT_EQ(userdata::intText(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(userdata::cueInUseRecord(2, 5, 4, 10), "'2';'5';'4';'10'");
    EXPECT_EQ(userdata::appendCue("'1'", 3), "'1';'3'");
    EXPECT_TRUE(userdata::ownsCue("'1';'13'", 13));
    // The 3 inside '13' doesn't count: the search has to match a whole quoted piece.
    EXPECT_FALSE(userdata::ownsCue("'1';'13'", 3));
}

} // namespace
} // namespace zb::test
