#include "app/scenes/table_header.h"

#include "app/art/art_paths.h"
#include "app/scenes/table_end_sequence.h"
#include "app/scenes/table_scene.h"
#include "app/scenes/world_kit.h"
#include "match/game_controller.h"
#include "match/online_turn_timer.h"
#include "match/solo_game_timer.h"
#include "match/solo_timeblinker.h"
#include "match/ui_controller_2vs.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/settings.h"
#include "platform/render/camera.h"
#include "platform/render/resources.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "platform/render/text_label.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/utf8.h"
#include "table/cue_controller.h"

#include <algorithm>
#include <cmath>

using world_kit::object;
using world_kit::sprite;
using world_kit::text;
using zb::Color;
using zb::Vec2;
using zb::Vec3;

// ---------------------------------------------------------------------------------------------------
// Header values (world units; the strip above the table runs from y 2.0 to 4.1 and from x -8.36 to 8.36,
// and the menu button covers its top-right corner from x 7.3 and y 3.45 up).
// ---------------------------------------------------------------------------------------------------
namespace {

// Clocks.
constexpr float kSoloTimeRemaining = 180.0f; // seconds of rolling time in a solo match
constexpr float kTurnTime = 30.0f;           // base seconds of a two-player turn

constexpr float kTopLine = 3.85f; // the counters' line
constexpr float kTextSize = 0.26f;
constexpr float kSmallText = 0.22f;
constexpr Color kGold = Color::rgba8(250, 214, 96);
constexpr Color kRedSlot{0.35f, 0.1f, 0.1f, 1};
constexpr Color kRingTrack = Color::rgba8(255, 255, 255, 46);
constexpr Color kTurnRing = Color::rgba8(80, 220, 120, 230);
constexpr Color kTurnRingHalf = Color::rgba8(250, 190, 50, 235);
constexpr Color kTurnRingLast = Color::rgba8(235, 70, 60, 240);
constexpr Color kSoloRing = Color::rgba8(250, 214, 96, 235);

// Avatars sit inside their rings' holes (the ring picture's hole is 0.81 of its size).
constexpr float kAvatarSize = 0.6f;
constexpr float kRingSize = 0.78f;

// The red-card bar: four slots.
constexpr float kSlotStep = 0.34f;
constexpr Vec2 kSlotSize{0.24f, 0.32f};

// Solo: the player at the top left, the counters and the clock at the right.
constexpr Vec3 kSoloAvatar{-7.85f, 3.62f, -3};
constexpr float kSoloInfoX = -7.35f;  // name and coins, right of the avatar
constexpr float kSoloPrizeX = -7.95f; // prize and joker value, under the avatar
constexpr float kSoloNameWidth = 3.0f;
constexpr float kSoloLeftX = 1.7f;
constexpr float kSoloDroppedX = 3.25f;
constexpr float kSoloBarX = 5.1f;
constexpr float kSoloClockX = 6.0f;
constexpr float kSoloClockY = 3.3f;

// Two players: each side starts with its avatar; the prize lies between the sides.
constexpr Vec3 kMyAvatar{-7.62f, 3.25f, -3};
constexpr Vec3 kOppAvatar{0.2f, 3.25f, -3};
constexpr float kMyNameX = -6.85f, kOppNameX = 0.62f;
constexpr float kMyLeftX = -4.75f, kOppLeftX = 3.2f;
constexpr float kMyBarX = -3.45f, kOppBarX = 4.5f;
constexpr float kNameGap = 0.2f; // between a name and the counter after it
constexpr float kPrizeX = -0.55f;
constexpr float kJokerValueY = 2.7f; // under the joker cards (their bottom edge is at 2.84)

// ---------------------------------------------------------------------------------------------------

float barEnd(float barX) {
    return barX + 3 * kSlotStep + kSlotSize.x / 2 + 0.12f;
}

std::vector<zb::SpriteRenderer*> redCardBar(zb::Engine& e, const std::string& name, Vec3 at,
                                            zb::Object* parent = nullptr) {
    std::vector<zb::SpriteRenderer*> slots;
    auto picture = zb::Resources::load(zb::art::uiPiecePath("slot"));
    for (int i = 0; i < 4; ++i) {
        auto& slot = object(e, name + std::to_string(i), {at.x + kSlotStep * float(i), at.y, at.z}, parent);
        slots.push_back(&sprite(slot, picture, kSlotSize, 55, kRedSlot));
    }
    return slots;
}

// A round avatar with a ring round it; the avatar is what the match fills with the player's picture.
zb::SpriteRenderer& ringedAvatar(zb::Engine& e, const char* name, Vec3 at, Color ring, zb::Object* parent) {
    auto& ringObject = object(e, std::string(name) + "Ring", at, parent);
    sprite(ringObject, zb::Resources::load(zb::art::uiPiecePath("ring")), {kRingSize, kRingSize}, 54, ring);
    auto& o = object(e, name, at, parent);
    auto& picture = sprite(o, zb::Resources::load(zb::art::avatarPath(0)), {kAvatarSize, kAvatarSize}, 55);
    o.addComponent<RoundAvatar>().sprite = &picture;
    return picture;
}

zb::TextLabel* fitted(zb::TextLabel* label, float maxWidth) {
    auto& fit = label->object().addComponent<FittedName>();
    fit.label = label;
    fit.maxWidth = maxWidth;
    return label;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

zb::PictureHandle roundPicture(const zb::PictureHandle& picture) {
    if (!picture || picture->empty())
        return picture;
    int side = std::min(picture->width, picture->height);
    int ox = (picture->width - side) / 2, oy = (picture->height - side) / 2;
    auto out = std::make_shared<zb::Picture>(side, side);
    float c = float(side) / 2, r = c - 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
            float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            if (cover <= 0)
                continue;
            Color p = picture->at(ox + x, oy + y);
            out->set(x, y, p.withAlpha(p.a * cover));
        }
    return out;
}

void RoundAvatar::lateUpdate() {
    const zb::PictureHandle* current = sprite ? &sprite->picture() : image ? &image->picture() : nullptr;
    if (!current || current->get() == shown_)
        return;
    zb::PictureHandle round = roundPicture(*current);
    shown_ = round.get();
    if (sprite)
        sprite->setPicture(std::move(round));
    else
        image->setPicture(std::move(round));
}

std::string FittedName::fit(const std::string& name, float size, bool bold, float maxWidth) {
    // Measured at 100 pixels a unit: fine enough for a fit at any window size.
    constexpr float kPixelsPerUnit = 100;
    zb::TextStyle style;
    style.size = size * kPixelsPerUnit;
    style.bold = bold;
    auto width = [&](const std::string& s) {
        return zb::TextEngine::shared().measure(s, style).x / kPixelsPerUnit;
    };
    if (width(name) <= maxWidth)
        return name;
    std::u32string letters = zb::utf8::decode(name);
    while (!letters.empty()) {
        letters.pop_back();
        std::string cut = zb::utf8::encode(letters) + "\u2026";
        if (width(cut) <= maxWidth)
            return cut;
    }
    return {};
}

void FittedName::lateUpdate() {
    if (!label || label->text() == fitted_)
        return;
    fitted_ = fit(label->text(), label->fontSize(), label->bold(), maxWidth);
    label->setText(fitted_);
}

namespace {
int bandOf(float fill) {
    return fill > 0.5f ? 0 : fill > 0.25f ? 1 : 2;
}
} // namespace

Color TurnRingTint::colourFor(float fill) {
    constexpr Color kBands[3] = {kTurnRing, kTurnRingHalf, kTurnRingLast};
    return kBands[bandOf(fill)];
}

void TurnRingTint::lateUpdate() {
    if (!ring)
        return;
    int band = bandOf(ring->fillAmount());
    if (band == band_)
        return;
    band_ = band;
    ring->setColor(colourFor(ring->fillAmount()));
}

void WorldAnchoredRect::lateUpdate() {
    zb::Camera* camera = zb::Camera::main(engine());
    auto* canvas = zb::UiCanvas::of(object());
    if (!camera || !canvas)
        return;
    Vec2 screen = camera->screenSize();
    if (screen == laidOutFor_)
        return;
    laidOutFor_ = screen;
    float scale = canvas->scaleFactor();
    if (scale <= 0)
        return;
    Vec2 centre = camera->worldToScreenPoint(worldCentre).xy() / scale;
    float side = worldSize / camera->unitsPerPixel() / scale;
    zb::RectTransform::of(object()).place({0, 0}, {0.5f, 0.5f}, centre, {side, side});
}

// ---------------------------------------------------------------------------------------------------

void addSoloHeader(zb::Engine& e, GameController& g) {
    using A = zb::TextAlign;
    // Left of the hand: the player, the coins, the running prize and the joker bonus.
    g.myAvatar = &ringedAvatar(e, "myAvatar", kSoloAvatar, kSoloRing, nullptr);
    g.MyNameText =
        fitted(&text(e, "MyNameText", {kSoloInfoX, kTopLine, -3}, kTextSize, A::MiddleLeft), kSoloNameWidth);
    // Each figure with its icon: the coins, the running prize (a gold badge) and the joker bonus (a joker
    // ball).
    auto icon = [&](const char* name, const std::string& path, Vec2 at) {
        auto& o = object(e, name, {at.x, at.y, -3});
        sprite(o, zb::Resources::load(path), {0.3f, 0.3f}, 56);
    };
    float coinsY = kSoloAvatar.y - 0.17f;
    icon("MyCoinsIcon", zb::art::kCoinIconPath, {kSoloInfoX + 0.15f, coinsY});
    g.MyCoinsText =
        &text(e, "MyCoinsText", {kSoloInfoX + 0.35f, coinsY, -3}, kTextSize, A::MiddleLeft, {}, kGold);
    float prizeY = kSoloAvatar.y - 0.67f, jokerY = prizeY - 0.4f;
    icon("PrizeIcon", zb::art::badgePath(1), {kSoloPrizeX, prizeY});
    g.CommonPirzeText =
        &text(e, "CommonPirzeText", {kSoloPrizeX + 0.2f, prizeY, -3}, kTextSize, A::MiddleLeft, {}, kGold);
    icon("JokerIcon", zb::art::ballIconPath(14), {kSoloPrizeX, jokerY});
    g.JokerLabelText =
        &text(e, "JokerLabelText", {kSoloPrizeX + 0.2f, jokerY, -3}, kSmallText, A::MiddleLeft);
    g.JokerPayoutText =
        &text(e, "JokerPayoutText", {kSoloPrizeX + 0.2f, jokerY - 0.35f, -3}, kSmallText, A::MiddleLeft);
    g.WinnerCoinsUpText =
        &text(e, "WinnerCoinsUpText", {-5.9f, coinsY, -3}, kTextSize, A::MiddleLeft, {}, kGold);
    g.CardsLeftCountText =
        &text(e, "CardsLeftCountText", {kSoloLeftX, kTopLine, -3}, kTextSize, A::MiddleLeft);
    g.DroppedCardsCount =
        &text(e, "DroppedCardsCount", {kSoloDroppedX, kTopLine, -3}, kTextSize, A::MiddleLeft);
    g.RedCardsBar = redCardBar(e, "RedCardSlot", {kSoloBarX, kTopLine, -3});
    g.RedCardCountText =
        &text(e, "RedCardCountText", {barEnd(kSoloBarX), kTopLine, -3}, kTextSize, A::MiddleLeft);

    // The clock: minutes, a blinking colon and seconds, under the red-card bar.
    auto& clock = object(e, "SoloTimer", {kSoloClockX, kSoloClockY, -3});
    auto& timer = clock.addComponent<Solo_GameTimer>();
    timer.timeRemaining = kSoloTimeRemaining;
    // A tester's short clock (--test-mode with the setting "test_solo_seconds").
    if (zb::Settings::shared().getBool("test_mode", false))
        timer.timeRemaining = zb::Settings::shared().getFloat("test_solo_seconds", timer.timeRemaining);
    timer.digitalmintext =
        &text(e, "Minutes", {kSoloClockX - 0.06f, kSoloClockY, -3}, 0.34f, A::MiddleRight, {}, kGold, &clock);
    auto& colon =
        text(e, "Colon", {kSoloClockX, kSoloClockY + 0.03f, -3}, 0.34f, A::MiddleCenter, ":", kGold, &clock);
    timer.digitalsectext =
        &text(e, "Seconds", {kSoloClockX + 0.06f, kSoloClockY, -3}, 0.34f, A::MiddleLeft, {}, kGold, &clock);
    Vec3 middle{0, -1.3f, -4.5f}; // over the middle of the cloth
    // The sign: the words in a gold frame on a dark plate, as the two-player result stamp is drawn.
    auto& sign = object(e, "TimesUpsign", middle, &clock);
    zb::PictureHandle words = framedTextPicture("TIME'S UP", kGold);
    float height = 1.3f, width = height * float(words->width) / float(words->height);
    sprite(sign, nullptr, {width - 0.16f, height - 0.16f}, 80, Color::rgba8(24, 18, 20, 235));
    auto& wordsObject = object(e, "TimesUpText", {middle.x, middle.y, -4.6f}, &sign);
    sprite(wordsObject, words, {width, height}, 81);
    sign.setActive(false); // shown when the time runs out, never before
    timer.TimesUpsign = &sign;
    auto& blinker = clock.addComponent<Solo_Timeblinker>();
    blinker.timemindigit = &timer.digitalmintext->object();
    blinker.timesecdigit = &timer.digitalsectext->object();
    blinker.dotsdigit = &colon.object();
    blinker.timer = &timer;
    g.SoloTimer = &clock;
}

void addOnlineHeader(zb::Engine& e, GameController& g, CueController& controller) {
    using A = zb::TextAlign;
    // The header: both players, their counters, the jokers' value and the running prize.
    auto& header = e.createObject("OnlineHeader");
    auto& h = header.addComponent<UIController2VS>();
    h.myAvatar = &ringedAvatar(e, "myAvatar", kMyAvatar, kRingTrack, &header);
    h.oppAvatar = &ringedAvatar(e, "oppAvatar", kOppAvatar, kRingTrack, &header);
    auto line = [&](const char* name, float x, A align = A::MiddleLeft, Color colour = Color::white()) {
        return &text(e, name, {x, kTopLine, -3}, kTextSize, align, {}, colour, &header);
    };
    h.MyNameText = fitted(line("MyNameText", kMyNameX), kMyLeftX - kMyNameX - kNameGap);
    h.OppNameText = fitted(line("OppNameText", kOppNameX), kOppLeftX - kOppNameX - kNameGap);
    h.L_CardsLeftText = line("L_CardsLeftCountText", kMyLeftX);
    h.R_CardsLeftText = line("R_CardsLeftCountText", kOppLeftX);
    h.L_RedCardsBar = redCardBar(e, "L_RedCardSlot", {kMyBarX, kTopLine, -3}, &header);
    h.R_RedCardsBar = redCardBar(e, "R_RedCardSlot", {kOppBarX, kTopLine, -3}, &header);
    h.L_RedcardText = line("L_RedCardCountText", barEnd(kMyBarX));
    h.R_RedcardText = line("R_RedCardCountText", barEnd(kOppBarX));
    h.CommonPirzeText = line("CommonPirzeText", kPrizeX, A::MiddleCenter, kGold);
    // The joker's count-up shows over the player's joker card for a moment.
    h.JokerPayoutText = &text(e, "JokerPayoutText", {kPrizeX, kTopLine - 0.34f, -3}, kSmallText,
                              A::MiddleCenter, {}, kGold, &header);
    h.JokerPayoutText->object().setActive(false);
    const Vec3 jokers[2] = {TableLayout::kJokerTemp1, TableLayout::kJokerTemp2};
    h.L_JokerUint =
        &text(e, "L_JokerUint", {jokers[0].x, kJokerValueY, -3}, 0.17f, A::MiddleCenter, {}, kGold, &header);
    h.R_JokerUint =
        &text(e, "R_JokerUint", {jokers[1].x, kJokerValueY, -3}, 0.17f, A::MiddleCenter, {}, kGold, &header);
    h.JokerPriaseText = g.JokerPriaseText;

    // The turn rings over the two avatars' rings, on a screen canvas (the clock is a radial fill).
    auto& canvasObject = e.createObject("HeaderCanvas");
    auto& canvas = canvasObject.addComponent<zb::UiCanvas>();
    canvas.setSortingOrder(5);
    auto ring = [&](const char* name, Vec3 centre) {
        auto& o = e.createObject(name, &canvasObject);
        auto& anchor = o.addComponent<WorldAnchoredRect>();
        anchor.worldCentre = centre;
        anchor.worldSize = kRingSize;
        zb::RectTransform::of(o);
        auto& image = o.addComponent<zb::Image>();
        image.setPicture(zb::Resources::load(zb::art::uiPiecePath("ring")));
        image.setType(zb::ImageType::Filled);
        image.setFillMethod(zb::FillMethod::Radial360);
        image.setFillOrigin(2);
        image.setColor(kTurnRing);
        image.setFillAmount(0); // empty until the first turn starts
        image.setRaycastTarget(false);
        o.addComponent<TurnRingTint>().ring = &image;
        return &image;
    };
    auto& turn = header.addComponent<Online_TurnTimer>();
    turn.TurnTime = kTurnTime;
    turn.imageClock1 = ring("imageClock1", kMyAvatar);
    turn.imageClock2 = ring("imageClock2", kOppAvatar);
    turn.CueController = &controller;
    controller.turntimerscript = &turn;
}
