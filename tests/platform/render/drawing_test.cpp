/*
 * Scenes are rendered into memory and judged by the colour of a few chosen pixels. Tests build
 * objects in the fixture's engine, run a frame so that the render system draws them, then read the
 * picture back and probe it in world units or in screen pixels. What one frame draws stays until
 * something changes, so tests that alter the scene run another frame before reading again. The
 * later tests turn to that economy itself: when a frame draws at all, whether a partial redraw
 * equals a full one, and when pictures of an old scene are released.
 */
#include "offscreen_fixture.h"
#include "platform/render/line_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/resources.h"
#include "platform/render/shadow_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"

#include <functional>
#include <map>

namespace zb {
namespace {

const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kBlack{0, 0, 0};

// A screen-space renderer that runs a drawing function (what interface widgets do).
class ScreenDraw : public Renderer {
public:
    // Screen space makes the rectangles given to the painter count in pixels from the lower-left
    // corner, the same coordinates that at() probes.
    ScreenDraw() { setSpace(RenderSpace::Screen); }
    // Runs anew on each draw, so it may read variables captured by reference; those must outlive
    // the frames that draw it. Left empty, the component draws nothing.
    std::function<void(Painter&)> paint;
    void draw(Painter& p, const RenderView&) override {
        if (paint)
            paint(p);
    }
};

class DrawingTest : public OffscreenTest {
protected:
    // The picture is one flat colour stretched over `size` in world units, so a probe inside the
    // sprite gives `c` wherever it lands. The engine's object holds the component; the returned
    // reference must not be used once that object is destroyed.
    SpriteRenderer& sprite(const char* name, Color c, Vec3 pos, int order, Vec2 size = {2, 2}) {
        Object& o = engine.createObject(name);
        o.setPosition(pos);
        auto& s = o.addComponent<SpriteRenderer>();
        s.setPicture(solid(c));
        s.setSize(size);
        s.setSortingOrder(order);
        return s;
    }
};

// Two equal squares overlap fully at the centre, so the single centre pixel tells which was drawn
// last. Red is created first in each case, yet several rows expect it on top, which shows that
// creation order does not override sorting order or depth.
TEST_F(DrawingTest, SortingDecidesWhatIsOnTop) {
    struct Case {
        int redOrder, greenOrder;
        float redZ, greenZ;
        Color top;
    };
    // The camera sits at z -10 looking towards larger z. In the last row red at z 5 is 15 units
    // away and green at z -5 only 5, yet red wins because its order 2 beats 1.
    const Case cases[] = {
        {1, 0, 0, 0, kRed},                         // higher order on top
        {0, 1, 0, 0, kGreen},  {0, 0, -1, 0, kRed}, // same order: the nearer (smaller z) on top
        {0, 0, 0, -1, kGreen}, {2, 1, 5, -5, kRed}, // order beats distance
    };
    for (const Case& c : cases) {
        // Each case gets its own engine and render system, so squares from earlier rows cannot
        // cover the centre. The fixture's own engine and camera take no part here.
        Engine fresh;
        RenderSystem rs{RenderOptions{.backend = RenderBackend::Offscreen, .width = kW, .height = kH}};
        fresh.addSystem(rs);
        Object& cam = fresh.createObject("cam");
        cam.setPosition({0, 0, -10});
        cam.addComponent<Camera>().setOrthographicSize(5);
        for (auto [color, order, z] :
             {std::tuple{kRed, c.redOrder, c.redZ}, std::tuple{kGreen, c.greenOrder, c.greenZ}}) {
            Object& o = fresh.createObject("s");
            o.setPosition({0, 0, z});
            auto& s = o.addComponent<SpriteRenderer>();
            s.setPicture(solid(color));
            s.setSize({2, 2});
            s.setSortingOrder(order);
        }
        fresh.frame(1.0f / 60);
        // The read can fail, so the result is asserted before it is dereferenced.
        auto p = rs.readPixels();
        ASSERT_TRUE(p);
        EXPECT_TRUE(near(at(*p, kW / 2.0f, kH / 2.0f), c.top))
            << "red " << c.redOrder << "/" << c.redZ << " green " << c.greenOrder << "/" << c.greenZ;
    }
}

// Parent and child share position and depth, and neither is given a differing order, so only the
// hierarchy can break the tie.
TEST_F(DrawingTest, ChildrenDrawAfterParentsOnTies) {
    auto& parent = sprite("parent", kRed, {}, 0);
    Object& child = engine.createObject("child", &parent.object());
    auto& s = child.addComponent<SpriteRenderer>();
    s.setPicture(solid(kBlue));
    s.setSize({1, 1});
    frame();
    Picture p = pixels();
    EXPECT_TRUE(near(at(p, kW / 2.0f, kH / 2.0f), kBlue));
    // The child reaches 0.5 units from the centre and the parent 1, so a probe at 0.8 lies on the
    // parent alone and proves that it was drawn too.
    EXPECT_TRUE(near(atWorld(p, {0.8f, 0.8f, 0}), kRed));
}

// Three ways of not being live are tried side by side: a template object, an inactive object and a
// disabled component on an active object. Each has its own place, so a black probe points to one
// cause.
TEST_F(DrawingTest, OnlyLiveObjectsAreDrawn) {
    auto& tmpl = sprite("template", kRed, {-3, 0, 0}, 0);
    tmpl.object().setTemplate(true);
    auto& hidden = sprite("hidden", kGreen, {0, 0, 0}, 0);
    hidden.object().setActive(false);
    auto& disabled = sprite("disabled", kBlue, {3, 0, 0}, 0);
    disabled.setEnabled(false);
    // The copy stands 3 units above its template, clear of the other sprites, so red there can
    // come only from the copy.
    Object& copy = engine.instantiate(tmpl.object(), Vec3{-3, 3, 0}, Quat::identity());
    copy.setTemplate(false);
    frame();
    Picture p = pixels();
    EXPECT_TRUE(near(atWorld(p, {-3, 0, 0}), kBlack));
    EXPECT_TRUE(near(atWorld(p, {0, 0, 0}), kBlack));
    EXPECT_TRUE(near(atWorld(p, {3, 0, 0}), kBlack));
    EXPECT_TRUE(near(atWorld(p, {-3, 3, 0}), kRed)); // the copy of the template is live
}

// The card is 1 wide and 2 high, centred on (2, 1), so it covers x 1.5 to 2.5 and y 0 to 2. The
// unequal sides make a quarter turn visible.
TEST_F(DrawingTest, SpritesFollowTheirTransform) {
    auto& s = sprite("card", kGreen, {2, 1, 0}, 0, {1, 2});
    frame();
    Picture p = pixels();
    EXPECT_TRUE(near(atWorld(p, {2, 1, 0}), kGreen));
    EXPECT_TRUE(near(atWorld(p, {2.4f, 1.9f, 0}), kGreen));
    EXPECT_TRUE(near(atWorld(p, {2.7f, 1, 0}), kBlack));
    // A quarter turn lays the 1x2 card on its side; a flip about y mirrors it (still drawn).
    s.object().setEulerAngles({0, 0, 90});
    frame();
    p = pixels();
    // Turned, the card covers x 1 to 3 and y 0.5 to 1.5: x 2.9 is now inside and y 1.8 outside,
    // the reverse of the upright card.
    EXPECT_TRUE(near(atWorld(p, {2.9f, 1, 0}), kGreen));
    EXPECT_TRUE(near(atWorld(p, {2, 1.8f, 0}), kBlack));
    s.object().setEulerAngles({0, 180, 0});
    frame();
    p = pixels();
    // The half turn about y shows the card's back to the camera; green here means that back faces
    // are not dropped.
    EXPECT_TRUE(near(atWorld(p, {2, 1.8f, 0}), kGreen));
    // Half scale halves it.
    s.object().setEulerAngles({0, 0, 0});
    s.object().setLocalScale({0.5f, 0.5f, 1});
    frame();
    p = pixels();
    // At half scale the card spans y 0.5 to 1.5, so 1.8 falls outside and 1.4 inside.
    EXPECT_TRUE(near(atWorld(p, {2, 1.8f, 0}), kBlack));
    EXPECT_TRUE(near(atWorld(p, {2, 1.4f, 0}), kGreen));
}

TEST_F(DrawingTest, TintAndAlphaBlend) {
    sprite("back", kBlue, {}, 0);
    auto& front = sprite("front", Color::white(), {}, 1);
    front.setColor(Color(1, 0, 0, 0.5f));
    frame();
    Color c = at(pixels(), kW / 2.0f, kH / 2.0f);
    // The tint multiplies the white picture to pure red, and alpha 0.5 mixes it evenly with the
    // blue behind: 0.5 red, no green, 0.5 blue.
    EXPECT_NEAR(c.r, 0.5f, 0.05f);
    EXPECT_NEAR(c.g, 0, 0.05f);
    EXPECT_NEAR(c.b, 0.5f, 0.05f);
}

// The background is blue while the bars are expected black, so the test can tell cleared view from
// untouched bar.
TEST_F(DrawingTest, LetterboxLeavesBars) {
    camera->setLetterbox(Vec2{4, 3});
    camera->setBackgroundColor(kBlue);
    frame();
    Picture p = pixels();
    // 320x180 is wider than 4:3: a 240x180 view in the middle, 40-pixel bars on the sides.
    EXPECT_TRUE(near(at(p, 20, 90), kBlack));
    EXPECT_TRUE(near(at(p, 300, 90), kBlack));
    // These probes lie 5 pixels inside the view's edges at x 40 and 280.
    EXPECT_TRUE(near(at(p, 45, 90), kBlue));
    EXPECT_TRUE(near(at(p, 275, 90), kBlue));
    // Sprites are clipped to the view.
    sprite("wide", kRed, {}, 0, {40, 2});
    frame();
    p = pixels();
    // The sprite is 40 units wide, 720 pixels at 18 per unit, so without clipping it would cover
    // both bars.
    EXPECT_TRUE(near(at(p, 20, 90), kBlack));
    EXPECT_TRUE(near(at(p, 100, 90), kRed));
}

TEST_F(DrawingTest, CullingMaskHidesLayers) {
    auto& s = sprite("ui only", kRed, {}, 0);
    s.object().setLayer(5);
    // A mask has one bit per layer; this one clears bit 5 and keeps the rest, so only layer 5
    // disappears.
    camera->setCullingMask(~(1u << 5));
    frame();
    EXPECT_TRUE(near(at(pixels(), kW / 2.0f, kH / 2.0f), kBlack));
    // Nothing but the mask changes before the second frame, so red also proves that a new mask
    // causes a redraw.
    camera->setCullingMask(0xffffffffu);
    frame();
    EXPECT_TRUE(near(at(pixels(), kW / 2.0f, kH / 2.0f), kRed));
}

// A width of 0.5 reaches 0.25 to each side of the line, and the caps are half discs of that radius
// around the end points.
TEST_F(DrawingTest, LinesAreThickWithRoundCaps) {
    Object& o = engine.createObject("aim");
    auto& line = o.addComponent<LineRenderer>();
    line.setPositions({{-2, 0, 0}, {2, 0, 0}});
    line.setWidth(0.5f);
    line.setColor(kGreen);
    frame();
    Picture p = pixels();
    EXPECT_TRUE(near(atWorld(p, {0, 0, 0}), kGreen));
    EXPECT_TRUE(near(atWorld(p, {0, 0.15f, 0}), kGreen));
    EXPECT_TRUE(near(atWorld(p, {0, 0.45f, 0}), kBlack));
    EXPECT_TRUE(near(atWorld(p, {2.15f, 0, 0}), kGreen));   // inside the cap's half disc
    // From the end at (2, 0) this point is about 0.28 away, beyond the radius 0.25, but a square
    // cap would have covered it.
    EXPECT_TRUE(near(atWorld(p, {2.2f, 0.2f, 0}), kBlack)); // outside it: the cap is round, not square
    // In local space the line moves with its object.
    line.setUseWorldSpace(false);
    // The points keep their values, so once they count as local, moving the object up by 2 lifts
    // the whole line to y 2.
    o.setPosition({0, 2, 0});
    frame();
    p = pixels();
    EXPECT_TRUE(near(atWorld(p, {0, 2, 0}), kGreen));
    EXPECT_TRUE(near(atWorld(p, {0, 0, 0}), kBlack));
}

// A ring of straight pieces shows gaps at the outer side of its joints if the pieces are merely
// laid end to end.
TEST_F(DrawingTest, PolylineJointsLeaveNoGaps) {
    Object& o = engine.createObject("ring");
    auto& line = o.addComponent<LineRenderer>();
    std::vector<Vec3> pts;
    // Twenty steps of 18 degrees need 21 points: the last, at 380 degrees, repeats the first at 20
    // and closes the ring.
    for (int i = 0; i <= 20; ++i) {
        float a = (20.0f + float(i) * 18.0f) * kDegToRad;
        pts.push_back({std::sin(a) * 3, std::cos(a) * 3, 0});
    }
    line.setPositions(pts);
    line.setWidth(0.3f);
    line.setColor(kRed);
    frame();
    Picture p = pixels();
    // Every point on the circle, joints included, is covered; the middle is not.
    for (int deg = 0; deg < 360; deg += 7) {
        float a = float(deg) * kDegToRad;
        // A straight piece dips at most 3 * (1 - cos 9°), about 0.04, inside the circle, well
        // within the half width of 0.15, so points on the true circle stay covered. The wider
        // tolerance allows for softened edges.
        EXPECT_TRUE(near(atWorld(p, {std::sin(a) * 3, std::cos(a) * 3, 0}), kRed, 0.25f)) << deg;
    }
    EXPECT_TRUE(near(atWorld(p, {0, 0, 0}), kBlack));
}

TEST_F(DrawingTest, FillAmountsCoverTheRightPart) {
    struct Case {
        FillSpec fill;
        // Offsets from the box's lower-left corner, y upwards.
        Vec2 covered, uncovered; // points in the 100x100 box at (110, 40)
    };
    // Each row pairs a point that must be filled with one that must not, so a wrong origin or
    // direction fails. Clockwise from the bottom, amount 0.9 leaves out the last 36 degrees, just
    // right of the bottom; (55, 5) is 5 right of and 45 below the centre, about 6 degrees into
    // that gap.
    const Case cases[] = {
        {{FillMethod::Horizontal, 0, 0.5f}, {25, 50}, {75, 50}},
        {{FillMethod::Horizontal, 1, 0.5f}, {75, 50}, {25, 50}},
        {{FillMethod::Vertical, 0, 0.3f}, {50, 10}, {50, 50}},
        {{FillMethod::Vertical, 1, 0.3f}, {50, 90}, {50, 50}},
        // From the bottom, clockwise: a quarter fills the lower-left quadrant.
        {{FillMethod::Radial360, 0, 0.25f, true}, {25, 25}, {75, 25}},
        {{FillMethod::Radial360, 0, 0.25f, false}, {75, 25}, {25, 25}},
        {{FillMethod::Radial360, 2, 0.5f, true}, {75, 50}, {25, 50}},
        {{FillMethod::Radial360, 0, 0.9f, true}, {25, 75}, {55, 5}},
        {{FillMethod::Radial180, 0, 0.5f, true}, {10, 60}, {90, 60}},
        {{FillMethod::Radial90, 0, 0.5f, true}, {20, 90}, {90, 20}},
    };
    auto& widget = engine.createObject("image").addComponent<ScreenDraw>();
    FillSpec current;
    // `current` is captured by reference, so one widget serves all rows. With a null picture the
    // tint fills the covered part by itself.
    widget.paint = [&](Painter& p) { p.drawPictureFilled(nullptr, {110, 40, 100, 100}, current, kGreen); };
    for (const Case& c : cases) {
        current = c.fill;
        // The renderer cannot see that a captured variable changed. Unless told, it could take the
        // frame for unchanged and keep the previous row's fill.
        widget.markChanged();
        frame();
        Picture p = pixels();
        EXPECT_TRUE(near(at(p, 110 + c.covered.x, 40 + c.covered.y), kGreen))
            << int(c.fill.method) << " origin " << c.fill.origin << " amount " << c.fill.amount;
        EXPECT_TRUE(near(at(p, 110 + c.uncovered.x, 40 + c.uncovered.y), kBlack))
            << int(c.fill.method) << " origin " << c.fill.origin << " amount " << c.fill.amount;
    }
}

TEST_F(DrawingTest, ClipsNestAndOpacityMultiplies) {
    auto& widget = engine.createObject("panel").addComponent<ScreenDraw>();
    widget.paint = [](Painter& p) {
        // Rectangles are x, y, width, height. The outer clip spans x 100 to 200 and the inner one
        // x 150 to 350, so the red fill survives only from x 150 to 200, and from y 50 to 130.
        p.pushClip({100, 50, 100, 80});
        p.pushClip({150, 0, 200, 200});
        p.fillRect({0, 0, 320, 180}, kRed);
        p.popClip();
        // The inner clip is already popped, or the white square at x 100 to 120 would be cut away.
        // Pops mirror the pushes in reverse order.
        p.pushOpacity(0.5f);
        p.pushOpacity(0.5f);
        p.fillRect({100, 50, 20, 20}, Color::white());
        p.popOpacity();
        p.popOpacity();
        p.popClip();
    };
    frame();
    Picture p = pixels();
    EXPECT_TRUE(near(at(p, 160, 90), kRed));
    EXPECT_TRUE(near(at(p, 140, 90), kBlack)); // outside the inner clip
    EXPECT_TRUE(near(at(p, 250, 90), kBlack)); // outside the outer clip
    Color quarter = at(p, 110, 60);
    // White at 0.5 * 0.5 = 0.25 opacity over black gives 0.25; if the inner opacity replaced the
    // outer, this would read 0.5.
    EXPECT_NEAR(quarter.r, 0.25f, 0.03f);
}

TEST_F(DrawingTest, NineSliceKeepsCorners) {
    // A 9x9 picture: red 3-pixel border, green middle.
    Picture framePic(9, 9, kRed);
    for (int y = 3; y < 6; ++y)
        for (int x = 3; x < 6; ++x)
            framePic.set(x, y, kGreen);
    auto& widget = engine.createObject("panel").addComponent<ScreenDraw>();
    widget.paint = [&](Painter& p) {
        p.drawPictureSliced(framePic, {20, 20, 200, 100}, {3, 3, 3, 3}, Color::white(), 2);
    };
    frame();
    Picture p = pixels();
    EXPECT_TRUE(near(at(p, 22, 22), kRed));    // corner: 6 pixels of border
    EXPECT_TRUE(near(at(p, 120, 23), kRed));   // bottom edge
    EXPECT_TRUE(near(at(p, 120, 70), kGreen)); // stretched middle
    // Only 10 pixels from the left edge, just past the 6-pixel border. Stretching the whole
    // picture evenly would make the border a third of 200, about 67 pixels, and this probe red.
    EXPECT_TRUE(near(at(p, 30, 70), kGreen));
}

TEST_F(DrawingTest, TextLabelsDrawAtTheirAnchor) {
    Object& o = engine.createObject("label");
    o.setPosition({-2, 0, 0});
    auto& label = o.addComponent<TextLabel>();
    label.setText("Zembro");
    label.setFontSize(1.5f);
    label.setAlignment(TextAlign::MiddleLeft);
    frame();
    Picture p = pixels();
    // Counts bright samples between two x positions over a band around the anchor's height. The
    // step of 0.05 units is 0.9 pixels, so no pixel column or row in the band is skipped.
    auto lit = [&](float x0, float x1) {
        int count = 0;
        for (float x = x0; x < x1; x += 0.05f)
            for (float y = -0.6f; y < 0.6f; y += 0.05f)
                count += atWorld(p, {x, y, 0}).r > 0.5f;
        return count;
    };
    EXPECT_GT(lit(-2, 1), 20);       // right of the anchor
    // Stopping 0.1 units, about 2 pixels, short of the anchor leaves room for softened glyph
    // edges.
    EXPECT_EQ(lit(-4.5f, -2.1f), 0); // nothing left of it
}

TEST_F(DrawingTest, ShadowsAreSoft) {
    Object& o = engine.createObject("ball");
    auto& shadow = o.addComponent<ShadowRenderer>();
    shadow.setSize({3, 3});
    shadow.setOffset({0, 0});
    shadow.setColor(Color(1, 1, 1, 1)); // white on black shows the falloff
    shadow.setSoftness(0.6f);
    frame();
    Picture p = pixels();
    // The 3-unit shadow has its nominal edge at 1.5. The probes take the middle, a point inside
    // the edge where it already fades, and one a full unit beyond it.
    float centre = atWorld(p, {0, 0, 0}).r, mid = atWorld(p, {1.2f, 0, 0}).r,
          out = atWorld(p, {2.5f, 0, 0}).r;
    EXPECT_GT(centre, 0.9f);
    EXPECT_GT(mid, 0.1f);
    EXPECT_LT(mid, centre);
    EXPECT_LT(out, 0.02f);
}

// Redrawing only the changed regions must give exactly the pixels of a full redraw. Turned,
// translucent and overlapping items are used because leftovers at their edges, or blending twice
// over old pixels, would show as differences.
TEST_F(DrawingTest, PartialRedrawsMatchFullFrames) {
    auto& a = sprite("card", kGreen, {-2, 0, 0}, 2, {1, 1.4f});
    a.object().setEulerAngles({0, 0, 20});
    auto& b = sprite("back", kBlue, {0, 0, 0}, 0, {6, 4});
    Object& lineObject = engine.createObject("aim");
    auto& line = lineObject.addComponent<LineRenderer>();
    line.setPositions({{-4, -2, 0}, {3, 2, 0}});
    line.setWidth(0.2f);
    line.setColor(Color(1, 1, 1, 0.7f));
    Object& labelObject = engine.createObject("label");
    labelObject.setPosition({2, -3, 0});
    auto& label = labelObject.addComponent<TextLabel>();
    label.setText("12 500");
    label.setFontSize(0.8f);
    // This first frame gives the steps a finished picture to redraw in part.
    frame();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on one another in one scene, so their order matters: destroying the card
    // comes last because the earlier steps still use `a`.
    const Step steps[] = {
        {"move a card",
         [&] {
             a.object().setPosition({1.5f, 1, 0});
         }},
        {"turn it",
         [&] {
             a.object().setEulerAngles({0, 0, -35});
         }},
        {"hide the back", [&] { b.object().setActive(false); }},
        {"bend the line",
         [&] {
             line.setPositions({{-4, 2, 0}, {0, -1, 0}, {4, 2, 0}});
         }},
        {"change a text", [&] { label.setText("9 000 000"); }},
        {"remove the card", [&] { engine.destroy(a.object()); }},
    };
    for (const Step& step : steps) {
        step.change();
        frame();
        EXPECT_TRUE(render.drewLastFrame()) << step.what;
        // The region count is above zero for a partial redraw and zero for a full one, as the
        // check after invalidate() expects.
        EXPECT_GT(render.stats().regions, 0) << step.what << ": drawn in part";
        frame(); // a picture drawn the quick way while it changed is drawn properly once it stays
        frame();
        EXPECT_FALSE(render.drewLastFrame()) << step.what;
        Picture partial = pixels();
        // Forces a full redraw of the unchanged scene as the reference. The partial picture must
        // be read before this.
        render.invalidate();
        frame();
        EXPECT_EQ(render.stats().regions, 0);
        Picture whole = pixels();
        int differ = 0;
        // Stored pixels are compared exactly, without the tolerance of near(), so a single
        // differing edge pixel fails the step.
        for (std::size_t i = 0; i < whole.pixels.size(); ++i)
            differ += partial.pixels[i] != whole.pixels[i];
        EXPECT_EQ(differ, 0) << step.what;
    }
}

// Each change must cause one drawn frame and then quiet: a missed change would leave a stale
// picture, a false one would waste work.
TEST_F(DrawingTest, RedrawsOnlyOnChange) {
    auto& s = sprite("card", kGreen, {}, 0);
    frame();
    EXPECT_TRUE(render.drewLastFrame());
    frame();
    EXPECT_FALSE(render.drewLastFrame());
    s.object().setPosition({1, 0, 0});
    frame();
    EXPECT_TRUE(render.drewLastFrame());
    frame();
    EXPECT_FALSE(render.drewLastFrame());
    s.setColor(kRed);
    frame();
    EXPECT_TRUE(render.drewLastFrame());
    // Nothing in the scene has changed here, so this frame draws only because of the request.
    render.invalidate();
    frame();
    EXPECT_TRUE(render.drewLastFrame());
    s.object().setPosition({1, 0, 0}); // the same place again
    frame();
    EXPECT_FALSE(render.drewLastFrame());
    camera->setOrthographicSize(4);
    frame();
    EXPECT_TRUE(render.drewLastFrame());
    s.object().setActive(false);
    frame();
    // Hiding needs one drawn frame too, to remove the card from the picture.
    EXPECT_TRUE(render.drewLastFrame());
    frame();
    EXPECT_FALSE(render.drewLastFrame());
    engine.destroy(s.object());
    frame();                              // destroyed at the end of this frame, before rendering
    EXPECT_FALSE(render.drewLastFrame()); // it was already invisible
}

} // namespace
} // namespace zb

