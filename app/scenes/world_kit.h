#pragma once
// The few makers every table-side builder uses: a named object at a world point, a picture on it (a plain
// white quad when no picture is given, to be tinted) and a world text with the table's shadowed look.
#include "platform/core/math.h"
#include "platform/render/picture.h"
#include "platform/render/text_style.h"

#include <string>

namespace zb {
class Engine;
class Object;
class SpriteRenderer;
class TextLabel;
} // namespace zb

namespace world_kit {

zb::PictureHandle whitePixel();
zb::Object& object(zb::Engine& e, const std::string& name, zb::Vec3 at, zb::Object* parent = nullptr);
zb::SpriteRenderer& sprite(zb::Object& o, zb::PictureHandle picture, zb::Vec2 size, int order,
                           zb::Color tint = zb::Color::white());
// A white rounded rectangle of `size` world units with corners of `radius`, drawn at 64 pixels a unit so it
// keeps its shape; tint it for the plate's colour.
zb::PictureHandle roundedPlate(zb::Vec2 size, float radius);
// Drawn at sorting order 60, over the table and its cards.
zb::TextLabel& text(zb::Engine& e, const std::string& name, zb::Vec3 at, float size, zb::TextAlign align,
                    const std::string& content = {}, zb::Color color = zb::Color::white(),
                    zb::Object* parent = nullptr);

} // namespace world_kit
