// Animation states played by name: keyframes, next states, exit behaviours and unknown names.
#include "platform/core/object.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas_group.h"
#include "ui_harness.h"

#include <gtest/gtest.h>

namespace zb::test {
namespace {

struct CountExits : StateBehaviour {
    int enters = 0, exits = 0;
    void onStateEnter(Animator&) override { ++enters; }
    void onStateExit(Animator&) override { ++exits; }
};

struct AnimatorFixture : ::testing::Test {
    UiHarness h;
    Object* card = nullptr;
    Animator* anim = nullptr;
    // Held by the fixture as well as by the RedCard state, so a test can read the counts after the
    // state has run.
    std::shared_ptr<CountExits> afterRedCard = std::make_shared<CountExits>();
    void SetUp() override {
        card = &ui::child(*h.canvas, "Foul");
        // The resting position is deliberately not zero, so that position keys applied as absolute
        // places instead of offsets would give a different result.
        RectTransform::of(*card).place({0.5f, 0.5f}, {10, 20}, {200, 300});
        card->addComponent<CanvasGroup>();
        anim = &card->addComponent<Animator>();
        AnimatorState red;
        red.name = "RedCard";
        red.length = 1.0f;
        red.next = "Idle";
        red.scale = {{0, {0, 0, 1}}, {0.5f, {1.2f, 1.2f, 1}, Ease::OutQuad}, {1.0f, {1, 1, 1}}};
        red.alpha = {{0, 0}, {0.25f, 1}};
        red.position = {{0, {0, -100, 0}}, {0.5f, {0, 0, 0}}};
        red.rotation = {{0, {0, 0, -10}}, {1, {0, 0, 0}}};
        red.behaviours.push_back(afterRedCard);
        anim->addState(red);
        AnimatorState idle;
        idle.name = "Idle";
        anim->addState(idle);
        AnimatorState spin;
        spin.name = "Spin";
        spin.loop = true;
        // Half a turn in 2 s is 90 degrees a second. No length is set, yet the loop test expects
        // the wrap at 2 s, the time of the last key.
        spin.rotation = {{0, {0, 0, 0}}, {2, {0, 0, 180}}};
        anim->addState(spin);
        h.step();
    }
    float alpha() const { return card->getComponent<CanvasGroup>()->alpha(); }
};

TEST_F(AnimatorFixture, PlaysKeyframesByNameAndRunsTheExitBehaviourWhenTheStateEnds) {
    ASSERT_TRUE(anim->play("RedCard"));
    // Everything up to the first advance checks that play() itself enters the state and applies
    // the keys at time 0.
    EXPECT_EQ(afterRedCard->enters, 1);
    EXPECT_FLOAT_EQ(card->localScale().x, 0);
    EXPECT_FLOAT_EQ(alpha(), 0);
    // The time 0.125 is half of the way to the alpha key at 0.25, giving 0.5. It is a quarter of
    // the way to the position key at 0.5, so the offset is -75 and y is 20 - 75 = -55.
    anim->advance(0.125f);
    EXPECT_NEAR(alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(RectTransform::of(*card).anchoredPosition().y, 20 - 75, 1e-3f)
        << "offsets from the resting place";
    anim->advance(0.375f);
    EXPECT_NEAR(card->localScale().x, 1.2f, 1e-4f);
    EXPECT_NEAR(RectTransform::of(*card).anchoredPosition().y, 20, 1e-3f);
    EXPECT_EQ(afterRedCard->exits, 0);
    EXPECT_TRUE(anim->isPlaying("RedCard"));
    // The total is now 1.1 s, past the length of 1.0, so the state ends and its next state, Idle,
    // takes over.
    anim->advance(0.6f);
    EXPECT_EQ(afterRedCard->exits, 1) << "leaving the state runs its behaviour";
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_NEAR(card->localScale().x, 1, 1e-4f) << "the last frame is applied before leaving";
    // Leaving by playing another state also counts.
    anim->play("RedCard");
    // RedCard is left here at its very start, without reaching its end, and the exit count still
    // rises.
    anim->play("Spin");
    EXPECT_EQ(afterRedCard->exits, 2);
}

TEST_F(AnimatorFixture, UnknownStateLogsAndChangesNothing) {
    anim->play("Spin");
    // Half a second turns the card by 45 degrees, so a failed play() that reset or restarted the
    // state would show in the angles.
    anim->advance(0.5f);
    Vec3 before = card->localEulerAngles();
    EXPECT_FALSE(anim->play("Explode"));
    ASSERT_EQ(h.errors.size(), 1u);
    EXPECT_NE(h.errors[0].find("Explode"), std::string::npos);
    EXPECT_EQ(anim->currentState(), "Spin");
    EXPECT_EQ(card->localEulerAngles(), before);
    EXPECT_TRUE(anim->isPlaying("Spin"));
}

TEST_F(AnimatorFixture, LoopingStatesWrapAndTheEngineDrivesThem) {
    anim->play("Spin");
    // At 90 degrees a second, 1.5 s gives 135. The next 60 frames bring the total to 2.5 s, which
    // is 0.5 s into the second round, or 45 degrees.
    h.step(90); // 1.5 s of frames
    EXPECT_NEAR(card->localEulerAngles().z, 135, 0.5f);
    h.step(60); // 2.5 s: wrapped round to 0.5 s into the loop
    EXPECT_NEAR(card->localEulerAngles().z, 45, 0.5f);
    EXPECT_TRUE(anim->isPlaying("Spin"));
}

} // namespace
} // namespace zb::test
