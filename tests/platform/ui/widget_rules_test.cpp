// Buttons, canvas groups, toggles and sliders: who gets a click and what values are allowed.
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_canvas.h"
#include "ui_harness.h"

#include <cmath>
#include <gtest/gtest.h>

namespace zb::test {
namespace {

// Checks which widget receives a click and which values widgets accept, by injecting mouse input
// into a headless canvas and counting the callbacks. A table covers a button inside a canvas group
// with another button behind it; single tests cover press and release, canvas order, toggle
// groups, slider limits and dragging, and rectangle layout. Positions are screen pixels with y
// growing upwards, at scale 1 until the last test enlarges the screen. Injected input is acted on
// when frames run, so it is followed by steps before the results are read.
struct ClickCase {
    const char* name;
    bool buttonInteractable;
    bool groupInteractable;
    bool groupBlocksRaycasts;
    bool groupActive; // the group's object (the button's parent) is active
    // Expected number of callbacks after a single click in the middle of the screen.
    int expectButton;
    int expectBehind; // a full-screen button under the panel
};

class ButtonClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClicks, ClickReachesTheHandlerOnlyWhenInteractableAndNotBlocked) {
    const ClickCase& c = GetParam();
    UiHarness h;
    Button& behind = ui::button(*h.canvas, "Behind", "");
    RectTransform::of(behind.object()).stretch();
    Image& panel = ui::panel(*h.canvas, "Panel", Color(0, 0, 0, 0.5f));
    // An inset of 100 on each side leaves the panel covering 100 to 1180 across and 100 to 620 up,
    // so the middle of the screen is inside it.
    RectTransform::of(panel.object()).stretch(100, 100, 100, 100);
    auto& group = panel.object().addComponent<CanvasGroup>();
    group.setInteractable(c.groupInteractable);
    group.setBlocksRaycasts(c.groupBlocksRaycasts);
    Button& b = ui::button(panel.object(), "Button", "Go");
    // Positions count from the panel's corner: 100 + 540 = 640 and 100 + 260 = 360, the point
    // clicked below.
    UiHarness::place(b.object(), {540, 260}, {200, 60}); // centred on screen (panel starts at 100, 100)
    b.setInteractable(c.buttonInteractable);
    panel.object().setActive(c.groupActive);
    int clicks = 0, behindClicks = 0;
    b.onClick().connectForever([&] { ++clicks; });
    behind.onClick().connectForever([&] { ++behindClicks; });
    h.step();
    h.click({640, 360});
    EXPECT_EQ(clicks, c.expectButton) << c.name;
    EXPECT_EQ(behindClicks, c.expectBehind) << c.name;
}

// Being disabled and being transparent differ: a button or group that is not interactable still
// swallows the click (0, 0), while a group that does not block, or is hidden, passes it to the
// button behind (0, 1).
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonClicks,
    ::testing::Values(ClickCase{"plain", true, true, true, true, 1, 0},
                      ClickCase{"button not interactable", false, true, true, true, 0, 0},
                      ClickCase{"group not interactable", true, false, true, true, 0, 0},
                      ClickCase{"group lets touches through", true, true, false, true, 0, 1},
                      ClickCase{"group hidden", true, true, true, false, 0, 1}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names may hold only letters, digits and underscores, so "group hidden" becomes
        // "group_hidden". The cast keeps isalnum defined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(Button, LabelAndPressOutsideAndCodePresses) {
    UiHarness h;
    Button& b = ui::button(*h.canvas, "Button", "Go");
    UiHarness::place(b.object(), {640, 360}, {200, 60});
    int clicks = 0;
    b.onClick().connectForever([&] { ++clicks; });
    h.step();
    // The label covers the middle of the button and hands the touch on to it.
    h.click({640, 360});
    EXPECT_EQ(clicks, 1);
    // Pressed on the button, released outside: no click.
    h.input.injectMouseMove({640, 360});
    h.input.injectMouseDown({640, 360});
    // The press has to be processed on the button before the pointer leaves it, so frames run
    // between the two.
    h.step(2);
    h.input.injectMouseMove({1000, 600});
    // The button spans 540 to 740 across and 330 to 390 up, well away from this point.
    h.input.injectMouseUp({1000, 600});
    h.step(3);
    EXPECT_EQ(clicks, 1);
    // Outside the button.
    h.click({100, 100});
    EXPECT_EQ(clicks, 1);
    // A press from code runs the same handler and takes the count from 1 to 2; the refused press
    // after it adds nothing.
    EXPECT_TRUE(b.press());
    b.setInteractable(false);
    EXPECT_FALSE(b.press());
    EXPECT_EQ(clicks, 2);
}

TEST(Button, PanelOverTheTableTakesTheTouchFirst) {
    UiHarness h;
    ui::panel(*h.canvas, "Panel", Color(0, 0, 0, 1));
    RectTransform::of(h.canvas->findChild("Panel")->getComponent<Image>()->object())
        .place({0.5f, 0.5f}, {0, 0}, {300, 300});
    h.step();
    auto hit = h.input.hitTest({640, 360});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->screenSpace);
    EXPECT_EQ(hit->object->name(), "Panel");
    EXPECT_FALSE(h.input.hitTest({50, 50})) << "outside every graphic the world's colliders are asked";
}

