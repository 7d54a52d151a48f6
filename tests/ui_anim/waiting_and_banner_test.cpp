// The waiting triangle and the banner carousel on the headless clock: their phases and moves at their
// times, the same at 60 and 144 Hz, and the carousel's wrap, dots and ignored moves.
#include "platform/core/object.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_line.h"
#include "tests/platform/ui/ui_harness.h"
#include "ui_anim/banner_slider.h"
#include "ui_anim/triangular_loop.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using zb::Object;
using zb::Vec2;
using zb::Vec3;

// Compares x and y only; z is not checked. The tolerance of 0.05 absorbs the rounding of many
// summed frame times.
void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 0.05f) << what;
    EXPECT_NEAR(a.y, b.y, 0.05f) << what;
}

// Fixture for the waiting triangle: builds the object tree that the loop component works on, with
// either kind of line, and runs the engine at a chosen rate.
struct Triangle : ::testing::Test {
    zb::test::UiHarness h;
    TriangularLoop* loop = nullptr;
    const Vec3 A{600, 500, 0}, B{700, 330, 0}, C{500, 330, 0};

    // The scene's triangle, with interface lines (or world ones).
    void build(bool uiLines) {
        Object& root = zb::ui::child(*h.canvas, "Waiting");
        // Kept inactive while the points and lines are assigned, so that the component first
        // becomes active with all of its references in place.
        root.setActive(false);
        auto point = [&](const char* name, Vec3 p) {
            Object& o = h.engine.createObject(name, &root);
            o.setPosition(p);
            return &o;
        };
        loop = &root.addComponent<TriangularLoop>();
        loop->PointA = point("PointA", A);
        loop->PointB = point("PointB", B);
        loop->PointC = point("PointC", C);
        // The three travelling points are created at the origin; the component moves each to its
        // starting corner when it becomes active.
        loop->PointAB = point("PointAB", {});
        loop->PointBC = point("PointBC", {});
        loop->PointCA = point("PointCA", {});
        // Both line kinds are handed over as LinePoints, so the component and the checks treat
        // interface lines and world lines alike.
        auto line = [&](Object* on) -> zb::LinePoints* {
            if (uiLines)
                return &on->addComponent<zb::UiLine>();
            return &on->addComponent<zb::LineRenderer>();
        };
        loop->LineA = line(loop->PointA);
        loop->LineB = line(loop->PointB);
        loop->LineCA = line(loop->PointCA);
        root.setActive(true);
    }
    // In the checks, index 0 is the end that sits on a corner and index 1 the end that travels.
    static Vec3 end(const zb::LinePoints* line, int i) { return line->position(i); }
    void run(float seconds, float hz) {
        // Adding 0.5 rounds to the nearest frame, so a product a hair below a whole number does
        // not lose one: 0.25 s is 15 frames at 60 Hz and 36 at 144 Hz.
        int n = int(seconds * hz + 0.5f);
        for (int i = 0; i < n; ++i)
            h.engine.frame(1.0f / hz);
    }
};

// The moments are chosen to fall inside the phases, away from the switch at each whole second, and
// the last two lie in the second cycle to show that it repeats.
TEST_F(Triangle, ThreePhasesASecondEachChaseRoundTheCornersAtAnyFrameRate) {
    auto mix = [](Vec3 p, Vec3 q, float t) { return p + (q - p) * t; };
    for (bool ui : {true, false})
        for (float hz : {60.0f, 144.0f}) {
            SCOPED_TRACE(std::string(ui ? "interface lines" : "world lines") + " at " + std::to_string(hz));
            build(ui);
            float t = 0;
            for (float at : {0.25f, 0.75f, 1.5f, 2.25f, 3.5f, 4.75f}) {
                run(at - t, hz);
                t = at;
                float f = std::fmod(at, 1.0f);
                // Example: 4.75 s is phase 4 % 3 = 1 with a share of 0.75, so the shrinking line
                // runs from B to a point three quarters of the way from A to B.
                int phase = int(at) % 3;
                std::string when = "at " + std::to_string(at);
                EXPECT_EQ(loop->phase(), phase) << when;
                if (phase == 0) { // A→B grows from A; C→A shrinks into A
                    expectNear(end(loop->LineA, 0), A, when);
                    expectNear(end(loop->LineA, 1), mix(A, B, f), when);
                    expectNear(end(loop->LineCA, 0), A, when);
                    expectNear(end(loop->LineCA, 1), mix(C, A, f), when);
                    expectNear(loop->PointAB->position(), mix(A, B, f), when);
                } else if (phase == 1) { // A→B shrinks into B; B→C grows
                    expectNear(end(loop->LineA, 0), B, when);
                    expectNear(end(loop->LineA, 1), mix(A, B, f), when);
                    expectNear(end(loop->LineB, 0), B, when);
                    expectNear(end(loop->LineB, 1), mix(B, C, f), when);
                } else { // B→C shrinks into C; C→A grows
                    expectNear(end(loop->LineB, 0), C, when);
                    expectNear(end(loop->LineB, 1), mix(B, C, f), when);
                    expectNear(end(loop->LineCA, 0), C, when);
                    expectNear(end(loop->LineCA, 1), mix(C, A, f), when);
                    expectNear(loop->PointCA->position(), mix(C, A, f), when);
                }
            }
            // Removed and stepped once, so that the next build's "Waiting" is the only object of
            // that name.
            h.engine.destroy(*h.engine.find("Waiting"));
            h.step();
        }
}

