// The main menu's motion: sub-menu lifts choosing the table kind, the store slide-ups, the screen wipe on
// frame time, and the matching hooks around a stand-in matching screen (fade, versus labels, cancel).
#include "game/game_manager.h"
#include "platform/core/object.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"
#include "tests/platform/ui/ui_harness.h"
#include "ui_anim/main_menu_animate.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using zb::Object;

// The matching screen as the menus build it, reduced to what the hooks touch.
struct FakeMatchingScreen : zb::Component, MatchingScreenHooks {
    // Filled in by the fixture. Versus() hands out a copy, but its pointers still lead to the same
    // objects, so the tests can see what the menu did to them.
    VersusDisplay display;
    int searches = 0, cancels = 0;
    VersusDisplay Versus() const override { return display; }
    // Raises isMatching as part of starting a search, so a test can later see the menu lower it.
    void MatchWithAI() override {
        ++searches;
        GameManager::Instance().isMatching = true;
    }
    // Counts the call and leaves isMatching alone; the flag that reads false after StopMatchMaking
    // was therefore cleared by the menu.
    void CancelMatching() override { ++cancels; }
};

// Builds a menu with all the objects it drives on the harness canvas. The pointers are plain
// references into that canvas and own nothing.
struct MenuMotion : ::testing::Test {
    zb::test::UiHarness h;
    MainMenuAnimate* menu = nullptr;
    FakeMatchingScreen* screen = nullptr;
    zb::CanvasGroup* matchingGroup = nullptr;

    // An object whose animator knows the given states (half a second each).
    Object& animated(const std::string& name, std::initializer_list<const char*> states) {
        Object& o = zb::ui::child(*h.canvas, name);
        auto& anim = o.addComponent<zb::Animator>();
        for (const char* s : states) {
            zb::AnimatorState state;
            state.name = s;
            state.length = 0.5f;
            // The scale keys end at 0.5 s, matching the state's length.
            state.scale = {{0, {1, 1, 1}}, {0.5f, {1.1f, 1.1f, 1}}};
            anim.addState(state);
        }
        return o;
    }
    // Uses the animator unchecked, so pass it objects made by animated().
    static std::string current(Object* o) { return o->getComponent<zb::Animator>()->currentState(); }

    void SetUp() override {
        // The game manager is shared by the whole process. Resetting it here and in TearDown keeps
        // Solo, OppBot and isMatching from leaking between tests.
        GameManager::ResetInstance();
        Object& root = zb::ui::child(*h.canvas, "MenuUI");
        menu = &root.addComponent<MainMenuAnimate>();
        // Both sub-menus carry the same state names, so a test has to look at the right object as
        // well as the right name.
        menu->ZembroSub = &animated("ZembroSub", {"lift_solosub", "lift_solosubBack"});
        menu->ZembroOnlineSub = &animated("ZembroOnlineSub", {"lift_solosub", "lift_solosubBack"});
        menu->GameContent = &animated("GameContent", {"lift_maingame", "lift_maingameBack"});
        menu->HeaderMenu = &animated("HeaderMenu", {"headermenupingpong"});
        menu->BottomBanner = &zb::ui::child(*h.canvas, "BottomBanner");
        menu->MySide_Match = &animated("MySide_Match", {"MySideMoveIn"});
        menu->OppSide_Match = &animated("OppSide_Match", {"OppSideMoveIn"});
        menu->ShowCueStore = &animated("CueStore", {"CueStoreShowUp_Animation"});
        menu->ShowZembroShop = &animated("Shop", {"CueStoreShowUp_Animation"});
        // The stores start hidden, so finding one shown later proves that the slide-up switched it
        // on.
        menu->ShowCueStore->setActive(false);
        menu->ShowZembroShop->setActive(false);
        Object& matching = zb::ui::child(*h.canvas, "MatchMaking");
        matchingGroup = &matching.addComponent<zb::CanvasGroup>();
        menu->MatchMakingCanvasGroup = matchingGroup;
        screen = &matching.addComponent<FakeMatchingScreen>();
        // Makes a hidden child of the matching screen. Starting hidden lets the tests see which
        // call shows each part, and when.
        auto part = [&](const char* name) {
            Object& o = zb::ui::child(matching, name);
            o.setActive(false);
            return &o;
        };
        screen->display.VSObj = part("VSObj");
        screen->display.MyNameFrame = part("MyNameFrame");
        screen->display.OppoNameFrame = part("OppoNameFrame");
        screen->display.MatchStatus = part("MatchStatus");
        screen->display.CoinsCenter = part("CoinsCenter");
        screen->display.OppoNameText = &zb::ui::text(*screen->display.OppoNameFrame, "Name", "", 20);
        // The status label has no field of its own in the display; it is found by searching below
        // MatchStatus, so it must be a child of it.
        zb::ui::text(*screen->display.MatchStatus, "Status", "", 20);
        h.step();
    }
    void TearDown() override { GameManager::ResetInstance(); }
    void seconds(float s, float hz = 60) {
        // Rounds to the nearest frame. Plain truncation would drop a whole frame whenever the
        // product fell a hair below a whole number.
        int n = int(s * hz + 0.5f);
        for (int i = 0; i < n; ++i)
            h.engine.frame(1.0f / hz);
    }
    bool shown(Object* o) const { return o->activeSelf(); }
};

