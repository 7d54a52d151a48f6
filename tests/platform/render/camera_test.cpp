/*
 * Checks how an orthographic camera converts between world, screen and viewport coordinates, how a
 * fixed aspect is fitted into a screen, and which camera an engine reports as its main one. The
 * fitting calculation runs over a table of screens without an engine. The conversion tests place a
 * camera in a live engine, pin its screen size and compare the results with numbers worked out by
 * hand. The main camera tests change tags, activity, parents and lifetimes, and ask again after
 * each change.
 */
#include "platform/core/engine.h"
#include "platform/render/camera.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace zb {
namespace {

struct LetterboxCase {
    const char* name;
    Vec2 screen;
    // In fractions of the screen, not pixels, so {0, 0, 1, 1} means no bars.
    Rect expected;
};

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, KeepsSixteenByNine) {
    const auto& c = GetParam();
    Rect r = Camera::letterboxViewport({16, 9}, c.screen);
    EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-5f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-5f);
    // Whatever the screen, the viewport in pixels is 16:9 and centred.
    float w = r.width * c.screen.x, h = r.height * c.screen.y;
    // For the 2520x1080 screen the width fraction is about 0.762, which gives 1920 pixels against
    // a height of 1080.
    EXPECT_NEAR(w / h, 16.0f / 9.0f, 1e-3f);
    EXPECT_NEAR(r.x + r.width / 2, 0.5f, 1e-6f);
    EXPECT_NEAR(r.y + r.height / 2, 0.5f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LetterboxTest,
    ::testing::Values(
        LetterboxCase{"exact", {1280, 720}, {0, 0, 1, 1}},
        LetterboxCase{"exactFullHd", {1920, 1080}, {0, 0, 1, 1}},
        // 21:9 is wider: bars left and right.
        LetterboxCase{"wider",
                      {2520, 1080},
                      {(1 - (16.0f / 9) / (2520.0f / 1080)) / 2, 0, (16.0f / 9) / (2520.0f / 1080), 1}},
        // 4:3 is taller: bars above and below.
        LetterboxCase{"taller",
                      {1024, 768},
                      {0, (1 - (1024.0f / 768) / (16.0f / 9)) / 2, 1, (1024.0f / 768) / (16.0f / 9)}},
        LetterboxCase{"portrait",
                      {720, 1280},
                      {0, (1 - (720.0f / 1280) / (16.0f / 9)) / 2, 1, (720.0f / 1280) / (16.0f / 9)}}),
    [](const auto& info) { return std::string(info.param.name); });

class CameraTest : public ::testing::Test {
protected:
    Engine engine;
    // The size is half the height of the view in world units, and the turn is about the z axis.
    // The screen size is set explicitly so that the expected pixels don't depend on a window. The
    // result refers to a component of an object created in the fixture's engine.
    Camera& makeCamera(Vec3 position, float size, Vec2 screen, float turnDegrees = 0) {
        Object& o = engine.createObject("Main Camera");
        o.setTag("MainCamera");
        o.setPosition(position);
        o.setEulerAngles({0, 0, turnDegrees});
        Camera& c = o.addComponent<Camera>();
        c.setOrthographicSize(size);
        c.overrideScreenSize(screen);
        return c;
    }
};