// Half a second in, a frame of 7.25 s finishes the first phase with 6.75 s to spare. The spare
// time is cut to one phase, so phase 1 stands complete at time 1 and the next frame moves on to
// phase 2.
TEST_F(Triangle, ALongFrameFinishesItsPhaseAndCarriesAtMostOneAndReactivatingStartsAgain) {
    build(true);
    // Raises the engine's limit on frame time, so the long frame reaches the component whole.
    h.engine.time().maximumDeltaTime = 100;
    run(0.5f, 60);
    h.engine.frame(7.25f);
    EXPECT_EQ(loop->phase(), 1) << "one phase on, not seven";
    EXPECT_FLOAT_EQ(loop->time, 1);
    expectNear(end(loop->LineB, 1), C, "the carried phase shows whole");
    expectNear(end(loop->LineA, 1), B, "");
    h.engine.frame(1.0f / 60);
    EXPECT_EQ(loop->phase(), 2);
    // Deactivated and active again: from A.
    Object* root = h.engine.find("Waiting");
    root->setActive(false);
    root->setActive(true);
    // Checked before any frame runs: becoming active resets the phase and puts the travelling
    // points back on their corners by itself.
    EXPECT_EQ(loop->phase(), 0);
    expectNear(loop->PointAB->position(), A, "");
    expectNear(loop->PointBC->position(), B, "");
    expectNear(loop->PointCA->position(), C, "");
    // The lines follow corners that move (a layout settling, a resized screen).
    loop->PointA->setPosition(A + Vec3{40, -20, 0});
    h.engine.frame(1.0f / 60);
    expectNear(end(loop->LineA, 0), A + Vec3{40, -20, 0}, "the growing line starts at the moved corner");
    expectNear(end(loop->LineCA, 0), A + Vec3{40, -20, 0}, "");
}

// Fixture for the banner carousel: a root with the slider, a number of equal banners and one dot
// for each of them. The offset x0, y0 is not zero, so positions worked out without the first
// banner's own place would be noticed.
struct Carousel : ::testing::Test {
    zb::test::UiHarness h;
    BannerSlider* slider = nullptr;
    std::vector<zb::RectTransform*> banners;
    // The two pictures have the same size and are told apart by handle only, which is how litDot()
    // recognises the lit dot.
    zb::PictureHandle full = std::make_shared<zb::Picture>(2, 2), empty = std::make_shared<zb::Picture>(2, 2);
    const float width = 400, x0 = 20, y0 = -5;

    void build(int count) {
        Object& root = zb::ui::child(*h.canvas, "Banners");
        zb::test::UiHarness::place(root, {640, 360}, {width, 160});
        slider = &root.addComponent<BannerSlider>();
        for (int i = 0; i < count; ++i) {
            Object& b = zb::ui::panel(root, "Banner" + std::to_string(i), zb::Color::white()).object();
            // All banners start on the same spot; it is the slider that lays them out side by side
            // during the step at the end.
            zb::RectTransform::of(b).place({0.5f, 0.5f}, {x0, y0}, {width, 160});
            banners.push_back(&zb::RectTransform::of(b));
            slider->sliderTransforms.push_back(banners.back());
            slider->navs.push_back(&zb::ui::image(root, "Dot" + std::to_string(i), empty));
        }
        slider->fullNav = full;
        slider->emptyNav = empty;
        h.step();
    }
    // Banner k's place as an index into the positions (x = width × (index − 1) + x0).
    float x(int k) const { return banners[std::size_t(k)]->anchoredPosition().x; }
    int litDot() const {
        for (std::size_t i = 0; i < slider->navs.size(); ++i)
            if (slider->navs[i]->picture() == full)
                return int(i);
        // No dot is lit. The callers compare with a valid index, so this fails their check.
        return -1;
    }
    void run(float seconds, float hz = 60) {
        int n = int(seconds * hz + 0.5f);
        for (int i = 0; i < n; ++i)
            h.engine.frame(1.0f / hz);
    }
};

