#include "app/scenes/world_kit.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"

namespace world_kit {

zb::PictureHandle whitePixel() {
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
