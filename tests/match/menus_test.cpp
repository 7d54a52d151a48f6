// The in-match menus on the real tables: the one free restart and its caption, paid restarts that wait for
// the back-end, the marker cleared by a fresh entry, and leaving either table during a rolling shot.
#include "game/balls_manager.h"
#include "game/coin_updates.h"
#include "game/game_manager.h"
#include "match/bot_game_menu.h"
#include "match/finish_eve.h"
#include "match/game_controller.h"
#include "match/game_menu.h"
#include "match/solo_game_menu.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_text.h"
#include "table/shot_controller.h"
#include "tests/table/table_fixture.h"

#include <gtest/gtest.h>

namespace {

// A back-end that answers only when the test tells it to. UpdateCoins records the request and
// parks its callback, and answer() later settles it as kept or refused. That opens the gap between
// charging and loading in which the tests can press again or run frames.
struct ManualCoinUpdates : CoinUpdates {
    int calls = 0, lastAmount = 0;
    gamstate lastState = gamstate::ready;
    std::function<void(bool)> pending;
    void UpdateCoins(int amount, gamstate state, std::function<void(bool)> kept) override {
        ++calls;
        lastAmount = amount;
        lastState = state;
        pending = std::move(kept);
    }
    void answer(bool kept) {
        // The balance changes before the callback runs, so code reacting to a kept fee already
        // sees the new amount. A refusal leaves the coins alone.
        if (kept)
            GameManager::Instance().MyCoins += lastAmount;
        // The callback is moved into a local first, so it may call UpdateCoins again and park a
        // new one without destroying the one still running. With nothing parked, no call is made.
        if (auto done = std::move(pending))
            done(kept);
    }
};

// Looks the menu up afresh on each call, so after a reload it finds the one on the new table. The
// result is dereferenced unchecked: the loaded scene must contain a T.
template <class T> T& menu(TableFixture& t) {
    return *t.engine.findComponent<T>();
}

// Marks the match controller of the table as it is now.
GameController* mark() {
    // 99 is a value a new controller does not start with, so finding it again means the same
    // controller is still there.
    GameController::Instance->CardsDroppedCount = 99;
    return GameController::Instance;
}

// Runs a few frames and tells whether the table scene was built again (a new match controller starts
// with its counters at 0).
bool reloaded(TableFixture& t, GameController*) {
    // A requested scene load needs frames to take effect. The half second also moves the running
    // match on.
    t.run(0.5f);
    return GameController::Instance && GameController::Instance->CardsDroppedCount != 99;
}

// The table is left for the menu it was entered from: the main menu here, not the lobby.
int menuLoads = 0, lobbyLoads = 0;
void registerMenu(TableFixture& t) {
    // These counters outlive a single test table, so they are zeroed here for each pass of the
    // solo and two-player loop.
    menuLoads = lobbyLoads = 0;
    GameManager::Instance().menuScene = "2.Menu";
    t.engine.registerScene("2.Menu", [](zb::Engine&) { ++menuLoads; });
    t.engine.registerScene("2.Menu1", [](zb::Engine&) { ++lobbyLoads; });
}

} // namespace

