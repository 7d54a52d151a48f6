// Opponent matching on the headless engine: the countdown and the draw, cancelling, the reel and the
// found screen.
#include "game/game_manager.h"
#include "menus/ai_process.h"
#include "menus/match_making.h"
#include "online/user_data_writes.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"

#include <gtest/gtest.h>
#include <set>

namespace zb::test {
namespace {

class Matching : public ::testing::Test {
protected:
    Engine engine;
    Object* back = nullptr;
    Object* status = nullptr;
    UiText* statusText = nullptr;
    AiProcess* ai = nullptr;

    void SetUp() override {
        GameManager::ResetInstance();
        log::setQuiet(true);
        Object& o = engine.createObject("Matching");
        ai = &o.addComponent<AiProcess>();
        back = &engine.createObject("BackButton");
        status = &engine.createObject("MatchStatus");
        Object& label = engine.createObject("Text", status);
        statusText = &label.addComponent<UiText>();
        engine.frame(1.0f / 60);
    }
    void TearDown() override { online::UserDataWrites::shared().reset(); }

    // Runs frames of 1/60 s until `seconds` have passed since the start; returns the time MatchIt was
    // set and the time the opponent was drawn (-1 when not).
    struct Timeline {
        double drawn = -1, found = -1;
        bool backHiddenAtDraw = false;
    };
    Timeline run(float wait, float prematch, double seconds) {
        ai->prematchSec = prematch;
        ai->StartMatching({back, status}, wait);
        Timeline t;
        for (int i = 0; i <= int(seconds * 60); ++i) {
            double now = i / 60.0;
            if (t.drawn < 0 && ai->drawn()) {
                t.drawn = now;
                t.backHiddenAtDraw = !back->activeSelf();
            }
            if (t.found < 0 && GameManager::Instance().MatchIt)
                t.found = now;
            engine.frame(1.0f / 60);
        }
        return t;
    }
};

TEST_F(Matching, CountdownTable) {
    struct Case {
        float wait, prematch;
        double drawn, found; // seconds after the start
    } cases[] = {
        {5, 1, 3, 6},  // the draw at the step that leaves 1; found a second after the count ends
        {5, 10, 0, 6}, // a draw time at or after the wait: drawn at the first step, never missing
        {5, 5, 0, 6},    {4.5f, 1, 3, 6}, // not a whole number: still ends (at 0 or below)
        {0.5f, 1, 0, 2}, {0, 1, 0, 0},    // nothing to wait for: drawn and found at once
        {3, 0, 2, 4},                     // a zero draw time draws at the step that reaches 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "wait " << c.wait << " draw at " << c.prematch);
        GameManager::ResetInstance();
        back->setActive(true);
        Timeline t = run(c.wait, c.prematch, 10);
        EXPECT_NEAR(t.drawn, c.drawn, 0.05);
        EXPECT_NEAR(t.found, c.found, 0.05);
        EXPECT_TRUE(t.backHiddenAtDraw);
        EXPECT_EQ(statusText->text(), "match");
        EXPECT_FALSE(ai->BotName.empty());
        EXPECT_FALSE(ai->counting());
    }
}

TEST_F(Matching, CancelAndRestartLeaveOneCountdown) {
    ai->prematchSec = 1;
    ai->StartMatching({back, status}, 5);
    for (int i = 0; i < 90; ++i)
        engine.frame(1.0f / 60);
    ai->StopMatching();
    EXPECT_FALSE(GameManager::Instance().OppBot);
    EXPECT_EQ(ai->intervaltime, -1);
    EXPECT_FALSE(ai->counting());
    // Restarted at once: the match is found 6 s after the restart, not earlier (an old count would end it).
    back->setActive(true);
    Timeline t = run(5, 1, 8);
    EXPECT_NEAR(t.found, 6, 0.05);
    EXPECT_NEAR(t.drawn, 3, 0.05);
    // Starting twice without a stop restarts the count too.
    GameManager::ResetInstance();
    ai->StartMatching({back, status}, 5);
    for (int i = 0; i < 120; ++i)
        engine.frame(1.0f / 60);
    t = run(5, 1, 8);
    EXPECT_NEAR(t.found, 6, 0.05);
}

TEST_F(Matching, TheDrawnOpponentAndItsCue) {
    random::seed(7);
    std::set<std::int32_t> cues;
    auto& g = GameManager::Instance();
    for (int i = 0; i < 400; ++i) {
        ai->SetCue();
        cues.insert(g.ai_qIndex);
        EXPECT_EQ(g.ai_qPower, AiProcess::cuePower(g.ai_qIndex));
        EXPECT_EQ(g.ai_qAim, AiProcess::cueAim(g.ai_qIndex));
    }
    EXPECT_EQ(cues, (std::set<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(g.ai_qTime, 0);
    // The table of power and aim (cue 4 aims 0).
    const std::int32_t power[] = {0, 1, 1, 2, 1, 3, 2, 4, 4}, aim[] = {0, 0, 1, 0, 1, 2, 2, 3, 4};
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(AiProcess::cuePower(i), power[i - 1]) << i;
        EXPECT_EQ(AiProcess::cueAim(i), aim[i - 1]) << i;
    }
    std::set<std::string> names;
    for (int i = 0; i < 400; ++i)
        names.insert(ai->GenerateAINames());
    EXPECT_EQ(names.size(), 20u);
}

// The reel and the found screen, with plain objects standing in for the screen's widgets.
class Reel : public Matching {
protected:
    MatchMaking* mm = nullptr;
    Object* cell = nullptr;
    std::vector<PictureHandle> pictures;

    void SetUp() override {
        Matching::SetUp();
        mm = &ai->object().addComponent<MatchMaking>();
        Object& parent = engine.createObject("AvatarParent");
        RectTransform::of(parent);
        cell = &engine.createObject("Cell");
        RectTransform::of(*cell).setSizeDelta({100, 100});
        cell->addComponent<Image>();
        cell->setTemplate(true);
        mm->AvatarTemplate = cell;
        mm->AvatarParent = &parent;
        mm->wrapBelow = -200;
        for (int i = 0; i < 6; ++i)
            pictures.push_back(
                std::make_shared<Picture>(1 + i, 1, std::vector<std::uint8_t>(std::size_t(4 * (1 + i)))));
        mm->Avatars = pictures;
        mm->BackButton = back;
        mm->MatchStatus = status;
        for (auto** t : {&mm->MyCoinsText, &mm->OppCoinsText, &mm->CoinsCenterText, &mm->OppoNameText})
            *t = &engine.createObject("Text").addComponent<UiText>();
        engine.frame(1.0f / 60);
    }
};

TEST_F(Reel, EachPictureOncePerSetUpStackedUpward) {
    for (int round = 0; round < 3; ++round) {
        mm->SetUpMatchMaking();
        ASSERT_EQ(mm->AvatarObjects.size(), pictures.size());
        std::set<const Picture*> seen;
        for (std::size_t i = 0; i < mm->AvatarObjects.size(); ++i) {
            seen.insert(mm->AvatarObjects[i]->getComponent<Image>()->picture().get());
            EXPECT_FLOAT_EQ(RectTransform::of(*mm->AvatarObjects[i]).anchoredPosition().y, 100.0f * float(i));
        }
        EXPECT_EQ(seen.size(), pictures.size());
        EXPECT_EQ(mm->LastAvatar, mm->AvatarObjects.back());
        engine.frame(1.0f / 60); // the cells of the last round go
    }
}

TEST_F(Reel, TheReelRunsAtTheSamePaceAtAnyFrameRate) {
    auto travelled = [&](float fps) {
        mm->SetUpMatchMaking();
        mm->Speed = 3; // 180 units a second
        GameManager::Instance().isMatching = true;
        Object* first = mm->AvatarObjects[0];
        float y0 = RectTransform::of(*first).anchoredPosition().y;
        for (int i = 0; i < int(fps / 2); ++i)
            engine.frame(1.0f / fps);
        GameManager::Instance().isMatching = false;
        return y0 - RectTransform::of(*first).anchoredPosition().y;
    };
    float at30 = travelled(30), at120 = travelled(120);
    EXPECT_NEAR(at30, 90, 1.0f);
    EXPECT_NEAR(at120, 90, 1.0f);
}

TEST_F(Reel, CellsWrapToTheTopAndTheSpacingStays) {
    mm->SetUpMatchMaking();
    mm->Speed = 7;
    GameManager::Instance().isMatching = true;
    for (int i = 0; i < 600; ++i)
        engine.frame(1.0f / 60);
    std::vector<float> ys;
    for (auto* c : mm->AvatarObjects)
        ys.push_back(RectTransform::of(*c).anchoredPosition().y);
    std::sort(ys.begin(), ys.end());
    for (std::size_t i = 1; i < ys.size(); ++i)
        EXPECT_NEAR(ys[i] - ys[i - 1], 100, 0.01) << i;
    EXPECT_GE(ys.front(), -200 - 7.01);
}

TEST_F(Reel, TheFoundScreenShowsTheOpponentOrPlayer2) {
    struct Case {
        bool bot;
        const char* name;
    } cases[] = {{true, "Zara"}, {false, "Player2"}};
    for (const auto& c : cases) {
        auto& g = GameManager::Instance();
        mm->SetUpMatchMaking();
        ai->BotName = "Zara";
        g.OppBot = c.bot;
        g.payoutCoins = 1000;
        g.isMatching = true;
        g.MatchIt = true;
        engine.frame(1.0f / 60);
        EXPECT_FALSE(g.isMatching);
        EXPECT_FALSE(g.MatchIt);
        EXPECT_EQ(g.OppUserName, c.name);
        EXPECT_EQ(mm->OppoNameText->text(), c.name);
        EXPECT_EQ(mm->MyCoinsText->text(), "1k");
        EXPECT_EQ(mm->CoinsCenterText->text(), "0");
        int shown = 0;
        for (auto* cell : mm->AvatarObjects)
            shown += cell->activeSelf();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(RectTransform::of(*mm->OppAvatar).anchoredPosition().y, 0);
        EXPECT_FALSE(back->activeSelf());
        // The stakes fall into the pot over about four seconds.
        for (int i = 0; i < 5 * 60; ++i)
            engine.frame(1.0f / 60);
        EXPECT_EQ(mm->CoinsCenterText->text(), "2k");
        EXPECT_EQ(mm->MyCoinsText->text(), "0.0k");
        EXPECT_TRUE(mm->feeSent());
        back->setActive(true);
    }
}

} // namespace
} // namespace zb::test
