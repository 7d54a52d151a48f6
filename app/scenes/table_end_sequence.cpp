/*
 * Builds what appears when a match on the table ends; it makes and wires objects, while the
 * components it attaches play them later. Both modes get a FinishEve on the "FinishEvent" object
 * and a screen wipe. A solo table adds the win and failure drawings plus a coin flight, and a
 * two-player table adds a result stamp with confetti. Much is created inactive or as a template,
 * so nothing of it should show before the match is over. The coin flight reads objects from the
 * GameController, so these must be filled in before addEndSequence runs.
 */
#include "app/scenes/table_end_sequence.h"

#include "app/art/art_paths.h"
#include "app/scenes/world_kit.h"
#include "match/collecting_effect_controller.h"
#include "match/confetti_shower.h"
#include "match/finish_eve.h"
#include "match/game_controller.h"
#include "match/you_win_message_change_sprite.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/resources.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "platform/render/text_label.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"

#include <algorithm>
#include <cmath>

using zb::Color;
using zb::Vec2;
using zb::Vec3;

// ---------------------------------------------------------------------------------------------------
// Scene values of the end of a match.
// ---------------------------------------------------------------------------------------------------
namespace {

constexpr Color kGold = Color::rgba8(250, 214, 96);
constexpr Color kWinRibbon = Color::rgba8(10, 32, 22, 232);
constexpr Color kFailFrame = Color::rgba8(48, 10, 14, 232);
constexpr Color kFailText = Color::rgba8(255, 226, 226);
constexpr Color kWipe = Color::rgba8(12, 18, 28);
constexpr Color kStampWin = Color::rgba8(250, 204, 60);
constexpr Color kStampLose = Color::rgba8(226, 60, 60);
constexpr Color kStampPlate = Color::rgba8(10, 14, 22, 205);

// Final widths of the drawings (world units) and their heights.
constexpr float kCongratulationWidth = 16.8f; // across the whole screen
constexpr float kStrokeWidth = 5.6f;
constexpr float kFailFrameWidth = 16.8f;
// No sprite is drawn at this width: the writing is a label sized by its font, and the value goes
// only to FinishEve.
constexpr float kFailTextWidth = 6.0f;
// Growth per 1/60 s: the band opens in about 0.9 s, the line in 0.3 s, the failure in 0.6 s.
constexpr float kCongratulationStep = 0.3f;
constexpr float kStrokeStep = 0.3f;
constexpr float kFailStep = 0.5f;

// Coin flight: the coins are this big; 20 of them, one every 0.2 s.
constexpr float kCoinSize = 0.36f;
// A gap in seconds, not coins per second, so a larger value slows the flight: 20 coins need 19 *
// 0.2 = 3.8 s from first to last.
constexpr float kEmissionRate = 0.2f;

// Result stamp.
constexpr Vec2 kStampSize{6.2f, 2.2f};
constexpr float kStampSeconds = 1.2f;

// ---------------------------------------------------------------------------------------------------

zb::PictureHandle whitePixel() {
    // Made on first use and shared by the plain rectangles below; each gets its look from its
    // sprite's size and tint.
    static zb::PictureHandle p = std::make_shared<zb::Picture>(1, 1, Color::white());
    return p;
}

// Children are given table coordinates like their parents, not offsets from them; a null parent
// makes a top-level object.
zb::Object& object(zb::Engine& e, const std::string& name, Vec3 at, zb::Object* parent) {
    auto& o = e.createObject(name, parent);
    o.setPosition(at);
    return o;
}

zb::SpriteRenderer& sprite(zb::Object& o, zb::PictureHandle picture, Vec2 size, int order, Color tint) {
    auto& s = o.addComponent<zb::SpriteRenderer>();
    // A null picture asks for a plain rectangle of `size` in the colour `tint`.
    s.setPicture(picture ? std::move(picture) : whitePixel());
    s.setSize(size);
    s.setSortingOrder(order);
    s.setColor(tint);
    return s;
}

zb::TextLabel& label(zb::Object& o, const std::string& text, float size, Color colour, int order) {
    auto& t = o.addComponent<zb::TextLabel>();
    t.setFontSize(size);
    t.setAlignment(zb::TextAlign::MiddleCenter);
    t.setColor(colour);
    t.setBold(true);
    t.setShadow(true);
    t.setText(text);
    t.setSortingOrder(order);
    return t;
}

// A drawing: hidden, at its full size with no width yet.
zb::Object& drawing(zb::Engine& e, const std::string& name, Vec3 at, zb::Object* parent) {
    auto& o = object(e, name, at, parent);
    o.setLocalScale({0, 1, 1});
    o.setActive(false);
    return o;
}

// The band and its line, and the frame and its writing, are siblings under `finish`, so each can
// be shown and widened at its own pace. The edges and smaller texts are children and follow their
// parent's scale and visibility. Sorting orders run from 91 for the backs through 92 for the edges
// to 93 for the writing.
void addSoloDrawings(zb::Engine& e, FinishEve& eve, zb::Object& finish, Vec3 c) {
    // The congratulation: a band across the table with gold edges, the writing and its line.
    auto& congratulation = drawing(e, "Congraulation", {c.x, c.y + 0.55f, -6}, &finish);
    sprite(congratulation, nullptr, {kCongratulationWidth, 2.0f}, 91, kWinRibbon);
    // The edges lie half the band's height of 2.0 from its middle: with the table centre at y -1.6
    // the band is centred at -1.05 and the edges at -0.05 and -2.05.
    for (float edge : {1.0f, -1.0f}) {
        auto& line =
            object(e, "CongratulationEdge", {c.x, c.y + 0.55f + edge * 1.0f, -6.05f}, &congratulation);
        sprite(line, nullptr, {kCongratulationWidth, 0.05f}, 92, kGold);
    }
    auto& words = object(e, "CongratulationText", {c.x, c.y + 1.0f, -6.1f}, &congratulation);
    label(words, "CONGRATULATIONS", 0.82f, kGold, 93);
    auto& sub = object(e, "CongratulationSub", {c.x, c.y + 0.06f, -6.1f}, &congratulation);
    label(sub, "YOU CLEARED THE TABLE", 0.3f, Color::white(), 93);
    auto& stroke = drawing(e, "StrokeLine", {c.x, c.y + 0.42f, -6.1f}, &finish);
    sprite(stroke, nullptr, {kStrokeWidth, 0.06f}, 93, kGold);

    // The failure: a dark red frame with the writing.
    auto& frame = drawing(e, "FailTextFrame", {c.x, c.y + 0.3f, -6}, &finish);
    sprite(frame, nullptr, {kFailFrameWidth, 2.0f}, 91, kFailFrame);
    for (float edge : {1.0f, -1.0f}) {
        auto& line = object(e, "FailEdge", {c.x, c.y + 0.3f + edge * 1.0f, -6.05f}, &frame);
        sprite(line, nullptr, {kFailFrameWidth, 0.05f}, 92, Color::rgba8(230, 90, 90));
    }
    auto& failText = drawing(e, "FailText", {c.x, c.y + 0.5f, -6.1f}, &finish);
    label(failText, "YOU FAILED", 0.86f, kFailText, 93);
    auto& failSub = object(e, "FailSub", {c.x, c.y - 0.2f, -6.1f}, &failText);
    label(failSub, "BETTER LUCK NEXT TIME", 0.28f, Color::rgba8(240, 180, 180), 93);

    eve.Congraulation = &congratulation;
    eve.StrokeLine = &stroke;
    eve.FailTextFrame = &frame;
    eve.FailText = &failText;
    // The band, line and frame take the same constants for their sprites and for these widths;
    // change a size through its constant, or the two no longer agree.
    eve.Con_Tile_Width = kCongratulationWidth;
    eve.Stk_Tile_Width = kStrokeWidth;
    eve.FailFrm_Tile_Width = kFailFrameWidth;
    eve.Failtxt_Tile_Width = kFailTextWidth;
    eve.conStep = kCongratulationStep;
    eve.strokeStep = kStrokeStep;
    eve.failStep = kFailStep;
}

// The wipe: a screen picture over everything that fills from the left.
zb::Image& addWipe(zb::Engine& e) {
    auto& canvas = zb::ui::canvas(e, "WipeCanvas", 100);
    auto& wipe = zb::ui::panel(canvas, "ScreenWipeImage", kWipe);
    zb::RectTransform::of(wipe.object()).stretch();
    wipe.setType(zb::ImageType::Filled);
    wipe.setFillMethod(zb::FillMethod::Horizontal);
    wipe.setFillOrigin(0);
    // Starts empty as well as inactive, so activating it covers nothing until the fill amount is
    // raised.
    wipe.setFillAmount(0);
    wipe.object().setActive(false);
    return wipe;
}

void addCoinFlight(zb::Engine& e, GameController& g) {
    zb::Object* emitter = g.WinCoinTransfer;
    // The flight needs the emitter and both texts, so the solo header has to be built first. If
    // one is absent the coins are left out and the rest of the end sequence still stands.
    if (!emitter || !g.CommonPirzeText || !g.MyCoinsText)
        return;
    auto& coin = e.createObject("CoinItem", emitter);
    // The coin is only a pattern for the effect, which gets it as itemTemplate below.
    coin.setTemplate(true);
    sprite(coin, zb::Resources::load(zb::art::kCoinIconPath), {kCoinSize, kCoinSize}, 97, Color::white());
    coin.addComponent<CollectItemAnimation>();
    auto& fx = emitter->addComponent<CollectingEffectController>();
    fx.itemTemplate = &coin;
    fx._emissionRate = kEmissionRate;
    fx._expansionMode = ExpansionMode::EXPLOSION;
    fx.burstDistance = 1.2f;
    // From the prize text to the balance text, a little right of their left edges.
    Vec3 prize = g.CommonPirzeText->object().position();
    // Both positions are read once, here; moving the texts afterwards does not move the ends of
    // the flight.
    Vec3 balance = g.MyCoinsText->object().position();
    // Just right of and under the prize, so the burst stays on the screen.
    fx._popPosition = &object(e, "CoinPop", {prize.x + 1.3f, prize.y - 0.7f, -6.5f}, emitter);
    // With the solo header's values the prize text is at (-7.75, 2.95) and the balance text at
    // (-7.0, 3.45), so coins pop at (-6.45, 2.25) and fly to (-6.6, 3.45).
    fx._itemDistination = &object(e, "CoinDestination", {balance.x + 0.4f, balance.y, -6.5f}, emitter);
    emitter->setActive(true);
}

void addStamp(zb::Engine& e, GameController& g, Vec3 c) {
    auto& stamp = object(e, "youWinOrLose", {c.x, c.y + 0.3f, -6.2f}, nullptr);
    auto& picture = sprite(stamp, framedTextPicture("YOU WIN", kStampWin), kStampSize, 93, Color::white());
    // A dark plate inside the frame, so the words read over the balls and the cloth.
    auto& plate = object(e, "youWinOrLosePlate", {c.x, c.y + 0.3f, -6.15f}, &stamp);
    // 6.2 x 2.2 becomes 6.08 x 2.08, which leaves 0.06 on each side, so the plate's edge stays
    // under the ring instead of showing outside it.
    Vec2 plateSize = kStampSize - Vec2{0.12f, 0.12f};
    sprite(plate, world_kit::roundedPlate(plateSize, 0.22f), plateSize, 92, kStampPlate);
    auto& change = stamp.addComponent<YouWinMessageChangeSprite>();
    g.resultStamp = &change;
    // The sprite starts with the winning picture; the losing one is prepared here, so no text has
    // to be rasterised when the result comes.
    change.other = framedTextPicture("YOU LOSE", kStampLose);
    change.stamp = &picture;
    change.stampSeconds = kStampSeconds;
    // "uWinStamp": slammed down from large and tilted, then held.
    auto& animator = stamp.addComponent<zb::Animator>();
    zb::AnimatorState s;
    s.name = "uWinStamp";
    // Times are in seconds. The scale drops from 2.6 to 0.92 at 0.28, overshooting its final size,
    // and settles at 1 by 0.42, while the alpha is full at 0.2, before the stamp lands. The last
    // scale and rotation keys repeat their values at 2.2 to hold the pose, so move them along with
    // this length.
    s.length = 2.2f;
    s.scale = {{0, Vec3{2.6f, 2.6f, 1}},
               {0.28f, Vec3{0.92f, 0.92f, 1}, zb::Ease::InQuad},
               {0.42f, Vec3{1, 1, 1}, zb::Ease::OutBack},
               {2.2f, Vec3{1, 1, 1}}};
    s.rotation = {{0, Vec3{0, 0, -24}}, {0.28f, Vec3{0, 0, -10}, zb::Ease::InQuad}, {2.2f, Vec3{0, 0, -10}}};
    s.alpha = {{0, 0}, {0.2f, 1}};
    animator.addState(s);
    // Hides the plate too, as it is a child. The confetti below has no parent, so the stamp's
    // state and scale do not affect it.
    stamp.setActive(false);

    auto& confetti = object(e, "Confetti", {c.x, c.y + 1.0f, -6.4f}, nullptr);
    confetti.setTemplate(true);
    confetti.addComponent<ConfettiShower>();
    change.ConfettiTemplate = &confetti;
}

} // namespace

