// The lobby against the local server: table entry and its fee, refused fees, the leaderboard rows and
// badges, the level bar, and the account pop-up.
#include "game/game_manager.h"
#include "menu_scene_test.h"
#include "menus/ui_account_popup.h"
#include "menus/ui_leaderboard_popup.h"
#include "menus/ui_lobby.h"
#include "online/user_profile.h"
#include "platform/core/prefs.h"
#include "platform/ui/input_field.h"

#include <set>

namespace zb::test {
namespace {

// Builds the lobby by hand, without a scene file. Each open replaces the pointers, so a test may
// open again once it has put a new engine in place, as TableEntries does.
class Lobby : public MenuSceneTest {
protected:
    UILobby* lobby = nullptr;
    UserProfile* profile = nullptr;

    // A signed-in player with this user data, and the lobby scene's components.
    void open(const std::map<std::string, std::string>& data) {
        // The player and the stored data have to be there before the lobby's components start,
        // because starting makes them ask for the profile.
        signInNewPlayer();
        store(data);
        fabManager();
        Engine& e = *engine_;
        // The ids that the tests pass to showing and description; a pop-up under a new id has to
        // be added here first.
        rigPopups(e, {"nointernet", "notenoughcoins", "entryfailed", "renameerror"});
        Object& o = e.createObject("Lobby");
        profile = &o.addComponent<UserProfile>();
        // The divisor of the level bar: with a cap of 10, each whole level fills a tenth.
        profile->levelCap = 10;
        lobby = &o.addComponent<UILobby>();
        lobby->nameText = &rigText(e, "Name");
        lobby->levelText = &rigText(e, "Level");
        lobby->CoinsAmount = &rigText(e, "Coins");
        lobby->CashsAmount = &rigText(e, "Cash");
        lobby->xpFill = &e.createObject("Fill").addComponent<Image>();
        lobby->loadingcanvas = &e.createObject("Loading");
        // The lobby locks and frees the tables through this list, and tablesUsable reads the same
        // one.
        for (const char* b : {"SoloSuper", "SoloNatural", "OnlineSuper", "OnlineNatural"})
            lobby->tableButtons.push_back(&rigButton(e, b));
        lobby->poolUILeaderboardEntry = &rigRowPool(e);
        lobby->menuAnimate = &matchingScreen();
        runFor(0.05); // the components start and ask for the profile
        settle();
    }
    bool showing(const char* id) { return PopupManager::Instance->isShowing(id); }
    // False as soon as one button is locked, so true means that the whole list can be clicked.
    bool tablesUsable() {
        for (auto* b : lobby->tableButtons)
            if (!b->interactable())
                return false;
        return true;
    }
};

TEST_F(Lobby, TheProfileFillsTheHeader) {
    open({{"UsedCue", "'1';'1';'1';'1'"}, {"Coins", "1234"}, {"Cash", "56"}, {"Level", "2.84"}});
    EXPECT_FALSE(lobby->loadingcanvas->activeSelf());
    EXPECT_EQ(lobby->CoinsAmount->text(), "1234");
    EXPECT_EQ(lobby->CashsAmount->text(), "56");
    // Level 2.84 is cut to 2, not rounded to 3. The bar uses the cut value as well: 2 / 10 = 0.2
    // and not 0.284.
    EXPECT_EQ(lobby->levelText->text(), "2");
    EXPECT_FLOAT_EQ(lobby->xpFill->fillAmount(), 0.2f);
}

TEST_F(Lobby, AnOwedSoloPrizeIsPaidOnceTheProfileIsReadAndTheHeaderShowsTheKeptBalance) {
    GameManager::Instance().MyCoins = 300; // the record as the table left it
    // The owed prize has to be in place before open, which reads the profile and so sets off the
    // payment: 300 + 2000 = 2300.
    Prefs::shared().setInt("WinDepts", 2000);
    open({{"UsedCue", "'1';'1';'1';'1'"}, {"Coins", "300"}});
    settle();
    runFor(0.2);
    EXPECT_EQ(storedValues().at("Coins"), "2300");
    EXPECT_EQ(GameManager::Instance().MyCoins, 2300);
    EXPECT_EQ(lobby->CoinsAmount->text(), "2300");
    // Removing the key is what keeps a later read from paying again.
    EXPECT_FALSE(Prefs::shared().hasKey("WinDepts"));
    // Read again (the player's retry), nothing is paid twice.
    profile->GetUserData();
    settle();
    runFor(0.2);
    EXPECT_EQ(storedValues().at("Coins"), "2300");
    EXPECT_EQ(lobby->CoinsAmount->text(), "2300");
}

TEST(LevelBar, FillIsWholeLevelsOverTheCapAndNeverNaN) {
    // The fraction is dropped before dividing, so 0.5 gives 0. The result is not held to 1: level
    // 12 with a cap of 10 gives 1.2. A cap of 0 or less gives 0 instead of a division.
    struct Case {
        float level, cap, fill;
    } cases[] = {{2.84f, 10, 0.2f}, {1, 10, 0.1f}, {0.5f, 10, 0}, {12, 10, 1.2f}, {3, 0, 0}, {3, -5, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(UILobby::levelFill(c.level, c.cap), c.fill) << c.level << " / " << c.cap;
}

TEST_F(Lobby, TableEntries) {
    // The rows sit on the edges of the fees: 100 coins pay a fee of 100 and leave 0, while 199 are
    // one short of 200 and stay untouched. A duel only opens the matching screen, so its 1000
    // coins are still stored afterwards.
    struct Case {
        const char* name;
        std::int32_t coins;
        std::function<void(UILobby&)> choose;
        const char* popup;       // shown, or null
        const char* scene;       // loaded, or ""
        const char* storedCoins; // afterwards
        std::int32_t entryCoins;
        bool isSuper;
        bool matching;
    } cases[] = {
        {"solo guided, exactly the fee", 100, [](UILobby& l) { l.LoadSoloSuper(); }, nullptr, "3.Solo;", "0",
         100, true, false},
        {"solo plain, one short", 199, [](UILobby& l) { l.LoadSoloNatural(); }, "notenoughcoins", "", "199",
         200, false, false},
        {"duel plain, 1200 needed", 1000, [](UILobby& l) { l.LoadOnlineNatural(); }, "notenoughcoins", "",
         "1000", 1200, false, false},
        {"duel guided: matching, no coins move yet", 1000, [](UILobby& l) { l.LoadOnlineSuper(); }, nullptr,
         "", "1000", 1000, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The choice of the row before would otherwise remain in the shared record, and its scene
        // in the list of loaded ones.
        GameManager::ResetInstance();
        scenesLoaded_.clear();
        open({{"UsedCue", "'1';'1';'1';'1'"}, {"Coins", std::to_string(c.coins)}});
        c.choose(*lobby);
        settle();
        runFor(0.2);
        auto& g = GameManager::Instance();
        // The choice is recorded even when the player cannot afford it: with 199 coins entryCoins
        // still becomes 200.
        EXPECT_EQ(g.entryCoins, c.entryCoins);
        EXPECT_EQ(g.commonCoins, c.entryCoins);
        EXPECT_EQ(g.isSuper, c.isSuper);
        // Rows without a pop-up check nothing here; for them the scene or the matching screen
        // shows that the entry went through.
        if (c.popup) {
            EXPECT_TRUE(showing(c.popup));
        }
        EXPECT_EQ(scenesLoaded_, c.scene);
        EXPECT_EQ(storedValues().at("Coins"), c.storedCoins);
        EXPECT_EQ(matching->open(), c.matching);
        if (c.matching) {
            // The amounts can be written out because the guided duel, with its fee of 1000, is the
            // one row that opens the matching screen.
            EXPECT_EQ(matching->MyCoinsText->text(), "1000");
            EXPECT_EQ(matching->OppCoinsText->text(), "1000");
            EXPECT_FALSE(tablesUsable()) << "a search locks the tables";
        }
        // open builds a whole lobby, so each row gets an engine of its own. The scenes are
        // registered with an engine and have to be registered again on the new one.
        engine_->shutdown();
        engine_ = std::make_unique<Engine>();
        for (const char* scene : {"2.Menu1", "3.Solo", "4.Online"})
            engine_->registerScene(scene,
                                   [this, scene](Engine&) { scenesLoaded_ += std::string(scene) + ";"; });
        // Cleared because the engine before it is gone.
        object_ = nullptr;
    }
}

TEST_F(Lobby, ADoubleClickChargesOnce) {
    open({{"UsedCue", "'1';'1';'1';'1'"}, {"Coins", "500"}});
    lobby->LoadSoloSuper();
    // The lock is on at once, before the back-end has answered; the two clicks that follow depend
    // on it.
    EXPECT_FALSE(tablesUsable());
    lobby->LoadSoloSuper();
    lobby->LoadSoloNatural();
    settle();
    runFor(0.2);
    // Only the first click counts: 500 - 100 = 400. If all three had been charged, 100 would be
    // left.
    EXPECT_EQ(storedValues().at("Coins"), "400");
    EXPECT_EQ(scenesLoaded_, "3.Solo;");
}

TEST_F(Lobby, ARefusedFeeTellsThePlayerAndFreesTheTables) {
    open({{"UsedCue", "'1';'1';'1';'1'"}, {"Coins", "500"}});
    // Switched on after open, because open itself stores the player's data.
    refuseWrites = true;
    lobby->LoadSoloNatural();
    // The waiting canvas shows from the click until the answer comes, whether the fee is kept or
    // refused.
    EXPECT_TRUE(lobby->loadingcanvas->activeSelf());
    settle();
    runFor(0.2);
    EXPECT_FALSE(lobby->loadingcanvas->activeSelf());
    EXPECT_TRUE(showing("entryfailed"));
    EXPECT_NE(description("entryfailed").find("coins are unchanged"), std::string::npos);
    EXPECT_TRUE(tablesUsable());
    // The record in memory has to agree with the back-end: a refused fee of 200 must not lower it
    // to 300.
    EXPECT_EQ(GameManager::Instance().MyCoins, 500);
    EXPECT_EQ(lobby->CoinsAmount->text(), "500");
    EXPECT_EQ(scenesLoaded_, "");
    // The player can try again once the back-end keeps writes.
    refuseWrites = false;
    lobby->LoadSoloNatural();
    settle();
    runFor(0.2);
    EXPECT_EQ(scenesLoaded_, "3.Solo;");
    // Charged once over both attempts: 500 - 200 = 300.
    EXPECT_EQ(storedValues().at("Coins"), "300");
}

TEST_F(Lobby, NoNetworkShowsNoInternetAndWritesNothing) {
    open({{"UsedCue", "'1';'1';'1';'1'"}, {"Coins", "500"}});
    // Cut only now, as open needs the server to fill the profile.
    reachability::setReachabilityCheck([] { return false; });
    lobby->LoadSoloSuper();
    EXPECT_TRUE(showing("nointernet"));
    // The connection is checked before the choice is recorded. That differs from too few coins,
    // where entryCoins is already set when the pop-up shows.
    EXPECT_EQ(GameManager::Instance().entryCoins, 0);
    EXPECT_TRUE(tablesUsable());
}

TEST_F(Lobby, LeaderboardRowsInOrderWithBadgesAndOneDelayedReread) {
    open({{"UsedCue", "'1';'1';'1';'1'"}});
    profile->highscore = 500;
    fabManager().SetStatistic("Highscore", 500); // the board the re-read finds is not empty
    settle();
    runFor(0.5); // the set is followed by a read of its own
    settle();
    // Now above the 500 that the board holds for this player, so the row shows which of the two
    // numbers is used.
    profile->highscore = 600;
    // Places count from 0 here, while the rows show them from 1.
    std::vector<playfab::PlayerLeaderboardEntry> board = {
        {"Shark", "A", 0, 900}, {"Me", FabManager::playfabID, 1, 500}, {"Ace", "C", 2, 400}};
    // The count begins after the reads caused by setting the statistic, so only a read that
    // follows the new board is counted.
    int reads = 0;
    FabManager::OnLeaderboardRetrieved.connectForever([&](const std::string&, const auto&) { ++reads; });
    profile->OnLeaderboardHighscoreUpdated.invoke(board);
    ASSERT_EQ(lobby->entries.size(), 3u);
    const char* names[] = {"1. Shark", "2. Me", "3. Ace"};
    const char* scores[] = {"900", "600", "400"}; // the player's own row shows the profile's highscore
    for (int i = 0; i < 3; ++i) {
        auto* row = lobby->entries[std::size_t(i)];
        EXPECT_EQ(row->leaderboardNameText->text(), names[i]);
        EXPECT_EQ(row->leaderboardScoreText->text(), scores[i]);
        EXPECT_TRUE(row->Badge->object().activeSelf());
        // The test pictures are told apart by their width: 1, 2 and 3 for the first three places.
        EXPECT_EQ(row->Badge->picture()->width, i + 1);
        EXPECT_EQ(row->object().siblingIndex(), i);
    }
    // 2.5 seconds lie before the delay of 3 and the next step reaches 3.5, so the two counts
    // enclose the moment of the re-read.
    runFor(2.5);
    EXPECT_EQ(reads, 0);
    runFor(1);
    settle();
    EXPECT_EQ(reads, 1) << "one delayed re-read after 3 seconds";
}

TEST_F(Lobby, RowsAreReusedAndABadgeComesBack) {
    open({{"UsedCue", "'1';'1';'1';'1'"}});
    std::vector<playfab::PlayerLeaderboardEntry> six;
    // Six rows go past the three places that have a badge, so the last one has its badge hidden.
    for (int i = 0; i < 6; ++i)
        six.push_back({"P" + std::to_string(i), "X" + std::to_string(i), i, 100 - i});
    profile->OnLeaderboardHighscoreUpdated.invoke(six);
    auto* sixth = lobby->entries[5];
    EXPECT_FALSE(sixth->Badge->object().activeSelf());
    EXPECT_EQ(sixth->leaderboardNameText->text(), "6. P5");
    // Remembers the rows made so far, to tell a reused row from a new one.
    std::set<UILeaderBoardEntry*> made(lobby->entries.begin(), lobby->entries.end());
    // A shorter board takes rows back from the pool: no new rows, and the reused row shows its badge.
    std::vector<playfab::PlayerLeaderboardEntry> one = {{"Best", "B", 0, 999}};
    profile->OnLeaderboardHighscoreUpdated.invoke(one);
    ASSERT_EQ(lobby->entries.size(), 1u);
    EXPECT_TRUE(made.count(lobby->entries[0]));
    EXPECT_TRUE(lobby->entries[0]->Badge->object().activeSelf());
    EXPECT_EQ(lobby->entries[0]->leaderboardNameText->text(), "1. Best");
    // Six rows were made and one is in use, which leaves five idle.
    EXPECT_EQ(lobby->poolUILeaderboardEntry->idleCount(), 5u);
}

TEST_F(Lobby, TheLeaderboardPopUpFillsItsOwnRowsWhileShown) {
    open({{"UsedCue", "'1';'1';'1';'1'"}});
    Engine& e = *engine_;
    Object& window = e.createObject("leaderboard");
    // Kept inactive until the pool and the texts are set, because the pop-up fills itself when it
    // is shown.
    window.setActive(false);
    auto& popup = window.addComponent<UILeaderBoardPopup>();
    popup.pool = &rigRowPool(e, "PopupPool");
    popup.rankText = &rigText(e, "Rank");
    popup.emptyText = &rigText(e, "Empty");
    std::vector<playfab::PlayerLeaderboardEntry> board = {{"Shark", "A", 0, 900},
                                                          {"Ace", "B", 1, 800},
                                                          {"Me", FabManager::playfabID, 2, 700},
                                                          {"Cue", "D", 3, 600}};
    // Gives the lobby one row and the pop-up four later on, so the two lists cannot be mistaken
    // for each other. The pop-up has a pool of its own for that reason.
    profile->OnLeaderboardHighscoreUpdated.invoke({board[0]}); // the lobby's own rows
    // Written without raising the signal, so the pop-up can only get these rows by reading the
    // profile when it is shown.
    profile->leaderboardHighscore = board;
    window.setActive(true); // shows the board the profile holds at once
    ASSERT_EQ(popup.rows().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        auto* row = popup.rows()[std::size_t(i)];
        EXPECT_EQ(row->leaderboardNameText->text(), UILeaderBoardEntry::placeText(i, board[i].DisplayName));
        // Places 0 to 2 carry a badge and the fourth row does not.
        EXPECT_EQ(row->Badge->object().activeSelf(), i < 3) << i;
        EXPECT_EQ(row->object().parent(), &popup.pool->object());
    }
    EXPECT_EQ(popup.rows()[2]->Badge->picture()->width, 3);
    // The player's entry is the one with the signed-in id, at place 2 counted from 0, hence rank
    // 3.
    EXPECT_EQ(popup.rankText->text(), "Your rank #3");
    EXPECT_FALSE(popup.emptyText->object().activeSelf());
    EXPECT_EQ(lobby->entries.size(), 1u) << "the lobby keeps its rows";
    settle(); // showing reads the board again: the rows follow what the server holds
    EXPECT_EQ(popup.rows().size(), profile->leaderboardHighscore.size());
    // An empty board is a valid answer: it brings up the empty text, and the next full board fills
    // the rows again.
    profile->OnLeaderboardHighscoreUpdated.invoke({});
    EXPECT_TRUE(popup.emptyText->object().activeSelf());
    profile->OnLeaderboardHighscoreUpdated.invoke(board);
    EXPECT_EQ(popup.rows().size(), 4u);
    // Hidden, it no longer follows the board.
    window.setActive(false);
    // One entry would cut the list to a single row if the hidden pop-up were still listening.
    profile->OnLeaderboardHighscoreUpdated.invoke({board[1]});
    EXPECT_EQ(popup.rows().size(), 4u);
}

TEST(LeaderboardPopUp, RankLine) {
    EXPECT_EQ(UILeaderBoardPopup::rankLine(1), "Your rank #1");
    EXPECT_EQ(UILeaderBoardPopup::rankLine(1234), "Your rank #1234");
    // Rank 0 means that the player is not on the board, so the line gives a hint instead of a
    // number.
    EXPECT_EQ(UILeaderBoardPopup::rankLine(0), "Win a match to get your rank");
}

TEST(ObjectPoolRows, ANewRowOnlyWhenNoneIsIdle) {
    Engine e;
    Object& poolObject = e.createObject("Pool");
    auto& pool = poolObject.addComponent<PoolUILeaderboardEntry>();
    Object& row = e.createObject("Row");
    row.addComponent<UILeaderBoardEntry>();
    // As a template the row is only copied from; the pool hands out the copies.
    row.setTemplate(true);
    pool.opTemplate = &row;
    // The pool sets Instance when it starts, and that takes a frame.
    e.frame(1.0f / 60);
    EXPECT_EQ(PoolUILeaderboardEntry::Instance, &pool);
    int handedOut = 0;
    pool.OnGetFromPool.connectForever([&](UILeaderBoardEntry&) { ++handedOut; });
    UILeaderBoardEntry* a = pool.GetFromObjectPool();
    UILeaderBoardEntry* b = pool.GetFromObjectPool();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    pool.ReturnToObjectPool(*a);
    // A returned row is hidden and put back under the pool's object; taking it out again makes it
    // active.
    EXPECT_FALSE(a->object().activeSelf());
    EXPECT_EQ(a->object().parent(), &poolObject);
    // An idle row goes out before a new one is made.
    EXPECT_EQ(pool.GetFromObjectPool(), a);
    EXPECT_TRUE(a->object().activeSelf());
    // Two first hand-outs and the reuse of a: the event comes with each row taken, not only with
    // new ones.
    EXPECT_EQ(handedOut, 3);
    // A row destroyed while idle is not handed out again.
    pool.ReturnToObjectPool(*b);
    e.destroy(b->object());
    e.frame(1.0f / 60);
    UILeaderBoardEntry* c = pool.GetFromObjectPool();
    ASSERT_TRUE(c);
    // The row a is still in use, so it must not be given out twice. There is no comparison with b,
    // since a new row may happen to get the address of the destroyed one.
    EXPECT_NE(c, a);
    // Quitting: returns are ignored.
    pool.onApplicationQuit();
    pool.ReturnToObjectPool(*c);
    // A normal return would have hidden the row, as it did with a above; still being active shows
    // that nothing was done.
    EXPECT_TRUE(c->object().activeSelf());
}

TEST_F(Lobby, AccountPopUpShowsRenamesAndLogsOut) {
    open({{"UsedCue", "'1';'1';'1';'1'"}});
    Engine& e = *engine_;
    // The pop-up fills its labels when it is shown, so the name, rank and account have to be set
    // before the window becomes active.
    GameManager::Instance().MyUserName = "Old";
    GameManager::Instance().MyRank = 1;
    // Given a value first, because the next line writes through it.
    FabManager::userAccountInfo = playfab::UserAccountInfo{};
    FabManager::userAccountInfo->PlayFabId = FabManager::playfabID;
    Object& w = e.createObject("Account");
    w.setActive(false);
    auto& popup = w.addComponent<UIAccountPopUp>();
    popup.NicknameLabel = &rigText(e, "Nick");
    popup.PlayfabIDLabel = &rigText(e, "Id");
    popup.RankLable = &rigText(e, "Rank");
    popup.ErrorText = &rigText(e, "Error");
    popup.UserNamePanel = &e.createObject("NamePanel");
    popup.EditNamePanel = &e.createObject("EditPanel");
    popup.EditInput = &e.createObject("Input").addComponent<InputField>();
    popup.loadingObj = &e.createObject("Waiting");
    w.setActive(true);
    EXPECT_EQ(popup.NicknameLabel->text(), "Old");
    EXPECT_EQ(popup.RankLable->text(), "#1");
    EXPECT_EQ(popup.PlayfabIDLabel->text(), FabManager::playfabID);
    struct Case {
        const char* name;
        // The order matters: the accepted name comes first, so that the refused one can be checked
        // against "Shark" still being there. PlayFab takes no display name shorter than three
        // characters, which rules out "ab".
        bool ok;
    } cases[] = {{"Shark", true}, {"ab", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        popup.ShowEditName();
        EXPECT_TRUE(popup.EditNamePanel->activeSelf());
        popup.EditInput->setText(c.name);
        popup.UpdateNickname();
        settle();
        // The waiting sign has to go away after a refusal too, or the pop-up would stay blocked.
        EXPECT_FALSE(popup.loadingObj->activeSelf());
        if (c.ok) {
            EXPECT_EQ(popup.NicknameLabel->text(), c.name);
            EXPECT_TRUE(popup.UserNamePanel->activeSelf());
            // An accepted name also reaches the lobby's header, which is not part of the pop-up.
            EXPECT_EQ(lobby->nameText->text(), c.name);
            EXPECT_EQ(GameManager::Instance().MyUserName, c.name);
        } else {
            EXPECT_TRUE(showing("renameerror"));
            EXPECT_EQ(popup.ErrorText->text(),
                      "Display name could not be set to username | Invalid input parameters");
            EXPECT_EQ(GameManager::Instance().MyUserName, "Shark") << "the old name stays";
        }
    }
    // Puts a saved login in place, so that the logout has something to remove: two values in the
    // preferences and the password in the secret store.
    Prefs::shared().setString("username", "shark");
    Prefs::shared().setString("deviceId", "007");
    secrets_.store("password", "Secret123");
    popup.OnLogout();
    settle();
    EXPECT_FALSE(playfab::PlayFabClient::shared().IsClientLoggedIn());
    EXPECT_FALSE(Prefs::shared().hasKey("username"));
    EXPECT_FALSE(Prefs::shared().hasKey("deviceId"));
    EXPECT_FALSE(secrets_.load("password"));
    // Logging out also asks the engine to quit; the request is only noted, so the checks can still
    // run.
    EXPECT_TRUE(e.quitRequested());
}

} // namespace
} // namespace zb::test
