/*
 * Paints its pictures in code and places them in an Engine as a fixed scene, so repeated builds
 * lay out the same objects for timing. buildBusyTable creates the camera and objects, attaches
 * their renderers and returns plain pointers to the balls and cards, which are usable only while
 * the engine's objects exist. rollBalls then takes that result and moves only the balls between
 * frames, leaving the rest of the scene still.
 */
#include "busy_table.h"

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/shadow_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "platform/render/text_label.h"

#include <cmath>
#include <memory>
#include <string>

namespace zb::bench {
namespace {

std::shared_ptr<const Picture> cloth() {
    Picture p(1280, 720);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            float dx = (float(x) - 640) / 640, dy = (float(y) - 360) / 360;
            // Darkens the green with squared distance from the middle: v is 1 at the centre and
            // about 0.47 at pixel (60, 60), where dx is -0.91 and dy is -0.83.
            float v = 1 - 0.35f * (dx * dx + dy * dy);
            bool cushion = x < 60 || x > 1220 || y < 60 || y > 660;
            p.set(x, y, cushion ? Color(0.35f, 0.18f, 0.08f) : Color(0.05f, 0.42f * v, 0.22f * v));
        }
    return std::make_shared<const Picture>(std::move(p));
}

std::shared_ptr<const Picture> card(int rank) {
    Picture p(180, 252, Color::clear());
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // cx and cy are zero except within 14 pixels of an edge, so only corners can fail the
            // radius test. Pixel (0, 0) gives 14 and 14, and 392 exceeds 196, so it stays clear.
            float cx = std::max(0.0f, std::max(14.0f - float(x), float(x) - float(p.width - 15)));
            float cy = std::max(0.0f, std::max(14.0f - float(y), float(y) - float(p.height - 15)));
            if (cx * cx + cy * cy > 14 * 14)
                continue;
            // The disc's radius grows with rank, from 22 pixels at rank 1 to 46 at rank 13, so it
            // always fits the 180-pixel width.
            bool pip = (x - 90) * (x - 90) + (y - 126) * (y - 126) < (20 + rank * 2) * (20 + rank * 2);
            p.set(x, y, pip ? Color(0.8f, 0.1f, 0.15f) : Color(0.98f, 0.97f, 0.94f));
        }
    return std::make_shared<const Picture>(std::move(p));
}

// Positions are measured from the current viewport's edges, so the panels keep their margins at
// other sizes: at width 1280 the right one spans 960 to 1260, 20 from the edge like the left one.
class Panels : public Renderer {
public:
    Panels() { setSpace(RenderSpace::Screen); }
    void draw(Painter& p, const RenderView& view) override {
        float w = view.viewport.width, h = view.viewport.height;
        p.fillRoundedRect({20, h - 70, 300, 50}, 14, Color(0, 0, 0, 0.55f));
        p.fillRoundedRect({w - 320, h - 70, 300, 50}, 14, Color(0, 0, 0, 0.55f));
        p.drawPictureFilled(nullptr, {w / 2 - 30, h - 75, 60, 60}, {FillMethod::Radial360, 2, 0.62f, true},
                            Color(1, 0.8f, 0.2f, 0.9f));
        p.fillRoundedRect({w - 140, 20, 120, 44}, 10, Color(0.9f, 0.5f, 0.1f));
        TextStyle st{.size = 22, .bold = true, .align = TextAlign::MiddleCenter};
        p.drawText("MENU", {w - 140, 20, 120, 44}, st);
        st.align = TextAlign::MiddleLeft;
        p.drawText("Player 12 500", {40, h - 70, 260, 50}, st);
        p.drawText("ドラゴン 8 000", {w - 300, h - 70, 260, 50}, st);
    }
};

} // namespace

