// The end of a match: the solo drawings and the screen wipe (once, whoever asks), the two-player stamp
// leading to the finish scene whatever its animation does, and the finish scene's prize text, rematch
// rule and its once-per-match payment, level and highscore.
#include "game/coin_updates.h"
#include "game/game_manager.h"
#include "game/match_saves.h"
#include "match/finish_eve.h"
#include "match/finish_eve_v2.h"
#include "match/you_win_message_change_sprite.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_factory.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// A headless engine that counts the scenes loaded by name; the test builds its objects in "Start".
struct SceneCounter {
    zb::Engine engine;
    // Loads by scene name. Asking for a name that was not loaded gives 0, so tests can compare
    // without checking first.
    std::map<std::string, int> loads;
    // The order matters: the manager is reset before start runs, so start can fill in its fields,
    // while values set before constructing a SceneCounter would be lost. The callbacks hold this,
    // so the object must stay where it was built.
    explicit SceneCounter(std::function<void(zb::Engine&)> start) {
        zb::log::setQuiet(true);
        zb::Prefs::useFile("");
        GameManager::ResetInstance();
        for (const char* name : {"2.Menu", "2.Menu1", "5.Finish", "GameScene"})
            engine.registerScene(name, [this, name](zb::Engine&) { ++loads[name]; });
        engine.registerScene("Start", std::move(start));
        engine.loadScene("Start");
        // Frames of no length, so that the scene is built and the pointers filled by start can be
        // used as soon as the constructor returns, with no time passed.
        engine.frame(0);
        engine.frame(0);
    }
    void run(float seconds, float step = 1.0f / 60) {
        for (float t = 0; t < seconds; t += step)
            engine.frame(step);
    }
};

// Answers within the call itself. keep is the answer: true adds the amount to the balance before
// the callback runs, false leaves the balance alone.
struct FakeCoinUpdates : CoinUpdates {
    int calls = 0, lastAmount = 0;
    gamstate lastState = gamstate::ready;
    bool keep = true;
    void UpdateCoins(int amount, gamstate state, std::function<void(bool)> kept) override {
        ++calls;
        lastAmount = amount;
        lastState = state;
        if (keep)
            GameManager::Instance().MyCoins += amount;
        if (kept)
            kept(keep);
    }
};

} // namespace