TEST_F(CameraTest, MapsWorldToScreenAndBack) {
    Camera& cam = makeCamera({2, 1, -10}, 5, {1280, 720});
    // The centre of the view is the camera position; 720 pixels span 10 world units.
    Vec3 centre = cam.worldToScreenPoint({2, 1, 0});
    EXPECT_NEAR(centre.x, 640, 1e-3f);
    EXPECT_NEAR(centre.y, 360, 1e-3f);
    // The screen point's z is the depth in world units: from the camera at z = -10 to the plane z
    // = 0.
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    // Half the height is 5 and half the width is 5 * 16 / 9, so this is the top right corner;
    // screen y grows upwards.
    Vec3 corner = cam.worldToScreenPoint({2 + 5 * 16.0f / 9, 1 + 5, 0});
    EXPECT_NEAR(corner.x, 1280, 1e-2f);
    EXPECT_NEAR(corner.y, 720, 1e-2f);

    // The depths differ, so z has to survive the round trip too: z = 3 becomes depth 13. The last
    // point is only 0.072 pixels off the centre, so rounding to whole pixels would miss the
    // tolerance.
    const Vec3 points[] = {{0, 0, 0}, {-3.5f, 2.25f, 0}, {7, -4, 3}, {2.001f, 1.001f, -2}};
    for (Vec3 p : points) {
        Vec3 s = cam.worldToScreenPoint(p);
        Vec3 back = cam.screenToWorldPoint(s);
        EXPECT_NEAR(back.x, p.x, 1e-4f);
        EXPECT_NEAR(back.y, p.y, 1e-4f);
        EXPECT_NEAR(back.z, p.z, 1e-4f);
    }
    EXPECT_NEAR(cam.unitsPerPixel(), 10.0f / 720, 1e-7f);
}

TEST_F(CameraTest, TurnedCameraTurnsTheScreen) {
    Camera& cam = makeCamera({0, 0, -10}, 5, {1280, 720}, 90);
    // The camera turned a quarter counter-clockwise sees the world turned clockwise: +x is below the centre.
    Vec3 s = cam.worldToScreenPoint({1, 0, 0});
    EXPECT_NEAR(s.x, 640, 1e-2f);
    // One unit is 720 / 10 = 72 pixels.
    EXPECT_NEAR(s.y, 360 - 72, 1e-2f);
    Vec3 back = cam.screenToWorldPoint({s.x, s.y, 10});
    EXPECT_NEAR(back.x, 1, 1e-4f);
    EXPECT_NEAR(back.y, 0, 1e-4f);
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndLookForward) {
    Camera& cam = makeCamera({0, 0, -10}, 5, {1280, 720});
    cam.setClipPlanes(0.3f, 100);
    // 72 pixels right is one unit, and 144 pixels down is two.
    Ray r = cam.screenPointToRay({640 + 72, 360 - 144});
    EXPECT_NEAR(r.origin.x, 1, 1e-4f);
    EXPECT_NEAR(r.origin.y, -2, 1e-4f);
    // The near distance is counted from the camera: -10 + 0.3. The remaining 9.7 units lead to z =
    // 0.
    EXPECT_NEAR(r.origin.z, -9.7f, 1e-4f);
    EXPECT_NEAR(r.direction.z, 1, 1e-6f);
    // Following the ray to the table plane lands under the pointer.
    Vec3 onTable = r.at(9.7f);
    EXPECT_NEAR(onTable.z, 0, 1e-4f);
    EXPECT_NEAR(onTable.x, 1, 1e-4f);
}

TEST_F(CameraTest, LetterboxFollowsTheScreen) {
    Camera& cam = makeCamera({0, 0, -10}, 5, {2520, 1080});
    cam.setLetterbox(Vec2{16, 9});
    Rect px = cam.pixelRect();
    EXPECT_NEAR(px.height, 1080, 1e-2f);
    EXPECT_NEAR(px.width, 1920, 1e-2f);
    // The 600 pixels left over are split into two bars of 300.
    EXPECT_NEAR(px.x, 300, 1e-2f);
    // The bars are outside the view; the view's middle is still the camera position.
    EXPECT_FALSE(cam.containsScreenPoint({100, 540}));
    EXPECT_TRUE(cam.containsScreenPoint({1260, 540}));
    Vec3 mid = cam.screenToWorldPoint({1260, 540, 10});
    EXPECT_NEAR(mid.x, 0, 1e-4f);
    Vec2 vp = cam.screenToViewportPoint({300, 0});
    EXPECT_NEAR(vp.x, 0, 1e-6f);
    // The aspect is not set again: it must still hold for the new screen, where 1024 * 9 / 16 =
    // 576 leaves bars of 96.
    cam.overrideScreenSize(Vec2{1024, 768});
    px = cam.pixelRect();
    EXPECT_NEAR(px.width, 1024, 1e-2f);
    EXPECT_NEAR(px.height, 576, 1e-2f);
    EXPECT_NEAR(px.y, 96, 1e-2f);
    // Viewport points are relative to the letterboxed view.
    Vec3 v = cam.worldToViewportPoint({0, 5, 0});
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 1.0f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheTaggedCamera) {
    // The untagged camera is created first, so the tag has to outweigh creation order.
    Object& other = engine.createObject("Other");
    other.addComponent<Camera>();
    Camera& tagged = makeCamera({}, 5, {1280, 720});
    EXPECT_EQ(Camera::main(engine), &tagged);
    tagged.object().setActive(false);
    EXPECT_EQ(Camera::main(engine), other.getComponent<Camera>());
    // Without a render system the screen is 1280x720.
    EXPECT_EQ(screenSize(engine), (Vec2{1280, 720}));
}