BusyTable buildBusyTable(Engine& engine) {
    BusyTable t;
    Object& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.setPosition({0, 0, -10});
    auto& camera = cam.addComponent<Camera>();
    camera.setOrthographicSize(3.6f);
    camera.setLetterbox(Vec2{16, 9});

    Object& table = engine.createObject("Table");
    auto& tableSprite = table.addComponent<SpriteRenderer>();
    tableSprite.setPicture(cloth());
    // Matches the 16:9 letterbox, and gives the 1280x720 cloth picture 100 pixels per unit.
    tableSprite.setSize({12.8f, 7.2f});
    tableSprite.setSortingOrder(-10);

    const Color bands[] = {{0.95f, 0.75f, 0.1f}, {0.1f, 0.3f, 0.85f},  {0.85f, 0.1f, 0.1f},
                           {0.45f, 0.1f, 0.6f},  {0.95f, 0.45f, 0.1f}, {0.1f, 0.55f, 0.25f},
                           {0.55f, 0.15f, 0.1f}, {0.1f, 0.1f, 0.1f}};
    for (int i = 0; i < 16; ++i) {
        Object& b = engine.createObject(i == 0 ? "CueBall" : "Ball");
        // Rows of six: ball 15 is column 3 of row 2, at (-0.2, 0.9).
        b.setPosition({-3.5f + float(i % 6) * 1.1f, -1.5f + float(i / 6) * 1.2f, 0});
        BallFace face;
        // The cue ball's band takes the body colour so it doesn't show; balls 1 and 9 share
        // bands[1].
        face.band = i == 0 ? face.body : bands[i % 8];
        if (i > 0) {
            auto label = TextEngine::shared().rasterizeLine(std::to_string(i), 40, true);
            // Recolours a copy, leaving the rasterised label untouched; the fourth byte of each
            // pixel is kept, so the digits hold their shape.
            auto ink = std::make_shared<Picture>(*label);
            for (std::size_t k = 0; k < ink->pixels.size(); k += 4)
                ink->pixels[k] = ink->pixels[k + 1] = ink->pixels[k + 2] = 20;
            face.label = ink;
        }
        auto& ball = b.addComponent<BallRenderer>();
        ball.setRadius(0.2f);
        ball.setFace(face);
        auto& shadow = b.addComponent<ShadowRenderer>();
        shadow.setSize({0.4f, 0.4f});
        t.balls.push_back(&b);
    }
    for (int i = 0; i < 25; ++i) {
        Object& c = engine.createObject("Card");
        bool hand = i < 14;
        // Two fans of seven, the second shifted 7.6 right, then a row of eleven. Card 10 lands at
        // x 3.35, unrotated, as the middle of its fan.
        float x = hand ? -5.6f + float(i % 7) * 0.45f + (i >= 7 ? 7.6f : 0) : -4 + float(i - 14) * 0.75f;
        float y = hand ? -3.05f : 2.9f;
        c.setPosition({x, y, -0.1f});
        if (hand)
            c.setEulerAngles({0, 0, (float(i % 7) - 3) * 4});
        auto& s = c.addComponent<SpriteRenderer>();
        // Each call paints a new picture, so cards 0 and 13 are both rank 1 but share no pixels.
        s.setPicture(card(i % 13 + 1));
        s.setSize({0.62f, 0.87f});
        // Fanned cards are 0.45 apart but 0.62 wide, so rising orders settle the overlap; the
        // shadows' order 9 keeps them beneath all cards, which start at 10.
        s.setSortingOrder(10 + i);
        auto& shadow = c.addComponent<ShadowRenderer>();
        shadow.setShape(ShadowShape::Box);
        shadow.setSize({0.62f, 0.87f});
        shadow.setFollowRotation(true);
        shadow.setSortingOrder(9);
        t.cards.push_back(&c);
    }
    for (int i = 0; i < 5; ++i) {
        Object& l = engine.createObject("Line");
        auto& line = l.addComponent<LineRenderer>();
        line.setPositions({{-2.0f + float(i) * 0.2f, 0, 0}, {1.5f, 1.0f - float(i) * 0.4f, 0}});
        line.setWidth(i == 4 ? 0.06f : 0.03f);
        line.setColor(Color(1, 1, 1, 0.85f));
        line.setSortingOrder(5);
    }
    for (int i = 0; i < 20; ++i) {
        Object& o = engine.createObject("Label");
        o.setPosition({-5.5f + float(i % 10) * 1.2f, i < 10 ? 3.3f : -2.4f, 0});
        auto& label = o.addComponent<TextLabel>();
        label.setText(i % 3 == 0 ? "x" + std::to_string(i * 25) : i % 3 == 1 ? "ड्र्यागन" : "Δράκων");
        label.setFontSize(0.22f);
        label.setSortingOrder(50);
    }
    engine.createObject("Hud").addComponent<Panels>();
    return t;
}

void rollBalls(BusyTable& table, int frame) {
    for (std::size_t i = 0; i < table.balls.size(); ++i) {
        Object* b = table.balls[i];
        // Rotation is computed afresh from the frame number, but position builds on the last call:
        // 320 calls move a ball 0.64 to the right, whatever frame numbers are passed.
        b->setRotation(Quat::euler(float(frame) * 3 + float(i) * 10, float(frame) * 5, 0));
        Vec3 p = b->position();
        b->setPosition({p.x + 0.002f, p.y, p.z});
    }
}

} // namespace zb::bench
