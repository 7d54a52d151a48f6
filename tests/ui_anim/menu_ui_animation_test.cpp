// The older menu controller's scripted slides on the headless clock: which sub-menu lifts and the table
// kind it chooses, where every panel ends, how long a slide takes at 60 and 144 Hz, one slide at a time,
// and the matching entry and exit around a stand-in matching screen.
#include "game/game_manager.h"
#include "platform/core/object.h"
#include "tests/platform/ui/ui_harness.h"
#include "ui_anim/menu_ui_animation.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using zb::Object;
using zb::RectTransform;
using zb::Vec2;

// Counts the calls and hands out the display, but leaves isMatching untouched, so the matching
// test raises that flag by hand.
struct StandInScreen : zb::Component, MatchingScreenHooks {
    VersusDisplay display;
    int searches = 0, cancels = 0;
    VersusDisplay Versus() const override { return display; }
    void MatchWithAI() override { ++searches; }
    void CancelMatching() override { ++cancels; }
};

struct OlderMenu : ::testing::Test {
    zb::test::UiHarness h;
    MenuUIAnimation* menu = nullptr;
    StandInScreen* screen = nullptr;
    // Where the panels rest. The slides must bring the header and the banner back to these points.
    const Vec2 header{0, 320}, banner{0, -320}, main{0, 0};
    // The start lies off the target on both axes, so a slide that moved just one of them would be
    // caught.
    const Vec2 subHome[3] = {{1400, -700}, {1400, -700}, {1400, -700}};

    Object& at(Object& parent, const std::string& name, Vec2 p) {
        Object& o = zb::ui::child(parent, name);
        RectTransform::of(o).place({0.5f, 0.5f}, p, {200, 100});
        return o;
    }
    void SetUp() override {
        GameManager::ResetInstance();
        menu = &h.canvas->addComponent<MenuUIAnimation>();
        menu->GameContentsMenu = &at(*h.canvas, "GameContents", main);
        menu->HeaderMenu = &at(*h.canvas, "Header", header);
        menu->BottomBanner = &at(*h.canvas, "Banner", banner);
        menu->NeckMenu = &at(*h.canvas, "Neck", {0, 250});
        menu->SubContentsMenu = &at(*h.canvas, "SubContents", {0, 0});
        // The order of creation matters: the menu counts sub-menus from 1, and the tests find
        // number n as child n - 1.
        for (int i = 0; i < 3; ++i)
            at(*menu->SubContentsMenu, "Sub" + std::to_string(i), subHome[i]);
        // The side panels' resting places, to which leaving the matching screen must return them.
        // The two x values are not mirror images, so mixing them up would show.
        menu->MySide_Match = &at(*h.canvas, "MySide", {-501, 5.6f});
        menu->OppSide_Match = &at(*h.canvas, "OppSide", {498, 5.6f});
        // The main panel leaves to the top point, and a chosen sub-menu comes to rest at the
        // bottom "up" point, here the middle of the canvas.
        menu->TopScreenUp_Pos = {0, 900};
        menu->BottomScreenUp_Pos = {0, 0};
        menu->BottomScreenDown_Pos = {0, -900};
        menu->interpolationPerct = 0.5f;
        Object& matching = zb::ui::child(*h.canvas, "Matching");
        screen = &matching.addComponent<StandInScreen>();
        // Walks over the addresses of the display's pointers, so each one is filled in place with
        // its own hidden object.
        for (Object** part : {&screen->display.VSObj, &screen->display.MyNameFrame,
                              &screen->display.OppoNameFrame, &screen->display.MatchStatus}) {
            *part = &zb::ui::child(matching, "Part");
            (*part)->setActive(false);
        }
        h.step();
    }
    void TearDown() override { GameManager::ResetInstance(); }
    static Vec2 pos(Object* o) { return RectTransform::of(*o).anchoredPosition(); }
    void run(float seconds, float hz) {
        int n = int(seconds * hz + 0.5f);
        for (int i = 0; i < n; ++i)
            h.engine.frame(1.0f / hz);
    }
};

void expectAt(Object* o, Vec2 p) { // exactly there
    Vec2 a = RectTransform::of(*o).anchoredPosition();
    EXPECT_NEAR(a.x, p.x, 1e-3f) << o->name();
    EXPECT_NEAR(a.y, p.y, 1e-3f) << o->name();
}

