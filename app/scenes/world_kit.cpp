/*
 * Makes world objects in small steps: the text maker first gets a named, placed object and then
 * adds its label, while the sprite maker works on an object the caller already has. The plate
 * maker only computes a picture, to be passed on to a sprite.
 */
#include "app/scenes/world_kit.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"

#include <algorithm>
#include <cmath>

namespace world_kit {

zb::PictureHandle whitePixel() {
    // Created on the first call and shared by all callers, so colour it through the sprite's tint,
    // not by changing its pixel.
    static zb::PictureHandle p = std::make_shared<zb::Picture>(1, 1, zb::Color::white());
    return p;
}

zb::Object& object(zb::Engine& e, const std::string& name, zb::Vec3 at, zb::Object* parent) {
    auto& o = e.createObject(name, parent);
    o.setPosition(at);
    return o;
}

zb::SpriteRenderer& sprite(zb::Object& o, zb::PictureHandle picture, zb::Vec2 size, int order,
                           zb::Color tint) {
    auto& s = o.addComponent<zb::SpriteRenderer>();
    s.setPicture(picture ? std::move(picture) : whitePixel());
    s.setSize(size);
    s.setSortingOrder(order);
    s.setColor(tint);
    return s;
}

zb::PictureHandle roundedPlate(zb::Vec2 size, float radius) {
    constexpr float kPixelsPerUnit = 64;
    int w = std::max(1, int(std::lround(size.x * kPixelsPerUnit)));
    int h = std::max(1, int(std::lround(size.y * kPixelsPerUnit)));
    // The radius stops at half the shorter side: a 2 by 1 plate is 128 by 64 pixels, so its
    // corners reach at most 32.
    float r = std::clamp(radius * kPixelsPerUnit, 0.0f, float(std::min(w, h)) / 2);
    auto p = std::make_shared<zb::Picture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance outside the rounded box, anti-aliased over one pixel.
            float dx = std::max({r - float(x) - 0.5f, float(x) + 0.5f - (float(w) - r), 0.0f});
            float dy = std::max({r - float(y) - 0.5f, float(y) + 0.5f - (float(h) - r), 0.0f});
            // With r at 8, a pixel centre 7.5 from the corner's centre is opaque, one at 8 is half
            // covered and one at 8.5 is left out.
            float cover = std::clamp(r - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
            if (cover > 0)
                p->set(x, y, zb::Color(1, 1, 1, cover));
        }
    return p;
}

zb::TextLabel& text(zb::Engine& e, const std::string& name, zb::Vec3 at, float size, zb::TextAlign align,
                    const std::string& content, zb::Color color, zb::Object* parent) {
    auto& o = object(e, name, at, parent);
    auto& t = o.addComponent<zb::TextLabel>();
    t.setFontSize(size);
    t.setAlignment(align);
    t.setColor(color);
    t.setShadow(true);
    t.setText(content);
    t.setSortingOrder(60);
    return t;
}

} // namespace world_kit
