// The main menu against the local server: what an earlier run left, the table buttons and their fee,
// refused fees, the dialogs and the unavailable games.
#include "game/game_manager.h"
#include "menu_scene_test.h"
#include "menus/main_menu.h"
#include "menus/main_menu_info.h"
#include "menus/ui_leaderboard_popup.h"
#include "platform/core/prefs.h"

namespace zb::test {
namespace {

// Builds the menu by hand, with its dialogs and buttons. Each open makes a new set in the current
// engine, so a test may open again after replacing the engine.
class Menu : public MenuSceneTest {
protected:
    MainMenu* menu = nullptr;
    MainMenuInfo* info = nullptr;
    int chestClaims = 0, chestPurchases = 0; // what the dialogs asked of the reward chest

    // The player signed in with `coins` on the back-end and in the game record, and the menu scene.
    void open(std::int32_t coins) {
        signInNewPlayer();
        store({{"Coins", std::to_string(coins)}, {"Cash", "5"}});
        GameManager::Instance().MyCoins = coins;
        GameManager::Instance().MyCashs = 5;
        GameManager::Instance().MyUserName = "Shark";
        playFabManager();
        fabManager();
        Engine& e = *engine_;
        Object& master = e.createObject("MenuMaster");
        menu = &master.addComponent<MainMenu>();
        info = &master.addComponent<MainMenuInfo>();
        menu->PlayerName = &rigText(e, "PlayerName");
        menu->CoinsAmount = &rigText(e, "Coins");
        menu->CashsAmount = &rigText(e, "Cash");
        info->MessageDialogBox = &e.createObject("MessageDialogBox");
        info->MessagesText = &rigText(e, "Messages");
        info->MessagesButtonText = &rigText(e, "MessagesButton");
        info->Internet_Dialog = &e.createObject("Internet_Dialog");
        info->Exit_Dialog = &e.createObject("Exit_Dialog");
        info->LootBox_Dialog = &e.createObject("LootBox_Dialog");
        info->CashTimeX_Dialog = &e.createObject("CashTimeX_Dialog");
        // All five start closed, because an open dialog keeps the table buttons locked.
        for (Object* d : {info->MessageDialogBox, info->Internet_Dialog, info->Exit_Dialog,
                          info->LootBox_Dialog, info->CashTimeX_Dialog})
            d->setActive(false);
        // The chest is reached through these two callbacks, so counting them is enough to see what
        // the dialogs asked for.
        info->claimLootBox = [this] { ++chestClaims; };
        menu->buyChestTime = [this] { ++chestPurchases; };
        for (const char* b : {"SoloSuper", "SoloNatural", "OnlineSuper"})
            info->StopInteractableButtons.push_back(&rigButton(e, b));
        menu->menuAnimate = &matchingScreen();
        runFor(0.05);
        settle();
    }
    bool buttonsUsable() {
        for (auto* b : info->StopInteractableButtons)
            if (!b->interactable())
                return false;
        return true;
    }
    // A closed box counts as no message, whatever text its label still holds.
    std::string message() { return info->MessageDialogBox->activeSelf() ? info->MessagesText->text() : ""; }
};

TEST_F(Menu, TheStartSettlesWhatAnEarlierRunLeft) {
    // The three values have to be there before open, because the menu deals with them as it
    // starts. Only WinDepts changes the balance: 300 + 2000 = 2300, with the cached 500 neither
    // added nor put in its place.
    Prefs::shared().setInt("WinDepts", 2000);
    Prefs::shared().setInt("RESTARTED", 1);
    Prefs::shared().setInt("my_coin_cache", 500);
    open(300);
    settle();
    EXPECT_EQ(menu->PlayerName->text(), "Shark");
    EXPECT_FALSE(Prefs::shared().hasKey("WinDepts"));
    EXPECT_FALSE(Prefs::shared().hasKey("RESTARTED"));
    EXPECT_FALSE(Prefs::shared().hasKey("my_coin_cache"));
    // The owed prize is paid; the cached balance is never applied nor sent.
    EXPECT_EQ(storedValues().at("Coins"), "2300");
    EXPECT_EQ(GameManager::Instance().MyCoins, 2300);
    EXPECT_TRUE(buttonsUsable());
}

TEST_F(Menu, TableButtons) {
    // The fees are those of this menu and differ from the lobby's: the guided solo table takes
    // 1000 of 1500 and leaves 500. For a duel, 1000 coins are just enough and 999 are not, and
    // nothing is taken while the search runs.
    struct Case {
        const char* name;
        std::int32_t coins;
        std::function<void(MainMenu&)> choose;
        const char* message;
        const char* scene;
        const char* storedCoins;
        bool matching;
    } cases[] = {
        {"solo guided", 1500, [](MainMenu& m) { m.LoadSoloSuper(); }, "", "3.Solo;", "500", false},
        {"solo pro, short", 2999, [](MainMenu& m) { m.LoadSoloNatural(); }, "Not Enough Coins", "", "2999",
         false},
        {"duel with exactly 1000", 1000, [](MainMenu& m) { m.LoadOnlineSuper(); }, "", "", "1000", true},
        {"duel with 999", 999, [](MainMenu& m) { m.LoadOnlineSuper(); }, "Not Enough Coins", "", "999",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the row before left in the shared record; open then writes the coins of this
        // row.
        GameManager::ResetInstance();
        scenesLoaded_.clear();
        open(c.coins);
        c.choose(*menu);
        settle();
        runFor(0.2);
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(scenesLoaded_, c.scene);
        EXPECT_EQ(storedValues().at("Coins"), c.storedCoins);
        EXPECT_EQ(matching->open(), c.matching);
        if (c.matching) {
            EXPECT_EQ(matching->MyCoinsText->text(), "1000");
            // The buttons stay locked while an opponent is being looked for.
            EXPECT_FALSE(buttonsUsable());
        }
        // Each row opens a complete menu, so it gets a new engine, and the scenes have to be
        // registered on that one again.
        engine_->shutdown();
        engine_ = std::make_unique<Engine>();
        for (const char* scene : {"2.Menu", "3.Solo", "4.Online"})
            engine_->registerScene(scene,
                                   [this, scene](Engine&) { scenesLoaded_ += std::string(scene) + ";"; });
        object_ = nullptr;
    }
}

TEST_F(Menu, TheSoloTableWaitsForItsFee) {
    open(1500);
    menu->LoadSoloSuper();
    EXPECT_FALSE(buttonsUsable()) << "locked while the fee is under way";
    menu->LoadSoloSuper(); // a second click charges nothing more
    // A single frame, without waiting for the server: the click has been handled but the fee is
    // not yet confirmed.
    runFor(1.0 / 60);
    EXPECT_EQ(scenesLoaded_, "") << "not before the back-end kept the fee";
    settle();
    runFor(0.2);
    EXPECT_EQ(scenesLoaded_, "3.Solo;");
    // One fee for two clicks: 1500 - 1000 = 500.
    EXPECT_EQ(storedValues().at("Coins"), "500");
}

TEST_F(Menu, ARefusedFeeIsNoFreeMatch) {
    open(1500);
    // Has to follow open, which stores the starting coins itself.
    refuseWrites = true;
    menu->LoadSoloSuper();
    settle();
    runFor(0.2);
    EXPECT_EQ(scenesLoaded_, "");
    EXPECT_NE(message().find("coins are unchanged"), std::string::npos) << message();
    // The record and the label both keep the full 1500, in line with what the back-end still
    // holds.
    EXPECT_EQ(GameManager::Instance().MyCoins, 1500);
    EXPECT_EQ(menu->CoinsAmount->text(), "1500");
    // The message box locks the buttons like the other dialogs, so they are free only after it is
    // closed.
    info->HideMessageBox();
    EXPECT_TRUE(buttonsUsable());
}

TEST_F(Menu, DialogsLockTheButtonsAndTheBackKeyOpensTheExit) {
    open(100);
    reachability::setReachabilityCheck([] { return false; });
    menu->LoadSoloSuper();
    EXPECT_TRUE(info->Internet_Dialog->activeSelf());
    EXPECT_FALSE(buttonsUsable());
    EXPECT_EQ(GameManager::Instance().entryCoins, 0) << "nothing written without a connection";
    // Two dialogs are open now. The buttons depend on whether one is still open and not on which
    // was closed last, so closing the exit dialog alone must not free them.
    info->ShowExitMessage(); // over the open dialog
    EXPECT_TRUE(info->Exit_Dialog->activeSelf());
    info->HideExitMessage();
    EXPECT_FALSE(buttonsUsable()) << "the no-internet dialog is still open";
    EXPECT_TRUE(info->hideTopDialog());
    EXPECT_TRUE(buttonsUsable());
    // The return value tells whether there was a dialog to close; false means that none was open.
    EXPECT_FALSE(info->hideTopDialog());
}

TEST_F(Menu, TheFurtherGamesAreUnavailable) {
    open(100);
    std::function<void(MainMenu&)> loads[] = {[](MainMenu& m) { m.Load3X3Slot(); },
                                              [](MainMenu& m) { m.Load3X5JackPot(); },
                                              [](MainMenu& m) { m.Load3X5Hold(); }};
    for (const auto& load : loads) {
        load(*menu);
        EXPECT_EQ(message(), "This game is not available yet");
        // Closed in each pass, so the next game has to bring up the message itself.
        info->HideMessageBox();
    }
    runFor(0.2);
    EXPECT_EQ(scenesLoaded_, "");
}

TEST_F(Menu, WithoutAProfileTheLeaderboardPopUpReadsTheBoardItself) {
    open(500);
    constexpr std::int32_t kBest = 2147480000; // above anything another test sets
    // This scene has no UserProfile to hold a board, so the score goes to the server and the
    // pop-up has to fetch it from there.
    fabManager().SetStatistic("Highscore", kBest);
    settle();
    Engine& e = *engine_;
    Object& window = e.createObject("leaderboard");
    // Shown only once its pool and rank text are set, since showing it starts the read.
    window.setActive(false);
    auto& popup = window.addComponent<UILeaderBoardPopup>();
    popup.pool = &rigRowPool(e);
    popup.rankText = &rigText(e, "Rank");
    window.setActive(true);
    settle();
    ASSERT_FALSE(popup.rows().empty());
    // The best score puts the player in the first row, which also gives the badge and rank 1.
    EXPECT_EQ(popup.rows()[0]->leaderboardScoreText->text(), std::to_string(kBest));
    EXPECT_TRUE(popup.rows()[0]->Badge->object().activeSelf());
    EXPECT_EQ(popup.rankText->text(), "Your rank #1");
}

TEST_F(Menu, TheLootBoxClaimsOnlineAndStaysOpenOffline) {
    open(500);
    info->ShowLootBox();
    EXPECT_FALSE(buttonsUsable());
    reachability::setReachabilityCheck([] { return false; });
    // Closing the loot box is what claims the reward. Offline it does neither: the box stays open
    // below the no-internet dialog, and the claim goes through on the next close with a
    // connection.
    info->CloseLootBox();
    EXPECT_EQ(chestClaims, 0);
    EXPECT_TRUE(info->LootBox_Dialog->activeSelf()) << "the reward stays claimable";
    EXPECT_TRUE(info->Internet_Dialog->activeSelf());
    info->HideNoInternet();
    reachability::setReachabilityCheck([] { return true; });
    info->CloseLootBox();
    EXPECT_EQ(chestClaims, 1);
    EXPECT_FALSE(info->LootBox_Dialog->activeSelf());
    EXPECT_TRUE(buttonsUsable());
}

TEST_F(Menu, BuyingTheChestTimeWithCash) {
    // 10 cash is the least that buys the time, so 9 is refused with a message. The offline row has
    // plenty of cash, so the connection alone stops it.
    struct Case {
        const char* name;
        std::int32_t cash;
        bool online;
        int purchases;
        const char* message;
        bool noInternet;
    } cases[] = {
        {"exactly 10 cash", 10, true, 1, "", false},
        {"9 cash", 9, true, 0, "Not Enough Cash", false},
        {"offline", 50, false, 0, "", true},
    };
    open(500);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The menu is opened once for all rows, so the counter, the cash and the connection are
        // set anew in each.
        chestPurchases = 0;
        GameManager::Instance().MyCashs = c.cash;
        // Copies the flag, because the check stays installed after this pass of the loop.
        reachability::setReachabilityCheck([online = c.online] { return online; });
        info->ShowCashTimeExchange();
        EXPECT_FALSE(buttonsUsable());
        menu->BuyCashTime();
        EXPECT_FALSE(info->CashTimeX_Dialog->activeSelf()) << "the exchange closes first";
        EXPECT_EQ(chestPurchases, c.purchases);
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(info->Internet_Dialog->activeSelf(), c.noInternet);
        // Closes whatever the row left open, a message, the no-internet dialog or nothing, so the
        // next row starts with free buttons.
        while (info->hideTopDialog()) {
        }
        EXPECT_TRUE(buttonsUsable());
    }
    // The rows changed the cash only in the game record, so the back-end still holds the 5 that
    // open stored.
    EXPECT_EQ(storedValues().at("Cash"), "5") << "the menu itself charges nothing";
}

} // namespace
} // namespace zb::test