TEST_F(OlderMenu, ASubMenuLiftsOnTimeAtAnyFrameRateAndChoosesTheTableKind) {
    // The index counts from 1, as SlideGameContentsMenu expects.
    struct Row {
        int index;
        bool solo;
        float hz;
    };
    // Sub-menu 1 runs at both 60 and 144 Hz against the same times, and it is the one that chooses
    // solo; 2 and 3 turn Solo off. The first row sets Solo and the second clears it, so the flag
    // has to change in both directions.
    for (Row row : {Row{1, true, 60}, Row{2, false, 144}, Row{3, false, 60}, Row{1, true, 144}}) {
        SCOPED_TRACE("sub-menu " + std::to_string(row.index) + " at " + std::to_string(row.hz));
        Object* sub = menu->SubContentsMenu->child(row.index - 1);
        const float frame = 1.0f / row.hz;
        // Mid-flight a check may be up to one frame off; the fastest panel moves 1800 units a second.
        const float tol = 1800 * frame;
        double elapsed = 0;
        // Runs frames up to a time counted from the start of the slide, not for a further stretch.
        // The small slack keeps rounding in the sum from adding one frame too many.
        auto until = [&](double t) {
            while (elapsed + 1e-6 < t) {
                h.engine.frame(frame);
                elapsed += frame;
            }
        };
        auto near = [&](Object* o, Vec2 p, float within) {
            EXPECT_NEAR(pos(o).x, p.x, within) << o->name() << " at " << elapsed;
            EXPECT_NEAR(pos(o).y, p.y, within) << o->name() << " at " << elapsed;
        };
        menu->SlideGameContentsMenu(row.index);
        EXPECT_EQ(GameManager::Instance().Solo, row.solo);
        EXPECT_EQ(menu->SubContentIndex, row.index);
        EXPECT_FALSE(menu->NeckMenu->activeSelf());
        // The dip (0.1 s), the lift (0.5 s), then the header and the banner come back one after the other
        // (0.5 s each): 1.6 s in all, whatever the frame rate.
        until(0.1 - frame);
        // Checked one frame before the dip ends, so the panel may still lack one frame's share of
        // the 50 units: about 8.3 at 60 Hz.
        near(menu->GameContentsMenu, main - Vec2{0, 50}, 50 * frame / 0.1f + 1e-3f);
        until(0.35);
        // 0.35 s is the 0.1 s dip plus half of the 0.5 s lift, so the sub-menu should be midway,
        // at (700, -350), and the header midway between 320 and 900, at 610.
        near(sub, lerp(subHome[row.index - 1], menu->BottomScreenUp_Pos, 0.5f), tol);
        EXPECT_NEAR(pos(menu->HeaderMenu).y, (header.y + 900) / 2, tol);
        EXPECT_NEAR(pos(menu->HeaderMenu).x, header.x, 1e-3f) << "the header only rises";
        until(0.6 + frame);
        near(sub, menu->BottomScreenUp_Pos, 1e-3f);
        near(menu->GameContentsMenu, menu->TopScreenUp_Pos, 1e-3f);
        until(1.1 + frame);
        near(menu->HeaderMenu, header, 1e-3f);
        // Two frames either side of 1.6 s pin down the end of the slide without depending on which
        // exact frame finishes it.
        until(1.6 - 2 * frame);
        EXPECT_TRUE(menu->IsSliding()) << "the banner is still on its way back";
        EXPECT_FALSE(menu->NeckMenu->activeSelf());
        until(1.6 + 2 * frame);
        near(menu->BottomBanner, banner, 1e-3f);
        EXPECT_FALSE(menu->IsSliding());
        EXPECT_TRUE(menu->NeckMenu->activeSelf());
        // The sub-menus that were not chosen must not have moved at all.
        for (int other = 0; other < 3; ++other)
            if (other != row.index - 1) {
                near(menu->SubContentsMenu->child(other), subHome[other], 1e-3f);
            }

        // And back: the sub-menu goes to (target x, 0), the main panel home; 1.5 s in all.
        elapsed = 0;
        // The times below count from this call, so elapsed has to be back at zero first. The way
        // back has no dip: 0.5 s for the panels, then 0.5 s each for the header and the banner.
        menu->BackToMainContent(row.index);
        EXPECT_FALSE(menu->NeckMenu->activeSelf());
        until(0.5 + frame);
        near(sub, {menu->BottomScreenUp_Pos.x, 0}, 1e-3f);
        near(menu->GameContentsMenu, menu->MainContentHome_Pos, 1e-3f);
        EXPECT_NEAR(pos(menu->HeaderMenu).y, 900, tol);
        until(1.5 + 2 * frame);
        near(menu->HeaderMenu, header, 1e-3f);
        near(menu->BottomBanner, banner, 1e-3f);
        EXPECT_TRUE(menu->NeckMenu->activeSelf());
        EXPECT_FALSE(menu->IsSliding());
        // Put the panels back for the next row.
        RectTransform::of(*menu->GameContentsMenu).setAnchoredPosition(main);
        RectTransform::of(*sub).setAnchoredPosition(subHome[row.index - 1]);
    }
}