TEST(InMatchMenu, TheFreeRestartOnceThenItsCaptionAndMessage) {
    struct Row {
        const char* name;
        bool markerBefore;
        int coins;
        bool reloads, markerAfter;
        const char* message;
    } rows[] = {
        {"free restart with coins", false, 2000, true, true, ""},
        {"too few coins: the free restart stays unused", false, 100, false, false, "Not Enough Coins."},
        {"already used in this stay", true, 2000, false, true, "Reach out of restart."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TableFixture t(true, 11);
        ASSERT_TRUE(t.waitReady());
        GameManager& gm = GameManager::Instance();
        // The fee decides the rows: 2000 coins cover 500, 100 do not.
        gm.entryCoins = 500;
        gm.MyCoins = r.coins;
        // The marker counts by being present, as the hasKey check below shows, so a stored 0 still
        // means the free restart is used.
        if (r.markerBefore)
            zb::Prefs::shared().setInt("RESTARTED", 0);
        auto& solo = menu<SoloGameMenu>(t);
        solo.ShowMenu();
        EXPECT_EQ(solo.RestartText->text(), r.markerBefore ? "RESTART [ 0 ]" : "RESTART [ 1 ]");
        GameController* before = mark();
        menu<GameMenu>(t).Restart();
        // The message is read before any frame runs, because a reload replaces the menu that holds
        // it.
        EXPECT_EQ(menu<GameMenu>(t).lastMessage, r.message);
        EXPECT_EQ(reloaded(t, before), r.reloads);
        EXPECT_EQ(zb::Prefs::shared().hasKey("RESTARTED"), r.markerAfter);
        EXPECT_EQ(gm.MyCoins, r.coins) << "a free restart charges nothing";
        if (r.markerAfter) {
            // The menu is fetched again since the table may have been rebuilt. In the row without
            // a reload it is still open, so it is hidden and given 1.2 s before ShowMenu writes
            // the caption anew.
            auto& again = menu<SoloGameMenu>(t);
            again.HideMenu();
            t.run(1.2f);
            again.ShowMenu();
            EXPECT_EQ(again.RestartText->text(), "RESTART [ 0 ]");
        }
    }
}

TEST(InMatchMenu, APaidRestartLoadsOnlyOnceTheBackEndKeptTheFee) {
    TableFixture t(true, 12);
    ASSERT_TRUE(t.waitReady());
    ManualCoinUpdates backend;
    GameManager::SetCoinUpdates(&backend);
    GameManager& gm = GameManager::Instance();
    gm.entryCoins = 500;
    gm.MyCoins = 800;

    GameController* before = mark();
    auto& solo = menu<SoloGameMenu>(t);
    solo.RestartSolo();
    ASSERT_EQ(backend.calls, 1);
    // A fee travels as a negative amount, so a kept answer adds -500 to the balance.
    EXPECT_EQ(backend.lastAmount, -500);
    EXPECT_EQ(backend.lastState, gamstate::start_solo);
    solo.RestartSolo(); // a second press while charging
    EXPECT_EQ(backend.calls, 1);
    EXPECT_FALSE(reloaded(t, before)) << "waits for the back-end";
    backend.answer(false);
    EXPECT_FALSE(reloaded(t, before)) << "a refused fee is not a free match";
    EXPECT_FALSE(solo.lastMessage.empty());

    // After a refusal the menu must accept a new press. The second back-end call shows that the
    // charging state was released.
    solo.RestartSolo();
    ASSERT_EQ(backend.calls, 2);
    backend.answer(true);
    EXPECT_TRUE(reloaded(t, before));
    // 800 - 500 = 300, which is below the fee and sets up the rejected press that follows.
    EXPECT_EQ(gm.MyCoins, 300);

    // Too few coins now: nothing is charged.
    auto& next = menu<SoloGameMenu>(t);
    next.RestartSolo();
    EXPECT_EQ(backend.calls, 2);
    EXPECT_EQ(next.lastMessage, "Not Enough Coins.");
    // The back-end is a local object registered by pointer, so it is taken out before it goes out
    // of scope.
    GameManager::SetCoinUpdates(nullptr);
}

TEST(InMatchMenu, ARestartStartsFromTheEntryPrizeAndAFreshEntryClearsTheMarker) {
    TableFixture t(true, 13);
    GameManager& gm = GameManager::Instance();
    gm.commonCoins = 700;
    gm.entryCoins = 700;
    gm.MyCoins = 5000;
    // A fresh entry of the table, as the lobby makes it.
    gm.PrepareTableStart(GameManager::TableStart::Entry);
    t.engine.loadScene("3.Solo");
    t.run(0.5f);
    ASSERT_TRUE(t.waitReady());
    // Raised above the entry prize of 700 so that the reset by the restart can be seen.
    gm.commonCoins = 1200; // jokers raised the prize of this match
    menu<GameMenu>(t).Restart();
    t.run(0.5f);
    EXPECT_EQ(gm.commonCoins, 700) << "the restart starts from the entry prize";
    EXPECT_TRUE(zb::Prefs::shared().hasKey("RESTARTED"));
    // The restart above left the marker behind, and this second entry has to remove it.
    gm.PrepareTableStart(GameManager::TableStart::Entry);
    t.engine.loadScene("3.Solo");
    t.run(0.5f);
    EXPECT_FALSE(zb::Prefs::shared().hasKey("RESTARTED")) << "a fresh entry has its free restart again";
}

TEST(InMatchMenu, LeavingDuringARollingShotStopsItAndReachesTheMenuItCameFrom) {
    for (bool solo : {true, false}) {
        SCOPED_TRACE(solo ? "solo" : "two-player");
        TableFixture t(solo, 21);
        registerMenu(t);
        ASSERT_TRUE(t.waitReady());
        GameController& g = t.game();
        // Taken before the strike, so a judgement of the abandoned shot would raise the count
        // above it.
        int judged = g.judgedShots;
        t.strike(t.ball(1).position(), 45);
        t.run(0.5f);
        // Guards the checks below: on a table already at rest they would pass without proving that
        // leaving stops anything.
        ASSERT_TRUE(t.registry().BALLS_IN_MOTION) << "the break is rolling";
        if (solo)
            menu<SoloGameMenu>(t).ExitGame();
        else
            menu<BotGameMenu>(t).ExitGame();
        // No frame has run since ExitGame, so the match must be over and the balls stopped within
        // the call itself.
        EXPECT_TRUE(g.matchOver);
        EXPECT_FALSE(t.registry().BALLS_IN_MOTION);
        for (auto* body : t.registry().RIGIDBODIES) {
            // The registry may hold empty slots, which are skipped.
            if (body) {
                EXPECT_TRUE(body->isSleeping());
            }
        }
        // The solo table wipes first; the two-player table leaves at once.
        t.run(solo ? 0.3f : 0.2f);
        EXPECT_EQ(menuLoads, solo ? 0 : 1);
        if (solo) {
            EXPECT_TRUE(t.engine.find("FinishEvent")->getComponent<FinishEve>()->wipeStarted());
            // Leaving twice must still load the menu once. The 2.5 s that follow let the wipe
            // finish, and menuLoads is then exactly 1.
            menu<SoloGameMenu>(t).ExitGame(); // again, during the wipe
            t.run(2.5f);
            EXPECT_EQ(menuLoads, 1);
        }
        EXPECT_EQ(lobbyLoads, 0);
        // The menu scene may leave no match controller behind. In that case the saved count is
        // compared with itself and the check passes.
        EXPECT_EQ(GameController::Instance ? GameController::Instance->judgedShots : judged, judged)
            << "the left shot is never judged";
    }
}

TEST(InMatchMenu, TheMenusStayClosedOnceTheMatchIsDecided) {
    TableFixture t(true, 22);
    ASSERT_TRUE(t.waitReady());
    // The outcome is set by hand so that FinishGame has a loss to decide on, without playing a
    // match.
    GameManager::Instance().iLost = true;
    t.game().FinishGame();
    auto& solo = menu<SoloGameMenu>(t);
    solo.ShowMenu();
    // Waits 1.5 s so that a menu opening with a delay would be caught too.
    t.run(1.5f);
    EXPECT_FALSE(solo.shown());
}
