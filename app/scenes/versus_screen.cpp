/*
 * Lays out a camera and one canvas: a card, a title, a player on each side and the "VS" between
 * them. The two sides come from one helper called with mirrored x positions, which writes the
 * picture and name pointers straight into the returned struct. Both names start empty, so the
 * caller fills them in through those pointers.
 */
#include "app/scenes/versus_screen.h"

#include "app/art/art_paths.h"
#include "app/scenes/menu_kit.h"
#include "app/scenes/table_header.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

using zb::Color;
using zb::Vec2;
namespace kit = zb::app::menu_kit;

// ---------------------------------------------------------------------------------------------------
// Scene values (pixels of the 1280 x 720 canvas).
// ---------------------------------------------------------------------------------------------------
namespace {
constexpr Color kBackground = Color::rgba8(14, 22, 38);
constexpr Color kStage = Color::rgba8(20, 34, 60, 236);
constexpr Color kRing = Color::rgba8(250, 214, 96);
constexpr float kRingSize = 200;
// At a ring size of 200 the hole is about 162 across, which leaves a pixel on each side; change
// both sizes together.
constexpr float kAvatarSize = 160; // inside the ring's hole (0.81 of the ring)
constexpr float kSideX = 300;
constexpr float kAvatarY = 40;
} // namespace

namespace {

// A player: the avatar cut round inside a gold ring, the name under it.
void side(zb::Object& canvas, const char* name, float x, int avatar, zb::Image*& image, zb::UiText*& text) {
    auto& ring =
        zb::ui::image(canvas, std::string(name) + "Ring", zb::Resources::load(zb::art::uiPiecePath("ring")));
    ring.setColor(kRing);
    ring.setRaycastTarget(false);
    zb::RectTransform::of(ring.object()).place({0.5f, 0.5f}, {x, kAvatarY}, Vec2{1, 1} * kRingSize);
    image =
        &zb::ui::image(canvas, std::string(name) + "Image", zb::Resources::load(zb::art::avatarPath(avatar)));
    zb::RectTransform::of(image->object()).place({0.5f, 0.5f}, {x, kAvatarY}, Vec2{1, 1} * kAvatarSize);
    image->object().addComponent<RoundAvatar>().image = image;
    // The name on a plate, as the matching screen shows it.
    auto& plate = zb::ui::panel(canvas, std::string(name) + "Plate", kit::kNavy, 16);
    // The plate's centre lies at 40 - 136 = -96 and its top at -70, ten pixels under the ring's
    // lower edge at -60.
    zb::RectTransform::of(plate.object()).place({0.5f, 0.5f}, {x, kAvatarY - 136}, {300, 52});
    text = &zb::ui::text(canvas, std::string(name) + "Name", "", 30);
    text->setBold(true);
    zb::RectTransform::of(text->object()).place({0.5f, 0.5f}, {x, kAvatarY - 136}, {290, 44});
}

} // namespace

VersusScreen buildVersusScreen(zb::Engine& e, const std::string& title) {
    VersusScreen v;
    auto& cameraObject = e.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.setPosition({0, 0, -10});
    auto& camera = cameraObject.addComponent<zb::Camera>();
    camera.setBackgroundColor(kBackground);

    // The menus' backdrop and card, so that a match ends and restarts in the look it was chosen in.
    auto& canvas = kit::screen(e, "Canvas");
    v.canvas = &canvas;
    // The card spans 530 to each side of the centre, while the name plates end at 300 + 150 = 450.
    kit::card(canvas, "Stage", {0.5f, 0.5f}, {0, 4}, {1060, 474}, kStage);
    v.title = &zb::ui::text(canvas, "Title", title, 44, zb::TextAlign::MiddleCenter, kit::kGold);
    v.title->setBold(true);
    // The shadow is set on a copy of the style, which keeps its other values and takes effect only
    // through setStyle.
    zb::TextStyle ts = v.title->style();
    ts.shadow = true;
    v.title->setStyle(ts);
    // Hung from the canvas's top edge, the title covers 22 to 82 pixels down; the card begins at
    // 119.
    zb::RectTransform::of(v.title->object()).place({0.5f, 1}, {0.5f, 1}, {0, -22}, {900, 60});
    side(canvas, "my", -kSideX, 1, v.myImage, v.myName);
    side(canvas, "oppo", kSideX, 2, v.oppoImage, v.oppoName);
    auto& vs = zb::ui::text(canvas, "Versus", "VS", 80, zb::TextAlign::MiddleCenter, kit::kGold);
    vs.setBold(true);
    zb::TextStyle vss = vs.style();
    vss.shadow = true;
    vs.setStyle(vss);
    // The box ends 100 from the centre and the rings begin at 200, so neither touches.
    zb::RectTransform::of(vs.object()).place({0.5f, 0.5f}, {0, kAvatarY}, {200, 110});
    return v;
}