TEST(FinishDrawing, WideningStopsAtTheFinalWidth) {
    struct Row {
        float width, step, target, expected;
    } rows[] = {
        {0, 0.05f, 8, 0.05f}, {7.98f, 0.05f, 8, 8},
        {8, 0.05f, 8, 8},     {9, 0.05f, 8, 8}, // already past: held at the final width
        {0, 0, 8, 8},                           // no step: drawn at once
        {0, -1, 8, 8},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(FinishEve::Widen(r.width, r.step, r.target), r.expected)
            << r.width << " + " << r.step << " up to " << r.target;
    // A widening whose steps do not add up to the width exactly still ends.
    float w = 0;
    int frames = 0;
    // 8.3 / 0.07 is about 118.6, so the 119th step would pass the width and is cut to it exactly.
    // The frame limit ends the loop if the target is never met.
    while (w < 8.3f && frames < 1000) {
        w = FinishEve::Widen(w, 0.07f, 8.3f);
        ++frames;
    }
    EXPECT_EQ(w, 8.3f);
    EXPECT_EQ(frames, 119);
}

TEST(FinishDrawing, TheWipeAndTheSceneChangeRunOnceWhoeverAsks) {
    FinishEve* eve = nullptr;
    zb::Image* wipe = nullptr;
    SceneCounter s([&](zb::Engine& e) {
        auto& canvas = zb::ui::canvas(e, "Canvas");
        wipe = &zb::ui::panel(canvas, "Wipe", zb::Color::white());
        // With a filled image, the fill amount tells how much of the screen is covered; it starts
        // at none.
        wipe->setType(zb::ImageType::Filled);
        wipe->setFillAmount(0);
        eve = &e.createObject("FinishEvent").addComponent<FinishEve>();
        eve->ScreenWipeImage = wipe;
    });
    int stops = 0;
    float coveredAfter = 0;
    // Called right before the scene changes. It counts its calls and keeps the wipe's time, so
    // that both can be checked after the load.
    eve->beforeSceneChange = [&] {
        ++stops;
        coveredAfter = eve->wipeSeconds;
    };
    eve->ScreenWipeOut();
    s.run(0.2f);
    eve->ScreenWipeOut(); // the second coin chain, or the menu's exit during the wipe
    eve->DrawFail();      // a late failure drawing is ignored once the wipe runs
    s.run(0.2f);
    EXPECT_GE(wipe->fillAmount(), 0.7f) << "70 % in 0.35 s";
    // This brings the clock to 1.7 s, still short of the 1.85 s at which the menu may load; the
    // next run goes to 2.7 s.
    s.run(1.3f);
    EXPECT_EQ(s.loads["2.Menu1"], 0);
    s.run(1.0f);
    EXPECT_EQ(s.loads["2.Menu1"], 1);
    EXPECT_EQ(stops, 1);
    EXPECT_NEAR(coveredAfter, 0.35f + 1.5f, 0.1f) << "covered after about 1.85 s";
}

TEST(FinishDrawing, TheSceneChangesOnceWhenAskedTwice) {
    FinishEve* eve = nullptr;
    SceneCounter s([&](zb::Engine& e) { eve = &e.createObject("FinishEvent").addComponent<FinishEve>(); });
    // Both calls come before any frame, so the second arrives while the first change is still
    // waiting.
    eve->ChangeScene();
    eve->ChangeScene();
    s.run(0.5f);
    // No menu was named here, and the freshly reset manager leads to "2.Menu1".
    EXPECT_EQ(s.loads["2.Menu1"], 1);
}

TEST(FinishDrawing, TheFailureDrawingLeadsToTheWipeAndTheMenu) {
    FinishEve* eve = nullptr;
    zb::Object *frame = nullptr, *text = nullptr;
    SceneCounter s([&](zb::Engine& e) {
        auto& finish = e.createObject("FinishEvent");
        frame = &e.createObject("FailTextFrame", &finish);
        text = &e.createObject("FailText", &finish);
        for (auto* o : {frame, text}) {
            // Both parts start with no width and hidden. The drawing has to show them and widen
            // them to a scale of 1.
            o->setLocalScale({0, 1, 1});
            o->setActive(false);
        }
        eve = &finish.addComponent<FinishEve>();
        eve->FailTextFrame = frame;
        eve->FailText = text;
        eve->FailFrm_Tile_Width = 8;
        eve->Failtxt_Tile_Width = 6;
    });
    eve->DrawFail();
    s.run(0.5f);
    EXPECT_FLOAT_EQ(frame->localScale().x, 1);
    EXPECT_FLOAT_EQ(text->localScale().x, 1);
    // The clock is at 2.4 s here and at 3.1 s after the next run, which encloses the start of the
    // wipe.
    s.run(1.9f);
    EXPECT_FALSE(eve->wipeStarted());
    s.run(0.7f);
    EXPECT_TRUE(eve->wipeStarted()) << "2.5 s after the drawing";
    s.run(2.5f);
    EXPECT_EQ(s.loads["2.Menu1"], 1);
}

TEST(FinishDrawing, TheSoloWipeAndTheFinishScreenLeadBackToTheMenuTheTableCameFrom) {
    for (const char* menu : {"2.Menu", "2.Menu1"})
        for (bool solo : {true, false}) {
            SCOPED_TRACE(std::string(menu) + (solo ? " after the solo wipe" : " from the finish screen"));
            FinishEve* eve = nullptr;
            FinishEveV2* finish = nullptr;
            SceneCounter s([&](zb::Engine& e) {
                if (solo)
                    eve = &e.createObject("FinishEvent").addComponent<FinishEve>();
                else
                    finish = &e.createObject("Finish").addComponent<FinishEveV2>();
            });
            // Set after the SceneCounter is built, because its constructor resets the manager.
            GameManager::Instance().menuScene = menu; // written by the menu the table was entered from
            if (solo)
                eve->ChangeScene();
            else
                finish->loadMenuScene();
            s.run(0.1f);
            EXPECT_EQ(s.loads[menu], 1);
            // The sum over both menus shows that the other one was not loaded as well.
            EXPECT_EQ(s.loads["2.Menu"] + s.loads["2.Menu1"], 1);
        }
}

TEST(ResultStamp, LeadsToTheFinishSceneWhateverItsAnimationDoes) {
    struct Row {
        const char* name;
        bool win, animator, loops, confetti;
        // The window comes from whatever ends the stamp: the animation's 2 s, 1.5 s from
        // stampSeconds when there is no animator, or 6 s from maxStampSeconds when the state
        // loops. Confetti adds about 3.5 s to the first case.
        float before, after; // not yet loaded at `before`, loaded by `after` seconds
    } rows[] = {
        {"win with a stamp animation and confetti", true, true, false, true, 2.0f + 3.4f, 2.0f + 3.7f},
        {"loss with a stamp animation", false, true, false, false, 1.9f, 2.2f},
        {"no animation state at all", false, false, false, false, 1.4f, 1.7f},
        {"a looping state never ends by itself", false, true, true, false, 5.8f, 6.3f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        YouWinMessageChangeSprite* stamp = nullptr;
        zb::SpriteRenderer* picture = nullptr;
        auto lose = std::make_shared<zb::Picture>(2, 2, zb::Color::white());
        SceneCounter s([&](zb::Engine& e) {
            auto& o = e.createObject("youWinOrLose");
            picture = &o.addComponent<zb::SpriteRenderer>();
            if (r.animator) {
                auto& a = o.addComponent<zb::Animator>();
                zb::AnimatorState st;
                st.name = "uWinStamp";
                st.length = 2.0f;
                // A looping state has no end to wait for, so the upper limit alone leads on.
                st.loop = r.loops;
                st.scale = {{0, zb::Vec3{2, 2, 1}}, {2.0f, zb::Vec3{1, 1, 1}}};
                a.addState(st);
            }
            stamp = &o.addComponent<YouWinMessageChangeSprite>();
            stamp->other = lose;
            stamp->stampSeconds = 1.5f;
            stamp->maxStampSeconds = 6.0f;
            if (r.confetti) {
                auto& c = e.createObject("Confetti");
                c.setTemplate(true);
                stamp->ConfettiTemplate = &c;
            }
            // The stamp starts hidden, so Show has to wake it before any of its waiting can
            // happen.
            o.setActive(false);
        });
        stamp->Show(r.win);
        stamp->Show(!r.win); // a second call changes nothing
        // A win keeps the picture the object came with and a loss swaps in the other one. As this
        // is read after the second call, it also shows that the first result stands.
        EXPECT_EQ(picture->picture() == lose, !r.win);
        s.run(r.before);
        EXPECT_EQ(s.loads["5.Finish"], 0);
        s.run(r.after - r.before);
        EXPECT_EQ(s.loads["5.Finish"], 1);
        // One more second, to catch a second load by a wait that was left running.
        s.run(1);
        EXPECT_EQ(s.loads["5.Finish"], 1);
    }
}

TEST(FinishScene, PrizeTextReadsInThousandsAndMillions) {
    // Whole thousands and millions show no decimals, halves show one, and amounts below 1000 stay
    // as they are.
    struct Row {
        int x;
        const char* text;
    } rows[] = {{2000, "2k"},      {2500, "2.5k"}, {999, "999"}, {1000000, "1M"},
                {1500000, "1.5M"}, {0, "0"},       {1000, "1k"}};
    for (const Row& r : rows)
        EXPECT_EQ(FinishEveV2::PrizeText(r.x), r.text) << r.x;
}

TEST(FinishScene, PaysAWinOnceRaisesTheLevelPostsTheHighscoreAndOffersAnAffordableRematch) {
    struct Row {
        // owed marks a result not yet settled, and credited is the amount the back-end should be
        // asked for, with 0 meaning no request. The last row is the same win with nothing owed:
        // the winner still shows, but coins, level and highscore are left alone.
        const char* name;
        bool won, owed;
        int coins;
        bool rematchShown;
        int credited;
        float level;
        bool highscorePosted;
    } rows[] = {
        {"win from 900 coins: the prize makes the rematch affordable", true, true, 900, true, 2000, 0.84f,
         true},
        {"loss with 900 coins: no rematch", false, true, 900, false, 0, 0.35f, true},
        {"loss with 5000 coins", false, true, 5000, true, 0, 0.35f, true},
        {"a reload of the scene after a win pays nothing more", true, false, 900, false, 0, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FakeCoinUpdates backend;
        float savedLevel = -1;
        int highscore = -1;
        FinishEveV2* finish = nullptr;
        zb::Object* rematch = nullptr;
        SceneCounter s([&](zb::Engine& e) {
            // Filled in before the component is created, since it settles the match as the scene
            // starts, within the SceneCounter's constructor.
            GameManager& gm = GameManager::Instance();
            gm.iWon = r.won;
            gm.iLost = !r.won;
            gm.finishOwed = r.owed;
            gm.MyCoins = r.coins;
            // A win pays twice this, 2000. With 900 coins the balance becomes 2900, so the rematch
            // is offered; after a loss it stays at 900 and the button is hidden.
            gm.payoutCoins = 1000;
            GameManager::SetCoinUpdates(&backend);
            MatchSaves::SaveLevel = [&](float level) { savedLevel = level; };
            MatchSaves::SaveHighscore = [&](int score) { highscore = score; };
            auto& canvas = zb::ui::canvas(e, "Canvas");
            finish = &canvas.addComponent<FinishEveV2>();
            rematch = &zb::ui::child(canvas, "rematchButton");
            finish->rematchButton = rematch;
            finish->myWinnerObject = &zb::ui::child(canvas, "myWinnerObject");
            finish->opponentWinnerObject = &zb::ui::child(canvas, "opponentWinnerObject");
            finish->myWinnerObject->setActive(false);
            finish->opponentWinnerObject->setActive(false);
        });
        GameManager& gm = GameManager::Instance();
        EXPECT_EQ(backend.calls, r.credited ? 1 : 0);
        if (r.credited) {
            EXPECT_EQ(backend.lastAmount, r.credited);
            EXPECT_EQ(backend.lastState, gamstate::end);
        }
        EXPECT_EQ(rematch->activeSelf(), r.rematchShown);
        EXPECT_FLOAT_EQ(gm.MyLevel, r.level);
        // Posted after a win and a loss alike. If nothing is posted, the value stays at -1 and the
        // right side is false too.
        EXPECT_EQ(r.highscorePosted, highscore == 100);
        if (r.highscorePosted) {
            EXPECT_FLOAT_EQ(savedLevel, r.level);
        }
        // Clearing this mark is what makes the settlement happen once per match.
        EXPECT_FALSE(gm.finishOwed);
        EXPECT_EQ(finish->myWinnerObject->activeSelf(), r.won);
        EXPECT_EQ(finish->opponentWinnerObject->activeSelf(), !r.won);
        // The back-end and the variables the two save hooks write to are local to this turn of the
        // loop, so nothing may point to them afterwards.
        GameManager::SetCoinUpdates(nullptr);
        MatchSaves::SaveLevel = {};
        MatchSaves::SaveHighscore = {};
    }
}

TEST(FinishScene, ARefusedPrizeIsKeptOwedAndARematchWaitsForItsFee) {
    FakeCoinUpdates backend;
    backend.keep = false;
    FinishEveV2* finish = nullptr;
    SceneCounter s([&](zb::Engine& e) {
        GameManager& gm = GameManager::Instance();
        gm.iWon = true;
        gm.finishOwed = true;
        gm.MyCoins = 5000;
        gm.entryCoins = 1000;
        GameManager::SetCoinUpdates(&backend);
        finish = &zb::ui::canvas(e, "Canvas").addComponent<FinishEveV2>();
    });
    // The refused prize is not lost but becomes a debt, the same one that a menu start settles.
    EXPECT_EQ(GameManager::CoinDepts(), 2000) << "paid at the next menu start instead";
    // The 5000 coins cover the fee of 1000, so it is the refusal that stops this rematch, and the
    // player gets a message.
    finish->Rematch();
    s.run(0.5f);
    EXPECT_EQ(s.loads["GameScene"], 0) << "a refused fee is not a free match";
    EXPECT_FALSE(finish->lastMessage.empty());
    backend.keep = true;
    finish->Rematch();
    // The fee goes through the same call as a prize, as a negative amount, and the game scene
    // loads once it is accepted.
    EXPECT_EQ(backend.lastAmount, -1000);
    EXPECT_EQ(backend.lastState, gamstate::start_online);
    s.run(0.5f);
    EXPECT_EQ(s.loads["GameScene"], 1);
    GameManager::Instance().MyCoins = 500;
    GameManager::SetCoinUpdates(nullptr);
}

TEST(FinishScene, ARematchWithTooFewCoinsSaysSo) {
    FakeCoinUpdates backend;
    FinishEveV2* finish = nullptr;
    SceneCounter s([&](zb::Engine& e) {
        GameManager& gm = GameManager::Instance();
        gm.MyCoins = 400;
        gm.entryCoins = 1000;
        GameManager::SetCoinUpdates(&backend);
        finish = &zb::ui::canvas(e, "Canvas").addComponent<FinishEveV2>();
    });
    finish->Rematch();
    EXPECT_EQ(finish->lastMessage, "Not Enough Coins.");
    // The balance of 400 is compared with the fee of 1000 first, so the back-end is not asked at
    // all.
    EXPECT_EQ(backend.calls, 0);
    s.run(0.5f);
    EXPECT_EQ(s.loads["GameScene"], 0);
    GameManager::SetCoinUpdates(nullptr);
}