TEST_F(MenuMotion, SubMenusLiftByTheirStatesAndChooseTheTableKind) {
    // The flags before and after show what each call writes. Showing the solo menu turns Solo on
    // and OppBot off, showing the two-player one turns Solo off and keeps OppBot, and hiding
    // either leaves both as they were.
    struct Row {
        const char* name;
        std::function<void(MainMenuAnimate&)> call;
        bool soloBefore, oppBotBefore;
        bool soloAfter, oppBotAfter;
        const char* subState;
        bool onlineSub;
        bool bannerShown;
    };
    const Row rows[] = {
        {"solo shows", [](MainMenuAnimate& m) { m.ShowZembroSoloSub(); }, false, true, true, false,
         "lift_solosub", false, false},
        {"solo hides", [](MainMenuAnimate& m) { m.HideZembroSoloSub(); }, true, false, true, false,
         "lift_solosubBack", false, true},
        {"two-player shows, OppBot untouched", [](MainMenuAnimate& m) { m.ShowZembroOnlineSub(); }, true,
         true, false, true, "lift_solosub", true, false},
        {"two-player hides", [](MainMenuAnimate& m) { m.HideZembroOnlineSub(); }, false, false, false, false,
         "lift_solosubBack", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameManager::Instance().Solo = row.soloBefore;
        GameManager::Instance().OppBot = row.oppBotBefore;
        // Starts the banner in the opposite state, so the check below passes only if the call
        // really switched it.
        menu->BottomBanner->setActive(!row.bannerShown);
        seconds(0.25f); // the header is half way through an earlier bounce
        row.call(*menu);
        EXPECT_EQ(GameManager::Instance().Solo, row.soloAfter);
        EXPECT_EQ(GameManager::Instance().OppBot, row.oppBotAfter);
        EXPECT_EQ(shown(menu->BottomBanner), row.bannerShown);
        Object* sub = row.onlineSub ? menu->ZembroOnlineSub : menu->ZembroSub;
        EXPECT_EQ(current(sub), row.subState);
        // The banner flag doubles as the direction: when a sub-menu closes, the banner returns and
        // the main panel plays its way back.
        EXPECT_EQ(current(menu->GameContent), row.bannerShown ? "lift_maingameBack" : "lift_maingame");
        EXPECT_EQ(current(menu->HeaderMenu), "headermenupingpong");
        EXPECT_FLOAT_EQ(menu->HeaderMenu->getComponent<zb::Animator>()->normalizedTime(), 0)
            << "the bounce starts again";
    }
}

TEST_F(MenuMotion, StoresSlideUpAndTheShopOpensOnItsCoinTab) {
    int coinTabs = 0;
    // The callback counts into a local variable, so it may be called only while this test body
    // runs.
    menu->ShowCoinStore = [&] { ++coinTabs; };
    menu->SlideUpCueStore();
    EXPECT_TRUE(shown(menu->ShowCueStore));
    EXPECT_EQ(current(menu->ShowCueStore), "CueStoreShowUp_Animation");
    // The cue store must not open the coin tab; the shop does so exactly once.
    EXPECT_EQ(coinTabs, 0);
    menu->SlideUpZembroShop();
    EXPECT_TRUE(shown(menu->ShowZembroShop));
    EXPECT_EQ(current(menu->ShowZembroShop), "CueStoreShowUp_Animation");
    EXPECT_EQ(coinTabs, 1);
    // Objects without the animator are skipped, not fatal.
    menu->HeaderMenu = &zb::ui::child(*h.canvas, "PlainHeader");
    menu->PingPongHeader();
    EXPECT_TRUE(h.errors.empty());
}

TEST_F(MenuMotion, TheScreenWipeClearsOnFrameTimeAndEndsEarlyOrAtItsLimit) {
    zb::Image& wipe = zb::ui::panel(*h.canvas, "Wipe", zb::Color::black());
    wipe.setType(zb::ImageType::Filled);
    // Hidden at first, so ImageClearOut has to show the image itself.
    wipe.object().setActive(false);
    menu->ScreenWipeInImage = &wipe;
    // Cleared after the 1 s wait plus 0.7 s at 1/s down to 0.3, plus 1.5 s at 0.2/s down to 0.
    struct Row {
        float hz, limit;
        float endsAfter; // seconds after the call
        float fillLeft;
    };
    // The first three rows differ in frame rate alone and must all end at 1 + 0.7 + 1.5 = 3.2 s.
    // The last has a limit of 1 s, which starts counting after the 1 s wait, so the wipe ends at 2
    // s with some of the image still filled.
    const Row rows[] = {{60, 5, 3.2f, 0}, {144, 5, 3.2f, 0}, {30, 5, 3.2f, 0}, {60, 1, 2, 0.2f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.hz) + " Hz, limit " + std::to_string(row.limit));
        wipe.setFillAmount(1);
        menu->ImageClearOut(row.limit);
        EXPECT_TRUE(wipe.object().activeSelf());
        seconds(1, row.hz);
        // The tolerance leaves room for a frame of movement at the edge of the wait: at 30 Hz and
        // 1/s that is about 0.033.
        EXPECT_NEAR(wipe.fillAmount(), 1, 0.05f) << "nothing moves during the first second";
        // Stops 0.1 s before the expected end, and the next run goes 0.1 s past it. For 3.2 s the
        // image is checked at 3.1 and at 3.3.
        seconds(row.endsAfter - 1 - 0.1f, row.hz);
        EXPECT_TRUE(wipe.object().activeSelf()) << "still wiping a little before the end";
        seconds(0.2f, row.hz);
        EXPECT_FALSE(wipe.object().activeSelf()) << "done by the end";
        EXPECT_NEAR(wipe.fillAmount(), row.fillLeft, 0.03f);
    }
    // A second wipe replaces a running one.
    wipe.setFillAmount(1);
    menu->ScreenWipeIn();
    seconds(1.5f);
    wipe.setFillAmount(1);
    // Restarts 1.5 s into the first wipe. The first would have ended 1.7 s from here, and two
    // running together would empty the image faster, so an image still visible after 3 s shows
    // that just the second one is at work.
    menu->ScreenWipeIn();
    seconds(3.0f);
    EXPECT_TRUE(wipe.object().activeSelf()) << "the second wipe runs its own full course";
    seconds(0.4f);
    EXPECT_FALSE(wipe.object().activeSelf());
}

