// The lobby's player profile and the statistic and leaderboard operations, against the local server.
#include "game/game_manager.h"
#include "online/user_profile.h"
#include "online_fixture.h"
#include "platform/core/prefs.h"
#include "platform/render/resources.h"

namespace zb::test {
namespace {

// Drives the lobby's UserProfile through its start-up reads and its later operations, and compares
// its signals, the GameManager record, the log and the server's data. A test first puts data on
// the server with player() and otherPlayer(), then calls lobby(), which adds the profile and runs
// one frame, and then settle(), which lets the answers in. Listeners connected between lobby() and
// settle() see the start-up answers but miss what is raised during start; those connected after
// settle() count only what the test itself causes.
struct CountingBonus : FreeBonus {
    int started = 0;
    void StartFreeBonus() override { ++started; }
};

class Profile : public OnlineTest {
protected:
    // The leaderboard is shared by every player of a server; these tests need their own.
    bool freshServer() const override { return true; }

    void SetUp() override {
        OnlineTest::SetUp();
        // Serves a small picture for any path under the prefix, so no image files are needed. The
        // colour depends only on the length of the path, so avatar1 and avatar3 have equal pixels
        // and cannot be told apart by content.
        Resources::registerProvider("Avatars/", [](std::string_view path) -> std::optional<Picture> {
            Picture p(2, 2);
            p.set(0, 0, Color(float(path.size()) / 100, 0, 0, 1));
            return p;
        });
    }
    // The provider is registered process-wide and would otherwise stay in place for later tests.
    void TearDown() override {
        Resources::reset();
        OnlineTest::TearDown();
    }

    // Another player with a highscore, posted through a client of its own.
    void otherPlayer(const std::string& name, std::int32_t score) {
        // This client lives only as long as this function, and its callbacks refer to locals, so
        // the function waits for both calls before it returns.
        auto other = otherClient(web_, backend_->baseAddress());
        // Each of the two calls after the sign-in adds one, and the wait ends at 2. A failure sets
        // 3, so it ends the wait as well, even when the sign-in fails and neither call is sent.
        int done = 0;
        auto fail = [&](const playfab::PlayFabError& e) {
            ADD_FAILURE() << e.ErrorMessage;
            done = 3;
        };
        other->LoginWithCustomID(
            {name, true},
            [&](const playfab::LoginResult&) {
                other->UpdateUserTitleDisplayName(
                    {name}, [&](const auto&) { ++done; }, fail);
                other->UpdatePlayerStatistics(
                    {{{"Highscore", score, std::nullopt}}}, [&](const auto&) { ++done; }, fail);
            },
            fail);
        ASSERT_TRUE(pumpUntil([&] { return done >= 2; }));
    }

    // The signed-in player with stored data and a display name, as a lobby finds it.
    void player(const std::map<std::string, std::string>& data,
                std::optional<std::int32_t> score = std::nullopt) {
        // Signing in comes first because the stored data, the name and the score all belong to the
        // signed-in player. Without a score no statistic is written at all, which is different
        // from a score of 0: such a player is not on the leaderboard.
        signInNewPlayer();
        if (!data.empty())
            store(data);
        bool done = false;
        // Either outcome ends the wait, so a refused name does not fail the test at this point.
        client_->UpdateUserTitleDisplayName(
            {"Myself"}, [&](const auto&) { done = true; },
            [&](const playfab::PlayFabError&) { done = true; });
        pumpUntil([&] { return done; });
        if (score) {
            done = false;
            client_->UpdatePlayerStatistics(
                {{{"Highscore", *score, std::nullopt}}}, [&](const auto&) { done = true; },
                [&](const playfab::PlayFabError&) { done = true; });
            pumpUntil([&] { return done; });
        }
        // signInNewPlayer() sets only the id, so the account info that a full sign-in would leave
        // is filled in by hand.
        playfab::UserAccountInfo info;
        info.PlayFabId = FabManager::playfabID;
        info.TitleInfo.DisplayName = "Myself";
        FabManager::userAccountInfo = info;
    }

