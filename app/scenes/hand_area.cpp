/*
 * Draws the half disc for placing the cue ball and shows or hides it with the hand marker.
 * addHandArea builds a filled sprite and a line for the rim under one parent object, and
 * HandAreaDisplay copies the marker's visibility to that parent each frame.
 */
#include "app/scenes/hand_area.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/line_renderer.h"
#include "platform/render/picture.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A soft fill of the half disc: the left half of a circle, fading a little towards its rim.
zb::PictureHandle halfDiscPicture(int height) {
    // The picture is half as wide as it is high, 128 by 256 for a height of 256, with the circle's
    // centre in the middle of its right edge.
    int width = height / 2;
    zb::Picture p(width, height);
    float r = float(height) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Distances are taken from pixel centres, hence the halves: the last column lies 0.5
            // left of the centre line.
            float dx = float(width - x) - 0.5f, dy = float(y) + 0.5f - r;
            float d = std::sqrt(dx * dx + dy * dy);
            float cover = std::clamp(r - d, 0.0f, 1.0f); // anti-aliased rim
            float a = cover * (0.16f + 0.10f * d / r);
            std::uint8_t* px = &p.pixels[(std::size_t(y) * width + x) * 4];
            px[0] = px[1] = px[2] = 255;
            // The alpha stays below 0.26, so the byte cannot overflow. At d = 127.5 with r = 128
            // the cover is 0.5 and the byte becomes 33.
            px[3] = std::uint8_t(a * 255);
        }
    return std::make_shared<const zb::Picture>(std::move(p));
}

} // namespace

void HandAreaDisplay::lateUpdate() {
    if (!area || !handMarker)
        return;
    // The marker also counts as hidden when a parent of it is inactive.
    bool show = handMarker->activeInHierarchy();
    if (area->activeSelf() != show)
        area->setActive(show);
}

HandAreaDisplay& addHandArea(zb::Engine& e, zb::Vec3 breakPoint, float radius, zb::Object& handMarker) {
    zb::Object& area = e.createObject("HandArea");
    area.setPosition({breakPoint.x, breakPoint.y, -0.26f}); // just above the cloth, below the balls

    zb::Object& fill = e.createObject("HandAreaFill", &area);
    // Half a radius to the left puts the sprite's right edge on the break point: for radius 1 it
    // spans -1 to 0.
    fill.setLocalPosition({-radius / 2, 0, 0});
    auto& sprite = fill.addComponent<zb::SpriteRenderer>();
    sprite.setPicture(halfDiscPicture(256));
    sprite.setSize({radius, 2 * radius});
    sprite.setSortingOrder(-5);

    // The rim: the arc from the top round the far side to the bottom, closed by the diameter.
    auto& rim = area.addComponent<zb::LineRenderer>();
    rim.setUseWorldSpace(false);
    std::vector<zb::Vec3> points;
    constexpr int kSegments = 48;
    for (int i = 0; i <= kSegments; ++i) {
        // The angle runs from 90 to 270 degrees: i = 0 is the top, i = 24 the far left and i = 48
        // the bottom.
        float a = std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * float(i) / kSegments;
        points.push_back({radius * std::cos(a), radius * std::sin(a), 0});
    }
    rim.setPositions(std::move(points));
    rim.setLoop(true);
    rim.setWidth(0.025f);
    rim.setColor(zb::Color(1, 1, 1, 0.55f));
    rim.setSortingOrder(-4);

    // The component sits on an object of its own, so switching the area off does not switch off
    // the code that must bring it back.
    auto& display = e.createObject("HandAreaDisplay").addComponent<HandAreaDisplay>();
    display.handMarker = &handMarker;
    display.area = &area;
    area.setActive(false);
    return display;
}