TEST(Button, CanvasWithAHigherOrderIsHitFirst) {
    UiHarness h;
    Object& top = ui::canvas(h.engine, "Top", 5);
    Button& low = ui::button(*h.canvas, "Low", "");
    Button& high = ui::button(top, "High", "");
    UiHarness::place(low.object(), {640, 360}, {200, 200});
    // The high button covers 590 to 690 and the low one 540 to 740, so x = 640 lies on both and x
    // = 560 on the low one alone. One click each shows that the upper canvas does not pass its
    // click down.
    UiHarness::place(high.object(), {640, 360}, {100, 100});
    int lowClicks = 0, highClicks = 0;
    low.onClick().connectForever([&] { ++lowClicks; });
    high.onClick().connectForever([&] { ++highClicks; });
    h.step();
    h.click({640, 360});
    h.click({560, 360});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 1);
}

TEST(Toggle, ClickFlipsAndGroupKeepsOneOn) {
    UiHarness h;
    Object& row = ui::child(*h.canvas, "Row");
    RectTransform::of(row).stretch();
    auto& group = row.addComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        t.push_back(&ui::toggle(row, "T" + std::to_string(i), "Option"));
        // Centres at 300, 600 and 900 with a width of 260 leave gaps, so each click lands on one
        // toggle.
        UiHarness::place(t.back()->object(), {300.0f + 300.0f * float(i), 360}, {260, 48});
    }
    std::vector<bool> changes;
    t[1]->onValueChanged().connectForever([&](bool on) { changes.push_back(on); });
    h.step();
    // Without a group the toggle flips freely; it is already on when the group is attached.
    h.click({300, 360});
    EXPECT_TRUE(t[0]->isOn());
    for (Toggle* x : t)
        x->setGroup(&group);
    h.click({600, 360});
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_EQ(group.activeToggle(), t[1]);
    h.click({600, 360}); // clicking the one that is on keeps it on
    EXPECT_TRUE(t[1]->isOn());
    // A single entry: the second click on the active toggle changed nothing and so raised no
    // notification.
    EXPECT_EQ(changes, std::vector<bool>{true});
    // The check mark shows only while on.
    EXPECT_TRUE(t[1]->graphic()->enabled());
    EXPECT_FALSE(t[0]->graphic()->enabled());
    // Switching off is now allowed, so the same click that was ignored above leaves the group with
    // none on.
    group.setAllowSwitchOff(true);
    h.click({600, 360});
    EXPECT_FALSE(t[1]->isOn());
    EXPECT_EQ(group.activeToggle(), nullptr);
}

