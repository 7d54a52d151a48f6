// What the widgets put on the screen, read back from a software-rendered frame.
#include "platform/render/render_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_line.h"
#include "ui_harness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace zb::test {
namespace {

// Draws a harness's widgets into an offscreen picture of 1280 x 720 and hands the pixels to the
// tests. Where that backend does not come up, the tests are skipped.
struct Pixels : ::testing::Test {
    std::unique_ptr<RenderSystem> render;
    UiHarness* h = nullptr;
    std::unique_ptr<UiHarness> owner;
    void SetUp() override {
        owner = std::make_unique<UiHarness>();
        h = owner.get();
        render = std::make_unique<RenderSystem>(
            RenderOptions{.backend = RenderBackend::Offscreen, .width = 1280, .height = 720});
        if (render->backend() != RenderBackend::Offscreen)
            GTEST_SKIP() << "no software renderer";
        h->engine.addSystem(*render);
    }
    // The harness, and its engine with it, goes before the render system that was added to that
    // engine; render is destroyed later, with the fixture.
    void TearDown() override { owner.reset(); }
    Picture frame() {
        // The step comes first so that changes made by the test are taken up before drawing. A
        // failed read gives an empty picture, which tests check for before they look at pixels.
        h->step();
        render->drawNow(h->engine);
        auto p = render->readPixels();
        return p ? *p : Picture();
    }
    // Screen points are y up; picture rows run from the top.
    static bool lit(const Picture& p, Vec2 screen) {
        // Row 0 is the top, so in a picture 720 high the screen height 360 is row 719 - 360 = 359.
        // Fractions are cut off, which makes 280.5 the pixel 280.
        Color c = p.at(int(screen.x), p.height - 1 - int(screen.y));
        return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
    }
};

struct FillCase {
    const char* name;
    FillMethod method;
    // The meaning depends on the method: Horizontal counts 0 as left and 1 as right, Vertical 0 as
    // bottom, Radial360 0 as bottom and 2 as top.
    int origin;
    bool clockwise;
    float amount;
    std::vector<Vec2> on, off; // offsets from the image's centre (200 x 200)
};

TEST_F(Pixels, FillAmountsShowTheRightPart) {
    Image& img = ui::panel(*h->canvas, "Ring", Color::white());
    UiHarness::place(img.object(), {640, 360}, {200, 200});
    img.setType(ImageType::Filled);
    // The image reaches 100 each way from its centre. A quarter from the right covers offsets 50
    // to 100, so 85 is lit and 0 is not; 0.3 from the bottom covers -100 to -40. Three quarters
    // clockwise from the bottom pass the lower left, upper left and upper right, leaving only the
    // lower right dark.
    std::vector<FillCase> cases = {
        {"horizontal from the left, half", FillMethod::Horizontal, 0, true, 0.5f, {{-60, 0}}, {{60, 0}}},
        {"horizontal from the right, a quarter",
         FillMethod::Horizontal,
         1,
         true,
         0.25f,
         {{85, 0}},
         {{0, 0}, {-60, 0}}},
        {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.3f, {{0, -80}}, {{0, 0}, {0, 60}}},
        {"radial from the top, clockwise, a quarter",
         FillMethod::Radial360,
         2,
         true,
         0.25f,
         {{50, 50}},
         {{-50, 50}, {50, -50}, {-50, -50}}},
        {"radial from the top, anticlockwise, a quarter",
         FillMethod::Radial360,
         2,
         false,
         0.25f,
         {{-50, 50}},
         {{50, 50}, {50, -50}}},
        {"radial from the bottom, clockwise, three quarters",
         FillMethod::Radial360,
         0,
         true,
         0.75f,
         {{-50, -50}, {-50, 50}, {50, 50}},
         {{50, -50}}},
        {"empty", FillMethod::Radial360, 0, true, 0.0f, {}, {{50, 50}, {-50, -50}}},
    };
    for (const FillCase& c : cases) {
        // One image serves all cases, so each pass sets all four properties and nothing carries
        // over from the case before.
        img.setFillMethod(c.method);
        img.setFillOrigin(c.origin);
        img.setFillClockwise(c.clockwise);
        img.setFillAmount(c.amount);
        Picture p = frame();
        ASSERT_FALSE(p.empty());
        for (Vec2 o : c.on)
            EXPECT_TRUE(lit(p, Vec2{640, 360} + o)) << c.name << " at " << o.x << "," << o.y;
        for (Vec2 o : c.off)
            EXPECT_FALSE(lit(p, Vec2{640, 360} + o)) << c.name << " at " << o.x << "," << o.y;
    }
    // Amounts outside 0 to 1 are clamped when set, as the getter shows.
    img.setFillAmount(3);
    EXPECT_FLOAT_EQ(img.fillAmount(), 1);
    img.setFillAmount(-1);
    EXPECT_FLOAT_EQ(img.fillAmount(), 0);
}

TEST_F(Pixels, CanvasGroupAlphaAndMasksApply) {
    // The mask's own colour is fully transparent, so the white read below can come only from the
    // child.
    Image& mask = ui::panel(*h->canvas, "Mask", Color(0, 0, 0, 0));
    UiHarness::place(mask.object(), {640, 360}, {100, 100});
    mask.object().addComponent<RectMask>();
    Image& big = ui::panel(mask.object(), "Big", Color::white());
    // The child reaches 200 from the centre and the mask only 50. The point 120 to the right lies
    // between the two, so it would be lit without clipping.
    RectTransform::of(big.object()).place({0.5f, 0.5f}, {0, 0}, {400, 400});
    Picture p = frame();
    EXPECT_TRUE(lit(p, {640, 360}));
    EXPECT_FALSE(lit(p, {640 + 120, 360})) << "clipped to the mask";
    // The group sits on the parent, so this also checks that its alpha reaches the child: white at
    // 0.3 over black reads as 0.3.
    auto& group = mask.object().addComponent<CanvasGroup>();
    group.setAlpha(0.3f);
    p = frame();
    Color c = p.at(640, 360);
    EXPECT_NEAR(c.r, 0.3f, 0.03f);
}

TEST_F(Pixels, AnInterfaceLineRunsThroughWorldPointsOrItsOwnUnitsAndDrawsOverPanels) {
    Image& under = ui::panel(*h->canvas, "Under", Color::black());
    UiHarness::place(under.object(), {640, 360}, {600, 400});
    // The line's rectangle is small and off to one side: the points, not the rectangle, say where it runs.
    UiLine& line = ui::child(*h->canvas, "Line").addComponent<UiLine>();
    UiHarness::place(line.object(), {200, 100}, {10, 10});
    // Eight wide around y = 360 covers 356 to 364, which is why 362 is lit and 380 is not.
    line.setWidth(8);
    line.setPositionCount(2);
    // World positions of interface objects are canvas units (the canvas sits at the origin, scale 1).
    line.setPosition(0, {400, 360, 0});
    line.setPosition(1, {880, 360, 0});
    Picture p = frame();
    ASSERT_FALSE(p.empty());
    EXPECT_TRUE(lit(p, {640, 360})) << "over the panel drawn before it";
    EXPECT_TRUE(lit(p, {420, 362}));
    EXPECT_FALSE(lit(p, {640, 380})) << "8 wide";
    EXPECT_FALSE(lit(p, {950, 360})) << "ends at its last point (and a round cap)";
    EXPECT_FALSE(line.raycastTarget());
    // In its own units, relative to its pivot at (200, 100): a vertical stroke there.
    line.setUseWorldSpace(false);
    // The same two calls would mean canvas positions before the switch; now they run from (200,
    // 100) to (200, 300), so (200, 200) is the middle of the stroke.
    line.setPositions({{0, 0, 0}, {0, 200, 0}});
    p = frame();
    EXPECT_FALSE(lit(p, {640, 360}));
    EXPECT_TRUE(lit(p, {200, 200}));
}

// A white square of side 2 r + 2 with quarter-circle corners of radius r, its coverage sampled 4 x 4.
PictureHandle roundedSquare(int r) {
    // The two extra pixels leave a straight strip between the corners, which nine-slicing can
    // stretch without bending an arc.
    const int size = 2 * r + 2;
    auto p = std::make_shared<Picture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    float px = float(x) + (float(sx) + 0.5f) / 4, py = float(y) + (float(sy) + 0.5f) / 4;
                    // The nearest point of the inner square that the arcs are centred on. For r =
                    // 20 it spans 20 to 22: a sample at (0.125, 0.125) is about 28 from (20, 20)
                    // and misses, while one at (21, 0.125) is 19.875 from (21, 20) and hits.
                    float cx = std::clamp(px, float(r), float(size - r)),
                          cy = std::clamp(py, float(r), float(size - r));
                    hits += (px - cx) * (px - cx) + (py - cy) * (py - cy) <= float(r * r) ? 1 : 0;
                }
            p->set(x, y, Color(1, 1, 1, float(hits) / 16));
        }
    return p;
}