TEST_F(MenuMotion, StartMatchMakingFadesTheScreenInAndLabelsTheVersusDisplayASecondLater) {
    menu->StartMatchMaking();
    EXPECT_EQ(screen->searches, 1);
    EXPECT_TRUE(GameManager::Instance().isMatching);
    // The screen turns transparent and stops taking input within the call itself, before any frame
    // has run.
    EXPECT_FLOAT_EQ(matchingGroup->alpha(), 0);
    EXPECT_FALSE(matchingGroup->interactable());
    EXPECT_FALSE(matchingGroup->blocksRaycasts());
    // 72 frames at 144 Hz make half of the one-second fade.
    seconds(0.5f, 144);
    EXPECT_NEAR(matchingGroup->alpha(), 0.5f, 0.01f) << "alpha follows frame time";
    EXPECT_FALSE(shown(screen->display.VSObj));
    // Adds 79 frames, which makes 151 in all or about 1.05 s: just past the second at which both
    // the fade and the wait for the versus display end.
    seconds(0.55f, 144);
    EXPECT_FLOAT_EQ(matchingGroup->alpha(), 1);
    EXPECT_TRUE(matchingGroup->interactable());
    EXPECT_TRUE(matchingGroup->blocksRaycasts());
    // CoinsCenter is left out because it appears later, when MatchPlayer swaps it in for the VS
    // object.
    for (Object* o : {screen->display.VSObj, screen->display.MyNameFrame, screen->display.OppoNameFrame,
                      screen->display.MatchStatus})
        EXPECT_TRUE(shown(o)) << o->name();
    EXPECT_EQ(screen->display.OppoNameText->text(), "who?..");
    EXPECT_EQ(screen->display.MatchStatus->getComponentInChildren<zb::UiText>()->text(), "linking...");

    menu->MatchFound();
    EXPECT_EQ(current(menu->MySide_Match), "MySideMoveIn");
    EXPECT_EQ(current(menu->OppSide_Match), "OppSideMoveIn");
    Object& myBox = zb::ui::child(*h.canvas, "MyCoinsBox");
    Object& oppBox = zb::ui::child(*h.canvas, "OppCoinsBox");
    menu->MatchPlayer(&myBox, &oppBox);
    EXPECT_FALSE(shown(screen->display.VSObj));
    EXPECT_TRUE(shown(screen->display.CoinsCenter));
    // Long enough for the coin boxes to finish sliding. The tight tolerance means they must land
    // on their points, not merely come close.
    seconds(1.1f);
    EXPECT_NEAR(myBox.localPosition().x, -150, 1e-3f);
    EXPECT_NEAR(oppBox.localPosition().x, 150, 1e-3f);
    EXPECT_NEAR(menu->OppSide_Match->localPosition().x, 150, 1e-3f);
}