namespace zb {
namespace {

// After a scene change the old scene's pictures go once the new scene has drawn its first frame; the
// pictures both scenes show stay the same pictures.
TEST_F(OffscreenTest, TheOldScenesPicturesAreLetGoOnceTheNewSceneIsDrawn) {
    // The resource store is shared by the whole program, so pictures and providers from other
    // tests are dropped first.
    Resources::reset();
    std::map<std::string, int> made;
    Resources::registerProvider("Art/", [&](std::string_view path) -> std::optional<Picture> {
        // Counts how often each path is really produced; a load served from the cache does not get
        // here.
        ++made[std::string(path)];
        return Picture(16, 16, Color(0, 0, 1));
    });
    auto show = [](Engine& e, const char* path, float x) {
        Object& o = e.createObject(path);
        o.setPosition({x, 0, 0});
        auto& s = o.addComponent<SpriteRenderer>();
        s.setPicture(Resources::load(path));
        s.setSize({2, 2});
    };
    engine.registerScene("A", [&](Engine& e) {
        show(e, "Art/menu-only", -2);
        show(e, "Art/both", 2);
    });
    engine.registerScene("B", [&](Engine& e) { show(e, "Art/both", 2); });
    ASSERT_TRUE(engine.loadScene("A"));
    frame();
    frame();
    // Weak pointers watch the pictures without keeping them alive; the handles returned by load()
    // end with these statements. Holding one would defeat the expiry check below.
    std::weak_ptr<const Picture> menuOnly = Resources::load("Art/menu-only");
    std::weak_ptr<const Picture> both = Resources::load("Art/both");
    ASSERT_TRUE(engine.loadScene("B"));
    frame();
    frame();
    EXPECT_TRUE(menuOnly.expired()) << "nothing of scene B holds it";
    EXPECT_FALSE(both.expired());
    EXPECT_EQ(made["Art/both"], 1) << "a picture on both scenes is not made again";
    EXPECT_TRUE(near(atWorld(pixels(), {2, 0, 0}), Color(0, 0, 1)));
    // The provider refers to the local `made`, so it must not stay registered after the test
    // returns.
    Resources::reset();
}

} // namespace
} // namespace zb