TEST_F(Pixels, RoundedPanelsAreNineSlicedFromTheRoundedCornerSource) {
    std::vector<int> asked;
    Image::setRoundedCornerSource([&asked](int r) {
        asked.push_back(r);
        return roundedSquare(r);
    });
    Image& img = ui::panel(*h->canvas, "Card", Color::white(), 20);
    UiHarness::place(img.object(), {640, 360}, {300, 160});
    Picture p = frame();
    // Reset before the first ASSERT, which may leave the test early. The source is static and its
    // lambda refers to the local vector, so it must not stay set once this test has returned.
    Image::setRoundedCornerSource({});
    ASSERT_FALSE(p.empty());
    // Exactly one request, for the panel's own radius: the four corners share one picture.
    EXPECT_EQ(asked, (std::vector<int>{20}));
    // The panel's edges: 640 less and plus 150, and 360 less and plus 80. The unequal offsets
    // below match in pixels, since the last column is 789: both 492 and 787 are the third pixel in
    // from their side.
    const float x0 = 490, x1 = 790, y0 = 280, y1 = 440;
    for (Vec2 corner :
         {Vec2{x0 + 2, y0 + 2}, Vec2{x1 - 3, y0 + 2}, Vec2{x0 + 2, y1 - 3}, Vec2{x1 - 3, y1 - 3}})
        EXPECT_FALSE(lit(p, corner)) << "outside the arc at " << corner.x << "," << corner.y;
    // Just inside the edges, on both sides of where each arc meets its straight edge.
    for (float x : {x0 + 17, x0 + 23, x1 - 18, x1 - 24})
        for (float y : {y0 + 0.5f, y1 - 1.5f})
            EXPECT_TRUE(lit(p, {x, y})) << "edge at " << x << "," << y;
    // The arcs end at y = 300 and 420, so rows 297 and 303, and 422 and 416, lie on either side of
    // a joint between slices, where a gap would show.
    for (float y : {y0 + 17, y0 + 23, y1 - 18, y1 - 24})
        for (float x : {x0 + 0.5f, x1 - 1.5f})
            EXPECT_TRUE(lit(p, {x, y})) << "edge at " << x << "," << y;
    EXPECT_TRUE(lit(p, {640, 360}));
}

TEST_F(Pixels, RoundedPanelsWithoutACornerPictureAreStillDrawn) {
    // A source may return a null picture. The panel must then still be filled and keep rounded
    // corners, drawn without slices.
    Image::setRoundedCornerSource([](int) { return PictureHandle(); });
    Image& img = ui::panel(*h->canvas, "Card", Color::white(), 20);
    UiHarness::place(img.object(), {640, 360}, {300, 160});
    Picture p = frame();
    Image::setRoundedCornerSource({});
    EXPECT_TRUE(lit(p, {640, 360}));
    EXPECT_TRUE(lit(p, {640, 282}));
    EXPECT_FALSE(lit(p, {492, 282})) << "the painter's corner";
}

} // namespace
} // namespace zb::test
