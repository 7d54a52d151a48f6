// Whole matches on both tables, played with real shots on the headless engine, through their end
// sequences and scene chains, with the player's balance, level and highscore read back from the local
// back-end: the solo prize is paid once at the lobby's start, the two-player prize once by the finish
// screen, and a rematch charges its fee before the table loads.
#include "app/scenes/finish_scene.h"
#include "app/scenes/game_scene.h"
#include "app/scenes/lobby_scene.h"
#include "app/scenes/table_scene.h"
#include "game/balls_manager.h"
#include "game/card_deck.h"
#include "game/game_manager.h"
#include "game/match_saves.h"
#include "match/collecting_effect_controller.h"
#include "match/finish_eve.h"
#include "match/finish_eve_v2.h"
#include "match/game_controller.h"
#include "match/red_cards.h"
#include "match/solo_game_timer.h"
#include "match/you_win_message_change_sprite.h"
#include "online/fab_manager.h"
#include "online/user_data_writes.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "table/cue_controller.h"
#include "table/shot_controller.h"
#include "tests/online/online_fixture.h"
#include "tests/table/table_fixture.h"

#include <gtest/gtest.h>
#include <memory>

using zb::Vec3;

namespace {

constexpr int kStartCoins = 5000;

class MatchEndTest : public zb::test::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        signInNewPlayer("match-end");
        // A whole account: the lobby's profile read finds its cue in use (else it would be a deleted one).
        store({{"Coins", std::to_string(kStartCoins)}, {"UsedCue", "'1';'1';'1';'1'"}});
        GameManager::SetCoinUpdates(&FabManager::processCoinUpdates());
        MatchSaves::SaveLevel = [](float level) { FabManager::SaveLevel(level); };
        MatchSaves::SaveHighscore = [](int score) { FabManager::SaveHighscore(score); };
    }
    void TearDown() override {
        table_.reset();
        GameManager::SetCoinUpdates(nullptr);
        MatchSaves::SaveLevel = {};
        MatchSaves::SaveHighscore = {};
        OnlineTest::TearDown();
    }

    // The table, with the game record as the lobby leaves it and the scenes of the chain registered.
    TableFixture& table(bool solo, std::uint64_t seed) {
        table_.reset(); // the last table's scene goes first (its components hold the class-wide instances)
        table_ = std::make_unique<TableFixture>(
            solo, seed, [](zb::TablePhysics& p) { p.maxSubstepSeconds = 1.0f / 200; });
        zb::log::setQuiet(true);
        GameManager& gm = GameManager::Instance();
        gm.MyCoins = kStartCoins;
        gm.MyUserName = "Player";
        gm.OppUserName = "0x123456";
        gm.entryCoins = 600;
        gm.commonCoins = 600;
        gm.jokerPayoutCoins = 100;
        for (const char* name : {"2.Menu1"})
            table_->engine.registerScene(name, [this](zb::Engine& e) {
                ++menuStarts_;
                zb::app::buildLobbyScene(e);
            });
        table_->engine.registerScene("5.Finish", [this](zb::Engine& e) {
            ++finishStarts_;
            buildFinishScene(e);
        });
        table_->engine.registerScene("GameScene", buildGameScene);
        return *table_;
    }

    // Frames of the table's engine with the network between them; `watch` looks at every frame.
    bool play(const std::function<bool()>& done, float seconds, const std::function<void()>& watch = {}) {
        for (float t = 0; t < seconds; t += frame_) {
            if (done())
                return true;
            // While a call is out the frame waits a moment for its answer: game time alone does not
            // bring it, and an optimised build runs the frames faster than the local server answers.
            web_.poll(web_.pending() > 0 ? 2 : 0);
            table_->engine.frame(frame_);
            if (watch)
                watch();
        }
        return done();
    }
    // Until the back-end has answered every call.
    void drain() {
        play([&] { return web_.pending() == 0 && zb::online::UserDataWrites::shared().pending() == 0; }, 20);
    }
    std::string storedCoins() { return storedValues()["Coins"]; }

    std::unique_ptr<TableFixture> table_;
    int menuStarts_ = 0, finishStarts_ = 0;
    float frame_ = 1.0f / 30;
};