    // The FabManager is created and started first, so it is there when the profile sends its reads
    // on start. The engine owns the returned profile; the bonus may be null and otherwise has to
    // outlive the profile's use of it.
    UserProfile& lobby(CountingBonus* bonus = nullptr) {
        fabManager();
        auto& o = engine_->createObject("Profile");
        auto& profile = o.addComponent<UserProfile>();
        profile.freebonus = bonus;
        step(); // start: listeners, then the reads
        return profile;
    }
};

// The four quoted numbers of UsedCue are, in order, qIndex, qPower, qAim and qTime, so this entry
// has to arrive as 2, 5, 4 and 10.
const std::map<std::string, std::string> kData = {{"Coins", "1500"},
                                                  {"Cash", "100"},
                                                  {"UsedCue", "'2';'5';'4';'10'"},
                                                  {"Cues", "'1';'2'"},
                                                  {"Level", "1.84"}};

// The other player's 500 beats this player's 300, so the board must hold Leader at index 0 and
// Myself at index 1.
TEST_F(Profile, StartUpReadsFillTheRecordAndTellTheLobby) {
    otherPlayer("Leader", 500);
    player(kData, 300);
    CountingBonus bonus;
    std::vector<ProfileData> updates;
    std::vector<std::vector<playfab::PlayerLeaderboardEntry>> boards;
    int pictures = 0;
    auto& profile = lobby(&bonus);
    profile.OnProfileDataUpdated.connectForever([&](const ProfileData& d) { updates.push_back(d); });
    profile.OnLeaderboardHighscoreUpdated.connectForever([&](const auto& e) { boards.push_back(e); });
    profile.OnProfilePictureUpdated.connectForever([&](const PictureHandle&) { ++pictures; });
    settle();

    auto& g = GameManager::Instance();
    EXPECT_EQ(g.MyCoins, 1500);
    EXPECT_EQ(g.MyCashs, 100);
    EXPECT_EQ(g.MyUserName, "Myself");
    EXPECT_EQ(g.qIndex, 2);
    EXPECT_EQ(g.qPower, 5);
    EXPECT_EQ(g.qAim, 4);
    EXPECT_EQ(g.qTime, 10);
    EXPECT_EQ(g.MyCues, "'1';'2'");
    EXPECT_FLOAT_EQ(g.MyLevel, 1.84f);
    // Start-up must report the profile exactly once, however many reads it is put together from.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].playerName, "Myself");
    EXPECT_EQ(profile.profileData.coins, 1500);
    EXPECT_EQ(bonus.started, 1);
    EXPECT_EQ(profile.highscore, 300);
    ASSERT_EQ(boards.size(), 1u);
    ASSERT_EQ(boards[0].size(), 2u);
    EXPECT_EQ(boards[0][0].DisplayName, "Leader");
    EXPECT_EQ(profile.leaderboardHighscore[1].DisplayName, "Myself");
    // The rank is the board index plus one, while the logged board counts from 0.
    EXPECT_EQ(g.MyRank, 2);
    EXPECT_TRUE(logged("Using cue: 2"));
    EXPECT_TRUE(logged("Successfully got Highscore | 300"));
    EXPECT_TRUE(logged("Successfully got Highscore leaderboard | 0.Leader 500"));
    EXPECT_TRUE(logged("User data retrieved successfully"));
    // No stored avatar: avatar 1, which is then stored.
    EXPECT_EQ(profile.avatar_sourceid, 1);
    EXPECT_EQ(Prefs::shared().getInt("Avatar", 0), 1);
    EXPECT_EQ(g.Myavatar, Resources::load("Avatars/avatar1"));
    EXPECT_EQ(pictures, 0); // raised during start, before this test listened
}

// Without a UsedCue entry the read counts as that of a deleted account: the scene changes, nobody
// is told of an update and the record stays untouched. The 77 differs from the stored 1500, so a
// record filled by mistake would show.
TEST_F(Profile, AMissingCueInUseRecordSendsThePlayerToAccountDeleted) {
    player({{"Coins", "1500"}, {"Cash", "100"}});
    GameManager::Instance().MyCoins = 77;
    int updates = 0;
    auto& profile = lobby();
    profile.OnProfileDataUpdated.connectForever([&](const ProfileData&) { ++updates; });
    settle();
    // Thirty more frames, so that a scene load asked for by the last answer has time to happen.
    runFor(0.5);
    EXPECT_EQ(scenesLoaded_, "AccountDeleted;");
    EXPECT_EQ(GameManager::Instance().MyCoins, 77);
    EXPECT_EQ(updates, 0);
}

// The two kinds of step add different amounts: true takes level 1 to 1.84 (+0.84), false takes
// 1.84 to 2.19 (+0.35). Each step writes first and then reads back, which is why each raises one
// update.
TEST_F(Profile, TheLevelStepWritesTheLevelAndReadsAgain) {
    player({{"UsedCue", "'1';'1';'1';'1'"}, {"Level", "1"}});
    auto& profile = lobby();
    settle();
    int updates = 0;
    profile.OnProfileDataUpdated.connectForever([&](const ProfileData&) { ++updates; });
    profile.AddXP(true);
    settle();
    EXPECT_EQ(storedValues().at("Level"), "1.84");
    EXPECT_EQ(updates, 1);
    EXPECT_FLOAT_EQ(GameManager::Instance().MyLevel, 1.84f);
    profile.AddXP(false);
    settle();
    EXPECT_EQ(storedValues().at("Level"), "2.19");
    EXPECT_EQ(updates, 2);
}

// 250 against 200 puts this player first. IncreaseHighscore() adds one, so the server must hold
// 251 afterwards.
TEST_F(Profile, HighscoreAndRank) {
    otherPlayer("Second", 200);
    player({{"UsedCue", "'1';'1';'1';'1'"}}, 250);
    auto& profile = lobby();
    settle();
    EXPECT_EQ(GameManager::Instance().MyRank, 1); // the best player is rank 1
    EXPECT_EQ(profile.highscore, 250);
    int boards = 0;
    profile.OnLeaderboardHighscoreUpdated.connectForever([&](const auto&) { ++boards; });
    profile.IncreaseHighscore();
    settle();
    EXPECT_EQ(storedStatistic("Highscore"), 251);
    EXPECT_EQ(boards, 1); // a kept highscore is followed by a fresh leaderboard
    EXPECT_TRUE(logged("Highscore successfully updated"));
}

// The board is not empty here, it just lacks this player, so the search for the own entry finds
// nothing and MyRank must keep the value set before.
TEST_F(Profile, APlayerWithoutAHighscoreHasNoRank) {
    otherPlayer("Someone", 900);
    player({{"UsedCue", "'1';'1';'1';'1'"}});
    GameManager::Instance().MyRank = 0;
    lobby();
    settle();
    EXPECT_EQ(GameManager::Instance().MyRank, 0);
    EXPECT_TRUE(logged("No existing statistic [Highscore] for user"));
}

// On this fresh server nobody has a score, so the read succeeds with no entries, and listeners
// must not be handed an empty board.
TEST_F(Profile, AnEmptyLeaderboardRaisesNothing) {
    player({{"UsedCue", "'1';'1';'1';'1'"}});
    int boards = 0;
    auto& profile = lobby();
    profile.OnLeaderboardHighscoreUpdated.connectForever([&](const auto&) { ++boards; });
    settle();
    EXPECT_EQ(boards, 0);
}

// Each call keeps its own delay, so two calls give two boards. 2.5 s is 150 frames, short of the
// 180 that make three seconds; 0.6 s more brings it to 186. The settle() between them adds no
// frames when nothing is pending.
TEST_F(Profile, TheDelayedReadWaitsThreeSeconds) {
    otherPlayer("Leader", 500);
    player({{"UsedCue", "'1';'1';'1';'1'"}});
    auto& profile = lobby();
    settle();
    int boards = 0;
    profile.OnLeaderboardHighscoreUpdated.connectForever([&](const auto&) { ++boards; });
    fabManager().GetLeaderboardDelayed("Highscore");
    fabManager().GetLeaderboardDelayed("Highscore");
    runFor(2.5);
    settle();
    EXPECT_EQ(boards, 0);
    runFor(0.6);
    settle();
    EXPECT_EQ(boards, 2);
}

TEST_F(Profile, AvatarsAndNames) {
    player({{"UsedCue", "'1';'1';'1';'1'"}});
    // Set before the lobby starts, so that start finds a stored avatar and does not fall back to
    // avatar 1.
    Prefs::shared().setInt("Avatar", 4);
    auto& profile = lobby();
    settle();
    EXPECT_EQ(profile.avatar_sourceid, 4);
    std::vector<PictureHandle> pictures;
    profile.OnProfilePictureUpdated.connectForever([&](const PictureHandle& p) { pictures.push_back(p); });
    profile.SetAvatar(3);
    EXPECT_EQ(Prefs::shared().getInt("Avatar", 0), 3);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0], Resources::load("Avatars/avatar3"));
    EXPECT_EQ(GameManager::Instance().Myavatar, pictures[0]);