// Three banners have four positions, at −380, 20, 420 and 820 for a width of 400. The extra one on
// the right is where the banner that left re-enters: the first banner goes from place 0 to −1,
// then jumps to 2 and slides to 1.
TEST_F(Carousel, BannersSlideLeftAndTheOneLeavingReentersFromTheRight) {
    build(3);
    ASSERT_EQ(slider->sliderPositions->size(), 4u);
    EXPECT_FLOAT_EQ((*slider->sliderPositions)[0].x, x0 - width);
    EXPECT_FLOAT_EQ((*slider->sliderPositions)[3].x, x0 + 2 * width);
    EXPECT_FLOAT_EQ((*slider->sliderPositions)[3].y, y0);
    EXPECT_EQ(litDot(), 0);
    // Places after each move, as multiples of the width from the first banner's place.
    const int after[][3] = {{0, 1, 2}, {-1, 0, 1}, {1, -1, 0}, {0, 1, -1}, {-1, 0, 1}};
    int calls = 0;
    for (int move = 0; move < 5; ++move) {
        SCOPED_TRACE("move " + std::to_string(move));
        // Round 0 moves nothing and checks the layout and the first dot as built.
        if (move > 0) {
            slider->MoveLeft(0.2f, [&] { ++calls; });
            EXPECT_TRUE(slider->moving);
            run(0.1f);
            // Comes half way through the 0.2 s move. Its callback adds 100, so the count below
            // would give it away if the call were queued or replaced the first one.
            slider->MoveLeft(0.2f, [&] { calls += 100; }); // while moving: ignored
            run(0.15f);
        }
        EXPECT_FALSE(slider->moving);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(x(k), x0 + width * float(after[move][k]), 1e-3f) << "banner " << k;
        EXPECT_EQ(litDot(), move % 3);
        EXPECT_EQ(calls, move);
    }
}

// Ten seconds would hold three automatic moves if the slider were on.
TEST_F(Carousel, OneBannerNeverMoves) {
    build(1);
    EXPECT_FALSE(slider->sliderOn);
    run(10);
    EXPECT_FLOAT_EQ(x(0), x0);
    EXPECT_EQ(slider->current, 0);
}

// Measures from whatever time has already been counted towards the next slide, so each rate can
// follow the one before without a reset. `current` goes on counting past the number of banners,
// which is why it is compared with before + 4 although there are only two.
TEST_F(Carousel, TheAutomaticSlideKeepsItsRhythmAtAnyFrameRate) {
    build(2);
    struct Row {
        float hz;
    };
    for (Row row : {Row{60}, Row{144}, Row{24}}) {
        SCOPED_TRACE(row.hz);
        int before = slider->current;
        float startDTime = slider->dTime;
        // Stops 0.05 s before the move is due; the 0.1 s after it then crosses that moment at
        // every rate, even with the 1/24 s frames.
        run(3 - startDTime - 0.05f, row.hz);
        EXPECT_EQ(slider->current, before) << "not yet";
        run(0.1f, row.hz);
        EXPECT_EQ(slider->current, before + 1);
        run(0.3f, row.hz);
        EXPECT_FALSE(slider->moving);
        run(3 * 3, row.hz);
        EXPECT_EQ(slider->current, before + 4) << "one move every three seconds";
    }
    // A long pause moves once, not once per missed period.
    h.engine.time().maximumDeltaTime = 100;
    int before = slider->current;
    // 20 s hold six whole periods, yet only one move may follow, and the half second after it is
    // too short for another.
    h.engine.frame(20);
    run(0.5f);
    EXPECT_EQ(slider->current, before + 1);
}

} // namespace
