// The curve of the custom easing style: Hermite segments through keys with their own tangents.
#include "ui_anim/animation_curve.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(AnimationCurve, EvaluatesKeysTangentsAndTheEnds) {
    const float inf = std::numeric_limits<float>::infinity();
    // Each row builds its own curve and samples it once; the name is printed when the value is
    // off.
    struct Row {
        const char* name;
        AnimationCurve curve;
        float time, value;
    };
    // A key is time, value, arriving tangent, leaving tangent. Tangents are scaled by the
    // segment's length: in the row that spans 2 s, the middle gives 0.125 · 2 · 2 = 0.5. With flat
    // tangents just the value terms remain, so a quarter of the way gives 3 · 0.0625 − 2 ·
    // 0.015625 = 0.15625.
    const Row rows[] = {
        {"no keys", AnimationCurve(), 0.5f, 0},
        {"a straight line", AnimationCurve::Linear(0, 2, 2, 6), 0.5f, 3},
        {"before the first key holds it", AnimationCurve::Linear(0, 2, 2, 6), -1, 2},
        {"after the last key holds it", AnimationCurve::Linear(0, 2, 2, 6), 9, 6},
        {"flat tangents ease in and out", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"and meet in the middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        // Slope 4 leaving 0 and arriving at 1 over a span of 1: 0.125·4 + 0.5 − 0.125·4 = 0.5 at the middle,
        // and at a quarter 0.140625·4 + 0.15625 − 0.046875·4 = 0.53125: it overshoots the straight line.
        {"steep tangents", AnimationCurve({{0, 0, 4, 4}, {1, 1, 4, 4}}), 0.25f, 0.53125f},
        {"tangents are per second of a longer span", AnimationCurve({{0, 0, 0, 2}, {2, 0, 0, 0}}), 1, 0.5f},
        {"keys given out of order are sorted", AnimationCurve({{1, 10, 0, 0}, {0, 0, 10, 10}}), 0, 0},
        {"on a middle key", AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.25f, 0, 0}, {1, 1, 0, 0}}), 0.5f, 1.25f},
        {"an infinite tangent holds the left value", AnimationCurve({{0, 3, 0, inf}, {1, 7, 0, 0}}), 0.9f, 3},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(row.curve.Evaluate(row.time), row.value, 1e-5f) << row.name;
}

// The keys go in at times 1, 0 and 0.5, so the second must land before the first and the third
// between them. The last key is checked through Evaluate(1), which gives 5 if the key from the
// first call has ended up at the end.
TEST(AnimationCurve, AddedKeysKeepTheirPlaceInTime) {
    AnimationCurve c;
    c.AddKey({1, 5});
    c.AddKey({0, 1});
    c.AddKey({0.5f, 9});
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys()[0].time, 0);
    EXPECT_FLOAT_EQ(c.keys()[1].time, 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 9);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 5);
}

} // namespace
