// The tap that turns the cue and the table camera's letterbox.
#include "table/touch/touch_rules.h"

#include <gtest/gtest.h>

using namespace touch;
using zb::Vec3;

namespace {

// One press and release, with the answer TapFrame should give on the release frame. The mouse flag
// comes last and defaults to false, so the touch rows can leave it out.
struct TapCase {
    const char* name;
    // Seconds from press to release.
    double held;
    Vec3 downAt, upAt;
    bool turns;
    bool mouse = false;
};

class TapTest : public testing::TestWithParam<TapCase> {};

// Plays one whole press against a fresh TapState. TapFrame takes the state, the down and up flags,
// the time, the position and the mouse flag, and answers true on the frame that completes a tap.
TEST_P(TapTest, OnlyAStillTapOfTheRightLengthTurnsTheCue) {
    const TapCase& c = GetParam();
    TapState s;
    // The clock starts away from zero, so the length has to come from release time minus press
    // time: a 0.2 s row is released at 12.2, not at 0.2.
    double t0 = 12.0;
    EXPECT_FALSE(TapFrame(s, true, false, t0, c.downAt, c.mouse));
    // Frames in between hold no ended touch.
    for (double t = t0 + 0.016; t < t0 + c.held; t += 0.016)
        EXPECT_FALSE(TapFrame(s, false, false, t, c.downAt, c.mouse));
    // The earlier frames all used downAt, so a row that moves does so on this release frame alone.
    EXPECT_EQ(TapFrame(s, false, true, t0 + c.held, c.upAt, c.mouse), c.turns);
}

const Vec3 kHere{1, 2, -0.24f};
// The touch rows close in on both time limits: 0.05 s is too short, 0.2 s and 0.45 s count, and
// 0.7 s is too long. A shift of 0.0001 is already movement. The lambda at the end turns each row's
// name into part of the test's name, so names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Taps, TapTest,
    testing::Values(TapCase{"Quick", 0.05, kHere, kHere, false}, TapCase{"Short", 0.2, kHere, kHere, true},
                    TapCase{"AlmostHalfSecond", 0.45, kHere, kHere, true},
                    TapCase{"Long", 0.7, kHere, kHere, false},
                    TapCase{"Moved", 0.2, kHere, Vec3{1.01f, 2, -0.24f}, false},
                    TapCase{"MovedABit", 0.2, kHere, Vec3{1, 2.0001f, -0.24f}, false},
                    // A mouse click aims whatever its length; only movement spoils it.
                    TapCase{"MouseQuick", 0.05, kHere, kHere, true, true},
                    TapCase{"MouseShort", 0.2, kHere, kHere, true, true},
                    TapCase{"MouseLong", 0.9, kHere, kHere, true, true},
                    TapCase{"MouseMoved", 0.05, kHere, Vec3{1.01f, 2, -0.24f}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// One TapState serves both presses. The first lasts 1 s and is refused; the second lasts 0.2 s and
// must be timed from its own press at 3.0, not from the one at 1.0.
TEST(Tap, ALongPressDoesNotSpoilTheNextTap) {
    TapState s;
    EXPECT_FALSE(TapFrame(s, true, false, 1.0, kHere)) << "a press alone is no tap";
    EXPECT_FALSE(TapFrame(s, false, true, 2.0, kHere));
    EXPECT_FALSE(TapFrame(s, true, false, 3.0, kHere));
    EXPECT_TRUE(TapFrame(s, false, true, 3.2, kHere));
    // Once taken, the same tap does not fire again on later frames.
    EXPECT_FALSE(TapFrame(s, false, false, 3.3, kHere));
}

TEST(Tap, AMouseClickWithinOneFrameTurnsOnce) {
    TapState s;
    // Down and up read in the same frame: the usual quick click.
    EXPECT_TRUE(TapFrame(s, true, true, 5.0, kHere, true));
    EXPECT_FALSE(TapFrame(s, false, false, 5.016, kHere, true));
    EXPECT_FALSE(TapFrame(s, false, false, 5.032, kHere, true));
}

// The screen is in pixels, while the expected viewport is in fractions of that screen, so {0, 0,
// 1, 1} covers it all.
struct ScreenCase {
    const char* name;
    zb::Vec2 screen;
    zb::Rect viewport;
};

class LetterboxTest : public testing::TestWithParam<ScreenCase> {};

TEST_P(LetterboxTest, KeepsSixteenByNine) {
    const ScreenCase& c = GetParam();
    zb::Rect r = LetterboxViewport({16, 9}, c.screen);
    EXPECT_NEAR(r.x, c.viewport.x, 1e-5f);
    EXPECT_NEAR(r.y, c.viewport.y, 1e-5f);
    EXPECT_NEAR(r.width, c.viewport.width, 1e-5f);
    EXPECT_NEAR(r.height, c.viewport.height, 1e-5f);
    // The shown part is 16:9 in pixels and centred.
    EXPECT_NEAR(r.width * c.screen.x / (r.height * c.screen.y), 16.0f / 9.0f, 1e-3f);
    // Twice the offset plus the size makes 1 just when the bars on both sides are equally wide.
    EXPECT_NEAR(r.x * 2 + r.width, 1, 1e-5f);
    EXPECT_NEAR(r.y * 2 + r.height, 1, 1e-5f);
}

// The narrower ratio divided by the wider gives the shown fraction. For 1024x768 that is 1.333 /
// 1.778 = 0.75 of the height, which leaves 0.25 to split into two bars of 0.125. For 2340x1080 it
// is 1.778 / 2.167, about 0.82 of the width.
INSTANTIATE_TEST_SUITE_P(
    Screens, LetterboxTest,
    testing::Values(
        ScreenCase{"SixteenByNine", {1280, 720}, {0, 0, 1, 1}},
        ScreenCase{"FullHd", {1920, 1080}, {0, 0, 1, 1}},
        // 2340x1080 (19.5:9): side bars.
        ScreenCase{"WidePhone",
                   {2340, 1080},
                   {(1 - (16.0f / 9) / (2340.0f / 1080)) / 2, 0, (16.0f / 9) / (2340.0f / 1080), 1}},
        ScreenCase{"UltraWide",
                   {3440, 1440},
                   {(1 - (16.0f / 9) / (3440.0f / 1440)) / 2, 0, (16.0f / 9) / (3440.0f / 1440), 1}},
        // 4:3 and 16:10: bars above and below.
        ScreenCase{
            "FourByThree", {1024, 768}, {0, (1 - (4.0f / 3) / (16.0f / 9)) / 2, 1, (4.0f / 3) / (16.0f / 9)}},
        ScreenCase{"SixteenByTen", {1280, 800}, {0, (1 - 1.6f / (16.0f / 9)) / 2, 1, 1.6f / (16.0f / 9)}}),
    [](const auto& info) { return std::string(info.param.name); });

// A screen of zero size has no aspect ratio to divide by, so the answer must be the plain full
// rectangle, compared exactly.
TEST(Letterbox, DegenerateScreenGetsTheFullViewport) {
    EXPECT_EQ(LetterboxViewport({16, 9}, {0, 0}), (zb::Rect{0, 0, 1, 1}));
}

} // namespace