// A straight shot that pots ball `n` in the top middle pocket: the ball below the pocket, the cue ball
// below it, the other balls parked along the bottom cushion.
void potShot(TableFixture& t, int n) {
    Vec3 c = TableLayout::kFieldCentre;
    Vec3 pocket = TableLayout::PocketCentre(1);
    Vec3 at{pocket.x, c.y + TableLayout::kFieldHalfWidth - 0.8f, TableLayout::kBallZ};
    int parked = 0;
    for (int b = 1; b <= 15; ++b)
        if (b != n && t.inPlay(b))
            t.place(b, {c.x - 4.8f + 0.62f * float(parked++), c.y - 2.2f, TableLayout::kBallZ});
    t.place(n, at);
    // Close behind, so the cue ball still slides when it meets the ball and stops there.
    t.place(0, {at.x, at.y - 0.7f, TableLayout::kBallZ});
    t.strike(pocket, 14);
}

// A shot that touches no ball: the cue ball goes to the left cushion.
void missShot(TableFixture& t) {
    Vec3 cue = t.ball(0).position();
    t.strike({cue.x - 3, cue.y + 0.01f, cue.z}, 6);
}

} // namespace

TEST_F(MatchEndTest, SoloWinDrawsFliesTheCoinsWipesAndThePrizeIsPaidOnceAtTheLobby) {
    TableFixture& t = table(true, 5);
    ASSERT_TRUE(t.waitReady());
    GameController* g = &t.game();
    g->sologamertimer->timeRemaining = 1000;
    GameManager& gm = GameManager::Instance();
    // The break, then each rank of the hand, then a joker ball once the hand is empty.
    t.strike(TableLayout::kRackApex, 45);
    ASSERT_TRUE(t.waitJudged());
    auto settled = [&] {
        return !g->result.empty() ||
               (t.controller().controlsShown && t.redCards().cardsDealt == g->RedCardCount &&
                !t.redCards().presenting() &&
                g->CardsLeftCount == g->SoloDeck->Count() + (g->P1firstBallPot ? 1 : 0));
    };
    for (int shots = 0; shots < 40 && !gm.iWon; ++shots) {
        ASSERT_TRUE(play(settled, 60)) << "stuck before shot " << shots;
        if (gm.iWon)
            break;
        auto ranks = g->SoloDeck->GetListNumber();
        int target = ranks.empty() ? (t.inPlay(14) ? 14 : 15) : ranks.front();
        potShot(t, target);
        ASSERT_TRUE(play([&] { return !t.controller().dataXchange && !t.controller().startShoot; }, 60));
        ASSERT_FALSE(gm.iLost) << "shot " << shots << " at ball " << target << ": " << g->lastJudged.message;
    }
    ASSERT_TRUE(gm.iWon);
    int prize = gm.commonCoins;
    EXPECT_EQ(GameManager::CoinDepts(), 2 * prize) << "owed until the lobby starts";
    EXPECT_EQ(storedCoins(), std::to_string(kStartCoins)) << "nothing paid on the table";

    // Drawing, coin flight, wipe, lobby.
    bool drawn = false, wiped = false;
    int coinsFlown = 0;
    std::string result;
    ASSERT_TRUE(play([&] { return menuStarts_ > 0; }, 60,
                     [&] {
                         if (GameController::Instance)
                             result = GameController::Instance->result;
                         if (zb::Object* o = t.engine.find("Congraulation"))
                             drawn = drawn || o->localScale().x >= 1;
                         if (auto* fx = t.engine.findComponent<CollectingEffectController>())
                             coinsFlown = fx->itemsLaunched;
                         if (auto* eve = t.engine.findComponent<FinishEve>())
                             wiped = wiped || eve->wipeStarted();
                     }));
    EXPECT_EQ(result, "WIN");
    EXPECT_TRUE(drawn);
    EXPECT_EQ(coinsFlown, 20);
    EXPECT_TRUE(wiped);
    play([] { return false; }, 1); // the lobby starts
    drain();
    EXPECT_EQ(storedCoins(), std::to_string(kStartCoins + 2 * prize));
    EXPECT_EQ(GameManager::CoinDepts(), 0);
    EXPECT_EQ(storedValues()["Level"], "0.84");
    EXPECT_EQ(storedStatistic("Highscore"), 100);

    // The lobby once more: nothing owed, nothing paid again.
    t.engine.loadScene("2.Menu1");
    play([] { return false; }, 1);
    drain();
    EXPECT_EQ(menuStarts_, 2);
    EXPECT_EQ(storedCoins(), std::to_string(kStartCoins + 2 * prize));
}