zb::PictureHandle framedTextPicture(const std::string& text, Color colour, int pixelSize) {
    auto line = zb::TextEngine::shared().rasterizeLine(text, pixelSize, true);
    // If the line cannot be rasterised, the size is estimated at half the pixel size per byte of
    // text. The result is then a frame without words, still with a non-zero height, which the
    // time's-up sign divides by.
    int tw = line ? line->width : pixelSize * int(text.size()) / 2;
    int th = line ? line->height : pixelSize;
    // At the default 120 the padding is 40 and the border 8. The padding counts twice across but
    // once down, so a line of 420 x 120 gives a picture of 516 x 176.
    int pad = pixelSize / 3, border = std::max(4, pixelSize / 14);
    int w = tw + 2 * pad + 2 * border, h = th + pad + 2 * border;
    auto p = std::make_shared<zb::Picture>(w, h, Color::clear());
    float radius = float(pixelSize) / 5;
    // The frame: a rounded ring, anti-aliased by its distance to the edge.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // dx and dy measure how far the pixel's centre lies beyond the box inset by the
            // radius, and are zero within it; this rounds the corners and leaves the sides
            // straight.
            float dx = std::max({radius - float(x) - 0.5f, float(x) + 0.5f - (float(w) - radius), 0.0f});
            float dy = std::max({radius - float(y) - 0.5f, float(y) + 0.5f - (float(h) - radius), 0.0f});
            float outside = std::hypot(dx, dy) - radius; // <= 0 inside the rounded box
            float depth = -outside;
            // The first factor fades the outer edge and the second the inner one. At size 120,
            // halfway down the left side, x = 7 has depth 7.5 and alpha 1, while x = 8 has depth
            // 8.5 and alpha 0: a ring 8 pixels thick. Depth stops at the radius, so the radius
            // must exceed the border by at least half a pixel, or the whole inside is tinted.
            float a =
                std::clamp(depth + 0.5f, 0.0f, 1.0f) * std::clamp(float(border) - depth + 0.5f, 0.0f, 1.0f);
            if (a > 0)
                p->set(x, y, colour.withAlpha(a));
        }
    if (line) {
        int ox = (w - tw) / 2, oy = (h - th) / 2;
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                // Only the glyphs' alpha is used, as coverage; the colour comes from the argument.
                float a = line->at(x, y).a;
                if (a > 0)
                    p->blend(ox + x, oy + y, colour.withAlpha(a));
            }
    }
    return p;
}

// Call it once per scene, since each call adds another FinishEve and another wipe canvas.
void addEndSequence(zb::Engine& e, GameController& game, bool solo, Vec3 c) {
    // An existing "FinishEvent" is reused where it stands; only a new one is placed at the table's
    // centre.
    zb::Object* finish = e.find("FinishEvent");
    if (!finish)
        finish = &object(e, "FinishEvent", {c.x, c.y, -5}, nullptr);
    auto& eve = finish->addComponent<FinishEve>();
    eve.ScreenWipeImage = &addWipe(e);
    if (solo) {
        addSoloDrawings(e, eve, *finish, c);
        addCoinFlight(e, game);
    } else {
        addStamp(e, game, c);
    }
}