TEST(Slider, ValuesAreClampedAndRoundedAndFollowTheDrag) {
    UiHarness h;
    Slider& s = ui::slider(*h.canvas, "Slider", 0, 10);
    UiHarness::place(s.object(), {640, 360}, {400, 36}); // the handle area runs from 454 to 826
    std::vector<float> seen;
    s.onValueChanged().connectForever([&](float v) { seen.push_back(v); });
    struct Case {
        float set, expect;
    };
    // NAN comes right after 42 on purpose of the order: the value is 10 by then, so reading 0
    // proves that NAN moves the slider to its minimum and is not merely ignored.
    for (Case c : {Case{5, 5}, Case{-3, 0}, Case{42, 10}, Case{NAN, 0}, Case{7.25f, 7.25f}}) {
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expect) << c.set;
    }
    // Turning rounding on acts on the current value at once: the 7.25 left by the loop becomes 7.
    s.setWholeNumbers(true);
    EXPECT_FLOAT_EQ(s.value(), 7);
    s.setValue(3.6f);
    EXPECT_FLOAT_EQ(s.value(), 4);
    // (4 - 0) / (10 - 0) = 0.4.
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.4f);
    s.setRange(0, 2); // a narrower range pulls the value in
    EXPECT_FLOAT_EQ(s.value(), 2);
    s.setRange(0, 10);
    s.setWholeNumbers(false);
    // The fill stretches to the value.
    s.setValue(2.5f);
    EXPECT_FLOAT_EQ(s.fillRect()->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(s.handleRect()->anchorMin().x, 0.25f);
    // Drops the notifications from the calls above, so the list holds just what the drag causes.
    seen.clear();
    h.step();
    // Press at the three-quarter point and drag past the end.
    h.input.injectMouseMove({454 + 372 * 0.75f, 360});
    h.input.injectMouseDown({454 + 372 * 0.75f, 360});
    h.step(2);
    EXPECT_NEAR(s.value(), 7.5f, 0.05f);
    // This point is past the slider's own right edge at 840: a drag once begun keeps following the
    // pointer, and the value stops at the maximum.
    h.input.injectMouseMove({1200, 360});
    h.step(2);
    EXPECT_FLOAT_EQ(s.value(), 10);
    h.input.injectMouseUp({1200, 360});
    h.step(2);
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 10);
    // Not interactable: presses leave it alone.
    s.setInteractable(false);
    // If the press counted, this point near the left end would give about 0.16, far from the 10
    // that must remain.
    h.input.injectMouseMove({460, 360});
    h.input.injectClick({460, 360});
    h.step(3);
    EXPECT_FLOAT_EQ(s.value(), 10);
}

TEST(RectTransform, AnchorsPivotAndTweenedMoves) {
    UiHarness h;
    Object& a = ui::child(*h.canvas, "A");
    RectTransform& rt = RectTransform::of(a);
    // The arguments are anchor, pivot, offset and size: the rectangle's top-right corner lands at
    // (1260, 710), so its lower left is (1060, 610).
    rt.place({1, 1}, {1, 1}, {-20, -10}, {200, 100}); // top-right corner, inset
    Rect r = rt.screenRect();
    EXPECT_FLOAT_EQ(r.x, 1280 - 20 - 200);
    EXPECT_FLOAT_EQ(r.y, 720 - 10 - 100);
    // The insets run left, bottom, right, top: the width loses 10 + 30 and the height 20 + 40.
    rt.stretch(10, 20, 30, 40);
    r = rt.screenRect();
    EXPECT_FLOAT_EQ(r.x, 10);
    EXPECT_FLOAT_EQ(r.y, 20);
    EXPECT_FLOAT_EQ(r.width, 1280 - 40);
    EXPECT_FLOAT_EQ(r.height, 720 - 60);
    // A tween of the local position moves the rectangle and becomes its anchored position.
    rt.place({0.5f, 0.5f}, {0, 0}, {100, 100});
    h.engine.tweens().moveLocal(a, a.localPosition() + Vec3{50, 0, 0}, 0.1f);
    // 0.1 s is 6 frames, so ten steps finish the tween; the centre goes from 640 to 690.
    h.step(10);
    EXPECT_NEAR(rt.anchoredPosition().x, 50, 1e-3f);
    EXPECT_NEAR(rt.screenRect().center().x, 690, 1e-3f);
    // A larger screen keeps the layout in reference units and scales it.
    h.canvas->getComponent<UiCanvas>()->overrideScreenSize(Vec2{1920, 1080});
    // 1920 / 1280 and 1080 / 720 both give 1.5, which takes the centre from 690 to 1035 with no
    // frame in between.
    EXPECT_FLOAT_EQ(h.canvas->getComponent<UiCanvas>()->scaleFactor(), 1.5f);
    EXPECT_NEAR(rt.screenRect().center().x, 690 * 1.5f, 1e-2f);
}

} // namespace
} // namespace zb::test