// The main camera is remembered between calls: every change that can make another camera the main one must
// be seen at the next call, in any order.
TEST_F(CameraTest, MainFollowsEveryChangeOfWhichCamerasAreLive) {
    Object& plain = engine.createObject("Plain");
    Camera& plainCam = plain.addComponent<Camera>();
    Camera& tagged = makeCamera({}, 5, {1280, 720});
    Object& holder = engine.createObject("Holder");
    Object& late = engine.createObject("Late", &holder);
    Camera& lateCam = late.addComponent<Camera>();
    struct Step {
        const char* change;
        std::function<void()> apply;
        Camera* expected;
    };
    // The steps build on each other and can't be reordered: the second one leaves the first tagged
    // camera untagged for good, which is why later steps fall back to the plain camera, created
    // before it.
    const Step steps[] = {
        {"tagged camera wins", [] {}, &tagged},
        {"its tag removed", [&] { tagged.object().setTag("Untagged"); }, &plainCam},
        {"the tag given to a later camera", [&] { late.setTag("MainCamera"); }, &lateCam},
        {"that camera's parent deactivated", [&] { holder.setActive(false); }, &plainCam},
        {"the parent active again", [&] { holder.setActive(true); }, &lateCam},
        {"the camera component disabled", [&] { lateCam.setEnabled(false); }, &plainCam},
        {"enabled again", [&] { lateCam.setEnabled(true); }, &lateCam},
        {"its parent made a template", [&] { holder.setTemplate(true); }, &plainCam},
        {"moved out from the template", [&] { late.setParent(nullptr); }, &lateCam},
        {"destroyed",
         [&] {
             // A frame runs before the check, so the expectation is about the state after that
             // frame. The reference to the object must not be used by later steps.
             engine.destroy(late);
             engine.frame(0.01f);
         },
         &plainCam},
        {"the first plain camera destroyed",
         [&] {
             // Only the camera that lost its tag is left, so it is chosen without one.
             engine.destroy(plain);
             engine.frame(0.01f);
         },
         &tagged},
    };
    for (const Step& step : steps) {
        step.apply();
        // The step's text is printed on failure, as the loop would otherwise not tell which change
        // went wrong.
        EXPECT_EQ(Camera::main(engine), step.expected) << step.change;
    }
}

// Two engines never share a remembered camera.
TEST(CameraMain, EachEngineHasItsOwn) {
    // Held by pointer so that the engine can be destroyed before the second one exists. A camera
    // remembered outside its engine would then show up as a non-null result for the new, still
    // empty engine.
    auto a = std::make_unique<Engine>();
    Camera& first = a->createObject("A").addComponent<Camera>();
    EXPECT_EQ(Camera::main(*a), &first);
    a.reset();
    Engine b;
    EXPECT_EQ(Camera::main(b), nullptr);
    Camera& second = b.createObject("B").addComponent<Camera>();
    EXPECT_EQ(Camera::main(b), &second);
}

} // namespace
} // namespace zb