    std::vector<std::pair<std::string, bool>> names;
    profile.OnDisplayNameUpdated.connectForever(
        [&](const std::string& n, bool ok) { names.emplace_back(n, ok); });
    profile.SetPlayerName("Whale");
    settle();
    // A one-letter name is refused. The listener then gets false, and a message in place of the
    // name.
    profile.SetPlayerName("x");
    settle();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], std::make_pair(std::string("Whale"), true));
    EXPECT_EQ(names[1].second, false);
    // A result of 0 from rfind with start 0 means "begins with", which leaves the server's own
    // reason after the bar open.
    EXPECT_EQ(names[1].first.rfind("Display name could not be set to username | ", 0), 0u);
}

// The purchase takes 300 and the direct update 100, so 1000 coins end at 600, which shows that the
// queued writes build on each other.
TEST_F(Profile, CueForwardsAndBalancesPassThrough) {
    player({{"UsedCue", "'1';'1';'1';'1'"}, {"Coins", "1000"}, {"Cues", "'1'"}});
    auto& profile = lobby();
    settle();
    int cues = 0;
    std::vector<gamstate> coins;
    profile.OnCuesUpdated.connectForever([&] { ++cues; });
    profile.OnCoinsUpdated.connectForever([&](gamstate s) { coins.push_back(s); });
    profile.BuyNewCue(300, 3);
    profile.SwitchCue(3, 6, 5, 12);
    // Checked before settle(): the record changes when the cue is switched, not when the server
    // answers.
    EXPECT_EQ(GameManager::Instance().qIndex, 3);
    fabManager().UpdateCoins(-100, gamstate::start_solo);
    settle();
    // One signal comes from the purchase and one from the switch.
    EXPECT_EQ(cues, 2);
    // Only the direct update is reported here; the purchase's fee does not raise the coin signal.
    EXPECT_EQ(coins, std::vector<gamstate>{gamstate::start_solo});
    auto values = storedValues();
    EXPECT_EQ(values.at("Cues"), "'1';'3'");
    EXPECT_EQ(values.at("UsedCue"), "'3';'6';'5';'12'");
    EXPECT_EQ(values.at("Coins"), "600");
}

TEST_F(Profile, ADisabledProfileStopsListening) {
    player({{"UsedCue", "'1';'1';'1';'1'"}});
    // Counted before the profile exists, so the test checks the one slot it adds and later
    // removes, whatever else is connected.
    std::size_t before = FabManager::OnUserDataRetrieved.slotCount();
    auto& profile = lobby();
    settle();
    EXPECT_EQ(FabManager::OnUserDataRetrieved.slotCount(), before + 1);
    profile.setEnabled(false);
    EXPECT_EQ(FabManager::OnUserDataRetrieved.slotCount(), before);
    EXPECT_EQ(FabManager::OnCoinUpdated.slotCount(), 0u);
}

} // namespace
} // namespace zb::test
