// Ball labels and the show-numbers button on the real table, and the coin-flight emitter.
#include "match/collecting_effect_controller.h"
#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/pointer.h"
#include "table/aiming/ball_focus_circle.h"
#include "table/aiming/balls_hash.h"
#include "table/aiming/balls_number_control.h"
#include "tests/table/table_fixture.h"

#include <gtest/gtest.h>

TEST(BallLabels, TextByBallNumber) {
    struct Row {
        int number;
        const char* text;
    } rows[] = {{1, "A"},  {2, "2"},   {10, "10"}, {11, "J"}, {12, "Q"},
                {13, "K"}, {14, "Jo"}, {15, "Jo"}, {0, ""},   {16, ""}};
    for (const Row& r : rows)
        EXPECT_EQ(BallsHash::LabelText(r.number), r.text) << r.number;
    // The whole tag has to be "Ball" followed by digits. A missing number, another prefix or a
    // trailing letter gives 0, and LabelText turns 0 into an empty label.
    EXPECT_EQ(BallsHash::NumberFromTag("Ball7"), 7);
    EXPECT_EQ(BallsHash::NumberFromTag("Ball"), 0);
    EXPECT_EQ(BallsHash::NumberFromTag("CueBall"), 0);
    EXPECT_EQ(BallsHash::NumberFromTag("Ball7x"), 0);
}

TEST(BallLabels, TheButtonShowsGrowsAndHidesThemAndLetsTheRingsGo) {
    TableFixture t(true, 41);
    auto* button = t.engine.find("ShowNumbersButton")->getComponent<BallsNumberControl>();
    ASSERT_NE(button, nullptr);
    zb::PointerEvent press;
    // A press before the labels are made shows nothing and breaks nothing.
    button->onPointerDown(press);
    // A frame runs with the button still held, so per-frame work on the missing labels is
    // exercised as well as the press itself.
    t.engine.frame(0.016f);
    for (auto* label : t.engine.findComponents<BallsHash>())
        EXPECT_FALSE(label->labelShown());
    button->onPointerUp(press);

    ASSERT_TRUE(t.waitReady());
    t.clearTableExcept({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15}); // 14 is potted
    button->onPointerDown(press);
    t.engine.frame(0.016f);
    BallsHash* seven = t.ball(7).getComponent<BallsHash>();
    BallsHash* potted = t.ball(14).getComponent<BallsHash>();
    ASSERT_NE(seven->board, nullptr);
    EXPECT_TRUE(seven->labelShown());
    EXPECT_EQ(seven->numberstring, "7");
    EXPECT_FALSE(potted->labelShown()) << "a ball off the table shows no label";
    // Read one frame after the press, while the label is still growing. Twelve more frames of
    // 0.016 s add about 0.19 s, by which time the width has to be exactly 1. A growth restarted in
    // every frame would stay near this first value.
    float first = seven->labelWidth();
    for (int i = 0; i < 12; ++i)
        t.engine.frame(0.016f);
    EXPECT_LT(first, 1.0f);
    EXPECT_FLOAT_EQ(seven->labelWidth(), 1.0f) << "grown once and kept, not restarted every frame";
    auto* ring = t.ball(7).getComponent<BallFocusCircle>();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->hasHpress) << "while a shot may be aimed the hint ring is held on";

    // The match moves on while the button is held: the release still lets every ring go.
    t.game().isplayRing = false;
    // The rings were held on while isplayRing was true. Releasing after it turned false checks
    // that letting go does not depend on the state of the match.
    button->onPointerUp(press);
    EXPECT_FALSE(seven->labelShown());
    EXPECT_FALSE(seven->board->activeSelf());
    EXPECT_FALSE(ring->hasHpress);
}

TEST(CoinFlight, PopsItsItemsOverTimeAndKeepsThePoolBounded) {
    zb::log::setQuiet(true);
    // A bare engine is enough, because the emitter needs only a template item, a start and a
    // target.
    zb::Engine engine;
    auto& item = engine.createObject("Coin");
    item.setTemplate(true);
    auto& emitter = engine.createObject("Emitter");
    auto& from = engine.createObject("From");
    auto& to = engine.createObject("To");
    to.setPosition({-6, 3, 0});
    auto& fx = emitter.addComponent<CollectingEffectController>();
    fx.itemTemplate = &item;
    fx._popPosition = &from;
    fx._itemDistination = &to;
    // Fewer than the 20 items asked for, so landed items have to be used again for the burst to
    // finish.
    fx.maxItems = 8;
    EXPECT_EQ(CollectingEffectController::Instance, &fx);
    int arrived = 0;
    fx.onItemArrived = [&] { ++arrived; };
    fx.CollectItem(20);
    float t = 0;
    // The ten-second limit ends the loop if the emitter stalls, and the timing check then fails
    // instead of the test hanging.
    while (fx.itemsLaunched < 20 && t < 10) {
        engine.frame(0.02f);
        t += 0.02f;
    }
    // The first item leaves at once, so 20 items span 19 gaps: 19 * 0.2 = 3.8 s.
    EXPECT_NEAR(t, 19 * 0.2f, 0.1f) << "one item every 0.2 s";
    EXPECT_LE(fx._itemList.size(), 8u);
    // Two more seconds let the items still in the air land.
    for (int i = 0; i < 100; ++i)
        engine.frame(0.02f);
    EXPECT_EQ(fx.itemsFlying(), 0);
    EXPECT_GT(arrived, 0);
    // A second burst reuses the landed items.
    fx.CollectItemAtPosition(5, {1, 1, 0});
    // Five items need about 0.8 s to leave, so these 3 s also cover their flights.
    for (int i = 0; i < 150; ++i)
        engine.frame(0.02f);
    // The launch count runs on across bursts: 20 + 5 = 25.
    EXPECT_EQ(fx.itemsLaunched, 25);
    EXPECT_LE(fx._itemList.size(), 8u);
    // Collecting at a position moves the start object itself, so the new place remains after the
    // burst.
    EXPECT_EQ(from.position(), (zb::Vec3{1, 1, 0}));
}