TEST_F(MatchEndTest, SoloLossByTheClockDrawsTheFailureAndWipesWithoutPaying) {
    TableFixture& t = table(true, 6);
    ASSERT_TRUE(t.waitReady());
    GameController* g = &t.game();
    g->sologamertimer->timeRemaining = 0.5f;
    t.strike(TableLayout::kRackApex, 45);
    bool failDrawn = false;
    std::string result;
    ASSERT_TRUE(play([&] { return menuStarts_ > 0; }, 60,
                     [&] {
                         if (GameController::Instance)
                             result = GameController::Instance->result;
                         if (zb::Object* o = t.engine.find("FailText"))
                             failDrawn = failDrawn || o->localScale().x >= 1;
                     }));
    EXPECT_EQ(result, "LOSE");
    EXPECT_TRUE(failDrawn);
    drain();
    EXPECT_EQ(storedCoins(), std::to_string(kStartCoins));
    EXPECT_FALSE(zb::Prefs::shared().hasKey("WinDepts"));
    EXPECT_EQ(storedValues()["Level"], "0.35");
}

TEST_F(MatchEndTest, TwoPlayerWinAndLossReachTheFinishScreenWhichPaysOnceAndLeadsOn) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        menuStarts_ = finishStarts_ = 0;
        signInNewPlayer(win ? "vs-win" : "vs-loss");
        // A whole account: the lobby's profile read finds its cue in use (else it would be a deleted one).
        store({{"Coins", std::to_string(kStartCoins)}, {"UsedCue", "'1';'1';'1';'1'"}});
        TableFixture& t = table(false, win ? 31 : 32);
        ASSERT_TRUE(t.waitReady());
        GameController* g = &t.game();
        auto& c = t.twoPlayerController();
        // Three red cards each already; the next foul decides the match.
        g->L_RedCardCount = win ? 0 : 3;
        g->R_RedCardCount = 3;
        missShot(t); // the player's foul: a red card (the fourth for a loss) and the turn passes
        ASSERT_TRUE(play([&] { return !g->result.empty() || (!c.isLocalPlayer && c.controlsShown); }, 60));
        if (win) {
            ASSERT_TRUE(g->result.empty());
            missShot(t); // the opponent's fourth red card
        }
        bool stamped = false;
        ASSERT_TRUE(play([&] { return finishStarts_ > 0; }, 60,
                         [&] {
                             if (auto* s = t.engine.findComponent<YouWinMessageChangeSprite>())
                                 stamped = stamped || s->object().activeSelf();
                         }));
        EXPECT_TRUE(stamped);
        play([] { return false; }, 1);
        drain();
        EXPECT_EQ(storedCoins(), std::to_string(kStartCoins + (win ? 2000 : 0)));
        EXPECT_EQ(storedValues()["Level"], win ? "0.84" : "0.35");
        EXPECT_EQ(storedStatistic("Highscore"), 100);

        // A reload of the finish screen shows the result again and pays nothing more.
        t.engine.loadScene("5.Finish");
        play([] { return false; }, 1);
        drain();
        EXPECT_EQ(finishStarts_, 2);
        EXPECT_EQ(storedCoins(), std::to_string(kStartCoins + (win ? 2000 : 0)));
        auto* finish = t.engine.findComponent<FinishEveV2>();
        ASSERT_NE(finish, nullptr);
        EXPECT_FALSE(finish->settledMatch());

        if (win) {
            // The rematch: its fee first, then the versus screen, then a real table.
            finish->Rematch();
            ASSERT_TRUE(play(
                [&] { return t.engine.activeSceneName() == "4.Online" && GameController::Instance; }, 20));
            drain();
            EXPECT_EQ(storedCoins(), std::to_string(kStartCoins + 2000 - 600));
            ASSERT_TRUE(play(
                [&] {
                    auto* shot =
                        dynamic_cast<ShotController*>(GameController::Instance->ActiveCueController());
                    return shot && shot->controlsShown;
                },
                40))
                << "a new match is ready";
        } else {
            finish->loadMenuScene();
            ASSERT_TRUE(play([&] { return menuStarts_ > 0; }, 5));
        }
    }
}
