/*
 * A ready-made scene for rendering tests: an engine, an offscreen render system of 320 by 180
 * pixels and one orthographic camera. A test adds its objects, calls frame() to have them drawn,
 * takes a copy with pixels() and compares colours through at() or atWorld() and near().
 */
#pragma once
// An engine drawing into SDL's software renderer in memory: real pixels, no display needed.
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/picture.h"
#include "platform/render/render_system.h"

#include <gtest/gtest.h>
#include <memory>

namespace zb {

inline std::shared_ptr<const Picture> solid(Color c, int w = 8, int h = 8) {
    return std::make_shared<const Picture>(w, h, c);
}

class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int kW = 320, kH = 180;
    Engine engine;
    RenderSystem render{RenderOptions{.backend = RenderBackend::Offscreen, .width = kW, .height = kH}};
    Camera* camera = nullptr;

    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so no test runs on
        // another backend.
        ASSERT_EQ(render.backend(), RenderBackend::Offscreen);
        engine.addSystem(render);
        Object& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.setPosition({0, 0, -10});
        camera = &cam.addComponent<Camera>();
        camera->setOrthographicSize(5); // 18 pixels per world unit
        camera->setBackgroundColor(Color::black());
    }

    void frame() { engine.frame(1.0f / 60); }

    Picture pixels() {
        // ASSERT macros cannot be used in a function that returns a value, so a failed read is
        // recorded and an empty picture returned.
        auto p = render.readPixels();
        EXPECT_TRUE(p.has_value());
        return p ? *p : Picture();
    }

    // The colour at a screen point (pixels, origin lower-left).
    static Color at(const Picture& p, float x, float y) { return p.at(int(x), p.height - 1 - int(y)); }
    Color atWorld(const Picture& p, Vec3 world) {
        // Uses the camera as it is now, so the picture should come from a frame drawn with the
        // same camera settings.
        Vec3 s = camera->worldToScreenPoint(world);
        return at(p, s.x, s.y);
    }
};

// Alpha is not compared. The default tolerance is about 15 steps of an 8-bit channel.
inline bool near(Color a, Color b, float tolerance = 0.06f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

} // namespace zb
