// A real window (under Xvfb in CI): text in every script the game shows, a few table things, a screenshot.
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/ball_renderer.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/picture_io.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/shadow_renderer.h"
#include "platform/render/text.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace zb {
namespace {

// Without a session bus libdbus (loaded by SDL's video) tries to start one and leaks a buffer when it
// cannot; CI machines have no bus, so every test here says there is none.
const bool noSessionBus = [] { return setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0) == 0; }();

class TextPanel : public Renderer {
public:
    TextPanel() { setSpace(RenderSpace::Screen); }
    void draw(Painter& p, const RenderView& view) override {
        const char* lines[] = {"Dragon fi ffl AVA Wa 123", "ドラゴン", "ड्र्यागन", "ڈریگن", "דְרָקוֹן", "Δράκων"};
        float y = view.viewport.height - 30;
        p.fillRoundedRect({30, 40, 560, view.viewport.height - 60}, 18, Color::rgba8(24, 28, 40, 230));
        for (const char* line : lines) {
            TextStyle st;
            st.size = 40;
            st.align = TextAlign::UpperLeft;
            Vec2 size = p.measureText(line, st);
            p.fillRect({60, y - size.y, size.x, size.y}, Color::rgba8(60, 70, 100));
            p.drawText(line, {60, y - size.y, 500, size.y}, st);
            // The same right-aligned in a box, as a right-to-left interface would set it.
            st.align = TextAlign::UpperRight;
            st.size = 24;
            st.color = Color::rgba8(255, 210, 90);
            p.drawText(line, {640, y - size.y, 560, size.y}, st);
            y -= size.y + 22;
        }
    }
};

TEST(WindowTest, DrawsEveryScriptAndWritesAScreenshot) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display (./zembro test runs this under Xvfb)";
    ASSERT_TRUE(noSessionBus);
    Engine engine;
    RenderSystem render{RenderOptions{.backend = RenderBackend::Window, .software = true}};
    ASSERT_EQ(render.backend(), RenderBackend::Window);
    EXPECT_EQ(render.rendererName(), "software");
    EXPECT_EQ(render.screenWidth(), 1280);
    engine.addSystem(render);

    Object& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.setPosition({0, 0, -10});
    auto& camera = cam.addComponent<Camera>();
    camera.setOrthographicSize(5);
    camera.setBackgroundColor(Color::rgba8(20, 90, 60));
    engine.createObject("Text").addComponent<TextPanel>();

    BallFace face;
    face.band = Color::rgba8(230, 170, 20);
    for (int i = 0; i < 3; ++i) {
        Object& b = engine.createObject("Ball");
        b.setPosition({2.5f + float(i) * 1.4f, -3.5f, 0});
        b.setEulerAngles({float(i) * 30, float(i) * 40, 0});
        b.addComponent<BallRenderer>().setFace(face);
        b.getComponent<BallRenderer>()->setRadius(0.5f);
        auto& shadow = b.addComponent<ShadowRenderer>();
        shadow.setSize({1, 1});
        shadow.setOffset({0.08f, -0.1f});
    }
    Object& line = engine.createObject("Line");
    auto& lr = line.addComponent<LineRenderer>();
    lr.setPositions({{1, -2, 0}, {4, -1, 0}, {6.5f, -4, 0}});
    lr.setWidth(0.12f);
    lr.setColor(Color(1, 1, 1, 0.9f));

    engine.frame(1.0f / 60);
    EXPECT_TRUE(render.drewLastFrame());
    const char* dir = std::getenv("ZEMBRO_TEST_OUTPUT");
    std::filesystem::path out = std::filesystem::path(dir ? dir : ".") / "render_scripts.png";
    ASSERT_TRUE(render.saveScreenshot(engine, out.string()));
    auto shot = loadPng(out.string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 1280);
    EXPECT_EQ(shot->height, 720);
    // Every text row has light glyph pixels on the dark boxes.
    int lightRows = 0;
    for (int y = 0; y < shot->height; ++y) {
        int light = 0;
        for (int x = 60; x < 300; ++x) {
            Color c = shot->at(x, y);
            light += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
        }
        lightRows += light > 0;
    }
    EXPECT_GT(lightRows, 150);
    std::cout << "screenshot: " << std::filesystem::absolute(out).string() << "\n";
}

} // namespace
} // namespace zb