TEST_F(OlderMenu, ANewSlideEndsTheRunningOneSoTheyNeverFightOverTheClock) {
    menu->SlideGameContentsMenu(1);
    run(0.3f, 60);
    // Comes in at 0.3 s, in the middle of the first slide's lift.
    menu->SlideGameContentsMenu(2);
    // The sum is the second slide's dip, lift, header and banner, plus 0.05 s to spare. The full
    // time counts from the second call, whatever the first had already done.
    run(0.1f + 0.5f + 0.5f + 0.5f + 0.05f, 60);
    EXPECT_FALSE(menu->IsSliding());
    expectAt(menu->SubContentsMenu->child(1), menu->BottomScreenUp_Pos);
    expectAt(menu->GameContentsMenu, menu->TopScreenUp_Pos);
    EXPECT_FALSE(GameManager::Instance().Solo);
    // pingPanel lands exactly on its point.
    menu->pingPanel(menu->NeckMenu, 33, -44, 0.3f);
    // One frame more than the slide's length, so that the last step is sure to have run.
    run(0.3f + 1.0f / 60, 60);
    expectAt(menu->NeckMenu, {33, -44});
}

TEST_F(OlderMenu, TheMatchingEntryHidesTheMenuAndItsExitBringsItBack) {
    // Raised beforehand so that the exit has something to clear.
    GameManager::Instance().isMatching = true;
    menu->SlideMatching_SideIn();
    EXPECT_EQ(screen->searches, 1);
    for (Object* o : {menu->SubContentsMenu, menu->NeckMenu, menu->HeaderMenu, menu->BottomBanner})
        EXPECT_FALSE(o->activeSelf()) << o->name();
    // By 0.6 s the side panels have arrived, while the versus display still waits for its full
    // second.
    run(0.6f, 60);
    EXPECT_NEAR(menu->OppSide_Match->localPosition().x, 200, 1e-3f);
    EXPECT_NEAR(menu->MySide_Match->localPosition().x, -200, 1e-3f);
    EXPECT_FALSE(screen->display.VSObj->activeSelf());
    run(0.5f, 60);
    EXPECT_TRUE(screen->display.VSObj->activeSelf()) << "the versus display a second after the entry";

    menu->SlideMatching_SideOut();
    EXPECT_EQ(screen->cancels, 1);
    EXPECT_FALSE(GameManager::Instance().isMatching);
    EXPECT_FALSE(screen->display.VSObj->activeSelf());
    EXPECT_FALSE(screen->display.MatchStatus->activeSelf());
    // No frame has run since the exit, so the side panels must jump home within the call rather
    // than slide.
    expectAt(menu->OppSide_Match, {498, 5.6f});
    expectAt(menu->MySide_Match, {-501, 5.6f});
    // The menu's panels come back after a delay: still hidden at 0.4 s, shown by 0.6 s.
    run(0.4f, 60);
    EXPECT_FALSE(menu->HeaderMenu->activeSelf());
    run(0.2f, 60);
    for (Object* o : {menu->SubContentsMenu, menu->NeckMenu, menu->HeaderMenu, menu->BottomBanner})
        EXPECT_TRUE(o->activeSelf()) << o->name();

    // Leaving before the versus display was due: it never shows over the menu.
    menu->SlideMatching_SideIn();
    run(0.3f, 60);
    // Leaves 0.3 s in, with the versus display still 0.7 s away. The 1.5 s that follow run well
    // past that moment, so anything left pending would show up in the checks below.
    menu->SlideMatching_SideOut();
    run(1.5f, 60);
    EXPECT_FALSE(screen->display.VSObj->activeSelf());
    expectAt(menu->OppSide_Match, {498, 5.6f}); // the move-in was stopped, not left to carry on
}

} // namespace
