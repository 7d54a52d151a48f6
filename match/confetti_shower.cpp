/*
 * Creates a batch of tinted paper sprites as children at start and moves them by hand each frame.
 * The random speed, spin, sway and phase drawn for a piece at creation stay fixed; update changes
 * just its position and angle. Pieces are not recycled, so the shower thins out as they fall past
 * the area.
 */
#include "match/confetti_shower.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/render/sprite_renderer.h"

#include <array>
#include <cmath>

void ConfettiShower::start() {
    static const std::array<zb::Color, 6> colours{
        zb::Color::rgba8(250, 214, 96), zb::Color::rgba8(230, 60, 70),   zb::Color::rgba8(70, 170, 250),
        zb::Color::rgba8(90, 210, 120), zb::Color::rgba8(240, 130, 220), zb::Color::white()};
    // One white pixel is shared by the whole batch; size and colour are set per renderer.
    auto picture = std::make_shared<zb::Picture>(1, 1, zb::Color::white());
    zb::Vec3 centre = object().position();
    for (int i = 0; i < pieces; ++i) {
        auto& o = engine().createObject("Confetti" + std::to_string(i), &object());
        float x = centre.x + zb::random::range(-area.x / 2, area.x / 2);
        // With a height of 9 the pieces start 4.5 to 11.7 units above the centre, so they enter
        // the view spread over time.
        float y = centre.y + area.y / 2 + zb::random::range(0.0f, area.y * 0.8f);
        o.setPosition({x, y, centre.z});
        auto& s = o.addComponent<zb::SpriteRenderer>();
        s.setPicture(picture);
        s.setSize({pieceSize, pieceSize * zb::random::range(0.45f, 0.8f)});
        s.setSortingOrder(96);
        // Relies on the integer range leaving out its upper bound, since index 6 would lie past
        // the array.
        s.setColor(colours[std::size_t(zb::random::range(0, int(colours.size())))]);
        Piece p;
        p.object = &o;
        p.velocity = {zb::random::range(-0.4f, 0.4f), -fallSpeed * zb::random::range(0.7f, 1.3f), 0};
        p.spin = zb::random::range(-400.0f, 400.0f);
        p.sway = zb::random::range(0.3f, 0.9f);
        p.phase = zb::random::range(0.0f, 6.28f);
        pieces_.push_back(p);
    }
}

void ConfettiShower::update() {
    float dt = engine().time().deltaTime;
    float t = float(engine().time().time);
    for (auto& p : pieces_) {
        zb::Vec3 at = p.object->position();
        at += p.velocity * dt;
        // Sway is a sideways speed, not a distance: at 0.9 the swing reaches about 0.3 units
        // either side, as the sine runs at 3 radians per second.
        at.x += std::sin(t * 3 + p.phase) * p.sway * dt;
        p.object->setPosition(at);
        p.angle += p.spin * dt;
        p.object->setEulerAngles({0, 0, p.angle});
    }
}