TEST_F(MenuMotion, CancellingHidesTheSearchAndARestartKeepsItsScreen) {
    menu->StartMatchMaking();
    seconds(0.5f);
    // Halfway through the second, with both the fade and the versus display still pending; the
    // call has to stop both.
    menu->StopMatchMaking(); // before the versus display was due
    EXPECT_EQ(screen->cancels, 1);
    EXPECT_FALSE(GameManager::Instance().isMatching);
    // This reaches 1.2 s after the start, past the moment the versus display was due, but only 0.7
    // s after the cancel, so the screen has not been hidden yet.
    seconds(0.7f);
    EXPECT_FALSE(shown(screen->display.VSObj)) << "the versus display of a cancelled search never shows";
    EXPECT_NEAR(matchingGroup->alpha(), 0.5f, 0.02f) << "the fade stopped; the screen goes a second later";
    seconds(0.4f);
    EXPECT_FLOAT_EQ(matchingGroup->alpha(), 0);
    EXPECT_FALSE(matchingGroup->blocksRaycasts());

    // Cancel and start again at once: the cancel's late hide does not blank the new search.
    seconds(1);
    // This cancel sets up another hide one second ahead, and the start right after it has to call
    // that off.
    menu->StopMatchMaking();
    menu->StartMatchMaking();
    EXPECT_EQ(screen->searches, 2);
    // Runs past the one-second mark at which the cancel's hide would have put alpha back to 0.
    seconds(1.5f);
    EXPECT_FLOAT_EQ(matchingGroup->alpha(), 1);
    EXPECT_TRUE(matchingGroup->interactable());
    EXPECT_TRUE(shown(screen->display.VSObj));
}

} // namespace
