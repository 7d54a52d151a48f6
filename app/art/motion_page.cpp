/*
 * Builds a page of live animation samples. motionPage runs five builders, each of which adds its
 * widgets at fixed places under the page and sets up the animation components on them. The looping
 * samples are marked to play on start, while the wipe and the slide run from button clicks. The
 * click handlers keep references to components made here, so those components must live as long as
 * their buttons can be clicked.
 */
#include "app/art/motion_page.h"

#include "app/art/art_paths.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_line.h"
#include "platform/ui/ui_text.h"
#include "ui_anim/banner_slider.h"
#include "ui_anim/main_menu_animate.h"
#include "ui_anim/triangular_loop.h"
#include "ui_anim/ui_animation.h"

#include <string>

namespace zb::art {

namespace {

using Style = UIAnimation::Style;
using Type = UIAnimation::Type;
using Space = UIAnimation::CoordinateSpace;

// Layout of the page, in reference pixels (the page spans 1280 x 654 below the tabs).
constexpr float kTop = 640;
// The width is the distance the coin travels. The drawn track is 44 wider, the size of the coin.
constexpr float kTrackLeft = 250, kTrackWidth = 380;
// Tiles repeat every 116 pixels, so the sixth starts at 620 and ends at 720, short of the
// right-hand column at 760.
constexpr float kTileTop = 430, kTile = 100, kTileGap = 16;

// The anchor is the parent's lower left corner and the pivot the object's upper left. topLeft
// therefore gives the object's top edge as a height above the parent's bottom, and larger y is
// higher up.
Object& placed(Object& parent, const std::string& name, Vec2 topLeft, Vec2 size) {
    Object& o = ui::child(parent, name);
    RectTransform::of(o).place({0, 0}, {0, 1}, topLeft, size);
    return o;
}

UiText& label(Object& parent, const std::string& text, Vec2 topLeft, Vec2 size, float fontSize = 18,
              TextAlign align = TextAlign::MiddleLeft) {
    UiText& t = ui::text(parent, "Label", text, fontSize, align, ui::theme().dimText);
    RectTransform::of(t.object()).place({0, 0}, {0, 1}, topLeft, size);
    return t;
}

// A looping scene-configured animation that plays when the page first shows.
UIAnimation& looping(Object& o, Type type, Style style, float from, float to, float duration,
                     UIAnimation::LoopType loop = UIAnimation::LoopType::Reverse, float loopDelay = 0.3f) {
    // Adds a new component on each call, so one object can carry several animations. The component
    // is returned so that callers can set what the arguments don't cover, such as the curve,
    // colours or start delay.
    auto& a = o.addComponent<UIAnimation>();
    a.type = type;
    a.style = style;
    a.duration = duration;
    a.loop = loop;
    a.loopDelay = loopDelay;
    a.playOnStart = true;
    a.SetRange(from, to, Space::Anchored);
    return a;
}

// The four easing styles side by side: a coin runs along each track and back.
void easingTracks(Object& page) {
    const char* names[] = {"Linear", "Ease in", "Ease out", "Custom curve"};
    const Style styles[] = {Style::Linear, Style::EaseIn, Style::EaseOut, Style::CustomCurve};
    // Overshoots by an eighth and settles: the curve's keys and tangents at work.
    const AnimationCurve overshoot({{0, 0, 0, 3}, {0.7f, 1.12f, 0, 0}, {1, 1, 0, 0}});
    for (int i = 0; i < 4; ++i) {
        // Tops are at 640, 588, 536 and 484. The last row ends at 440, just above the tiles at
        // 430.
        float y = kTop - float(i) * 52;
        label(page, names[i], {40, y}, {150, 44}, 20);
        Image& track = ui::panel(page, "Track", Color(1, 1, 1, 0.1f), 4);
        // The bar is 8 high and starts 18 below the row's top, which centres it in the 44-pixel
        // lane.
        RectTransform::of(track.object()).place({0, 0}, {0, 1}, {kTrackLeft, y - 18}, {kTrackWidth + 44, 8});
        Object& lane = placed(page, std::string("Lane ") + names[i], {kTrackLeft, y}, {kTrackWidth + 44, 44});
        Image& coin = ui::image(lane, "Coin", Resources::load(kCoinIconPath));
        // The coin hangs from the lane's left edge, so x 0 is the start and at x 380 its right
        // side meets the lane's end at 424.
        RectTransform::of(coin.object()).place({0, 0.5f}, {0, 0.5f}, {0, 0}, {44, 44});
        auto& run = looping(coin.object(), Type::PositionX, styles[i], 0, kTrackWidth, 1.2f);
        // Every row gets the curve, but only the last has the style that asks for it. Its peak of
        // 1.12 stands for 425.6 on a range of 380, reached at 0.7 of the run.
        run.animationCurve = overshoot;
        run.id = names[i];
    }
}

// One tile per property: scale, rotation, size, colour, alpha, and a delayed restart loop.
void propertyTiles(Object& page) {
    const Color accent = ui::theme().accent, green = ui::theme().button;
    // Returns the tile's panel, so whatever a caller adds becomes its child and is placed relative
    // to the tile.
    auto tile = [&](int i, const std::string& name) -> Object& {
        float x = 40 + float(i) * (kTile + kTileGap);
        label(page, name, {x, kTileTop - kTile - 4}, {kTile, 28}, 17, TextAlign::UpperCenter);
        Image& back = ui::panel(page, name + " tile", ui::theme().panel, 14);
        RectTransform::of(back.object()).place({0, 0}, {0, 1}, {x, kTileTop}, {kTile, kTile});
        back.setRaycastTarget(false);
        return back.object();
    };
    auto centred = [](Image& img, Vec2 size) {
        RectTransform::of(img.object()).place({0.5f, 0.5f}, {0, 0}, size);
        img.setRaycastTarget(false);
    };
    Object& scaleTile = tile(0, "Scale");
    Image& badge = ui::image(scaleTile, "Badge", Resources::load(badgePath(1)));
    centred(badge, {70, 70});
    // One component drives one property, so an even pulse needs a pair. Keep range, style, time
    // and delay the same in both, or the badge will be distorted.
    looping(badge.object(), Type::ScaleX, Style::EaseOut, 0.7f, 1.15f, 0.5f, UIAnimation::LoopType::Reverse,
            0);
    looping(badge.object(), Type::ScaleY, Style::EaseOut, 0.7f, 1.15f, 0.5f, UIAnimation::LoopType::Reverse,
            0);

    Object& turnTile = tile(1, "Rotation");
    Image& ball = ui::image(turnTile, "Ball", Resources::load(ballIconPath(8)));
    centred(ball, {64, 64});
    // A full turn ends where it began, so with linear speed and no delay the jump back to 0 can't
    // be seen.
    auto& spin = looping(ball.object(), Type::RotationZ, Style::Linear, 0, -360, 1.6f,
                         UIAnimation::LoopType::Reset, 0);
    // looping() passes the anchored space for every type, so the turn is switched to local space
    // here.
    spin.rotationAnim.coordinateSpace = Space::Local;

    Object& sizeTile = tile(2, "Size");
    Image& bar = ui::panel(sizeTile, "Bar", green, 6);
    // Anchor and pivot are both at the left middle, so the bar grows only to the right. At its
    // full width of 76 it ends at 88, leaving the same 12 pixels as on the left.
    RectTransform::of(bar.object()).place({0, 0.5f}, {0, 0.5f}, {12, 0}, {20, 22});
    bar.setRaycastTarget(false);
    looping(bar.object(), Type::SizeWidth, Style::EaseOut, 10, 76, 0.8f);

    Object& colourTile = tile(3, "Colour");
    Image& dot = ui::image(colourTile, "Knob", Resources::load(uiPiecePath("knob")));
    centred(dot, {60, 60});
    // The numeric range is unused for a colour, so it is left at zero. The two ends are set on
    // colourAnim below.
    auto& tint = looping(dot.object(), Type::Colour, Style::Linear, 0, 0, 0.9f);
    tint.colourAnim.from = accent;
    tint.colourAnim.to = green;

    Object& fadeTile = tile(4, "Alpha");
    Image& cash = ui::image(fadeTile, "Cash", Resources::load(kCashIconPath));
    centred(cash, {66, 66});
    looping(cash.object(), Type::Alpha, Style::EaseIn, 1, 0.1f, 0.7f);

    Object& loopTile = tile(5, "Delay, reset");
    Image& pip = ui::image(loopTile, "Pip", Resources::load(ballIconPath(0)));
    // The ball rests 12 above the tile's floor, where its range also begins. At 58 its top is at
    // 88, again 12 from the edge.
    RectTransform::of(pip.object()).place({0.5f, 0}, {0.5f, 0}, {0, 12}, {30, 30});
    pip.setRaycastTarget(false);
    auto& hop = looping(pip.object(), Type::PositionY, Style::EaseOut, 12, 58, 0.45f,
                        UIAnimation::LoopType::Reset, 0.6f);
    hop.startDelay = 0.5f;
}

// The banner carousel with its page dots, as on the menu.
void banners(Object& page) {
    Object& frame = placed(page, "Banners", {760, kTop}, {480, 200});
    // The slides are as large as the frame, so the mask has to hide whatever part of them moves
    // outside it.
    frame.addComponent<RectMask>();
    auto& slider = frame.addComponent<BannerSlider>();
    struct Banner {
        std::string picture, title, line;
        Color color;
    };
    const Banner set[] = {
        {tablePath(0), "Solo table", "Beat the clock: win twice the prize", Color::rgba8(30, 92, 60)},
        {tablePath(1), "Two-player table", "Win 2000 coins against a matched player",
         Color::rgba8(40, 62, 110)},
        {kCoinIconPath, "Coin store", "Coins, cash and cues for your game", Color::rgba8(112, 70, 24)},
    };
    int i = 0;
    for (const Banner& b : set) {
        Image& back = ui::panel(frame, "Banner " + b.title, b.color, 18);
        // All the slides get the same central place here. Their order comes from the list handed
        // to the slider below.
        RectTransform::of(back.object()).place({0.5f, 0.5f}, {0, 0}, {480, 200});
        back.setRaycastTarget(false);
        Image& art = ui::image(back.object(), "Art", Resources::load(b.picture));
        // The coin picture gets a narrower box than the tables. A table's box ends at 248, just
        // before the text column, which starts at 254.
        RectTransform::of(art.object()).place({0, 0.5f}, {0, 0.5f}, {18, 0}, {i == 2 ? 150.0f : 230.0f, 150});
        art.setPreserveAspect(true);
        art.setRaycastTarget(false);
        UiText& title = ui::text(back.object(), "Title", b.title, 28, TextAlign::UpperLeft);
        title.setBold(true);
        RectTransform::of(title.object()).place({1, 1}, {1, 1}, {-16, -22}, {200, 40});
        UiText& line = ui::text(back.object(), "Line", b.line, 19, TextAlign::UpperLeft, ui::theme().text);
        // style() is copied into a local, so the wrap setting takes effect only once it is handed
        // back.
        TextStyle wrapped = line.style();
        wrapped.wrap = true;
        line.setStyle(wrapped);
        RectTransform::of(line.object()).place({1, 1}, {1, 1}, {-16, -70}, {210, 90});
        slider.sliderTransforms.push_back(&RectTransform::of(back.object()));
        ++i;
    }
    slider.fullNav = Resources::load(uiPiecePath("knob"));
    slider.emptyNav = Resources::load(uiPiecePath("ring"));
    // The count matches the three banners above, so adding a banner means adding a dot. The dots
    // belong to the page because they lie below the frame, where its mask would cut them off.
    for (int d = 0; d < 3; ++d) {
        Image& dot = ui::image(page, "Dot" + std::to_string(d), slider.emptyNav);
        RectTransform::of(dot.object()).place({0, 0}, {0, 1}, {972 + float(d) * 24, kTop - 224}, {16, 16});
        dot.setColor(ui::theme().accent);
        dot.setRaycastTarget(false);
        slider.navs.push_back(&dot);
    }
    label(page, "slides every 3 s", {760, kTop - 210}, {200, 44}, 17);
    Button& next = ui::button(page, "NextBanner", "Next", ui::theme().buttonAlt);
    RectTransform::of(next.object()).place({0, 0}, {0, 1}, {1120, kTop - 210}, {120, 44});
    // The reference is captured to the slider itself, not to the local name, so it stays valid
    // after this function returns. The inner callback needs it too, as it runs when the move is
    // done.
    next.onClick().connectForever([&slider] {
        slider.MoveLeft(0.2f, [&slider] {
            // The remainder brings the counter back into the range of pages: a current of 4 with a
            // length of 3 gives page 1.
            log::info("Gallery banner moved to page " + std::to_string(slider.current % slider.length));
        });
    });
}

// The waiting triangle of the matching screen.
void waitingTriangle(Object& page) {
    Object& box = placed(page, "Waiting", {760, 360}, {220, 200});
    Image& back = ui::panel(box, "Back", ui::theme().panel, 16);
    RectTransform::of(back.object()).stretch();
    back.setRaycastTarget(false);
    auto& loop = box.addComponent<TriangularLoop>();
    // Makes an object of 1 by 1 that serves only as a position, measured from the middle of the
    // box.
    auto corner = [&](const char* name, Vec2 at) {
        Object& o = ui::child(box, name);
        RectTransform::of(o).place({0.5f, 0.5f}, at, {1, 1});
        return &o;
    };
    // The lower corners are at -38 in a box that reaches down to -100, which leaves space for the
    // status text.
    loop.PointA = corner("PointA", {0, 62});
    loop.PointB = corner("PointB", {58, -38});
    loop.PointC = corner("PointC", {-58, -38});
    // The second three points start exactly on the first three: AB on A, BC on B and CA on C.
    loop.PointAB = corner("PointAB", {0, 62});
    loop.PointBC = corner("PointBC", {58, -38});
    loop.PointCA = corner("PointCA", {-58, -38});
    auto line = [](Object* on) {
        auto& l = on->addComponent<UiLine>();
        l.setWidth(7);
        l.setColor(ui::theme().accent);
        return &l;
    };
    loop.LineA = line(loop.PointA);
    loop.LineB = line(loop.PointB);
    // The third line is carried by PointCA, while the first two are on the plain corners A and B.
    loop.LineCA = line(loop.PointCA);
    UiText& status = ui::text(box, "Status", "linking...", 20, TextAlign::LowerCenter, ui::theme().text);
    RectTransform::of(status.object()).stretch(0, 6, 0, 0);
}

// Run-time tweens on demand: a wipe over a card, and a panel that slides in (clicking again while it
// moves replaces the running slide with a new one from where it is).
void onDemand(Object& page) {
    label(page, "Screen wipe and run-time tweens", {40, 250}, {600, 30}, 20);
    Image& card = ui::image(page, "WipeCard", Resources::load(cardFacePath(13, 2)));
    RectTransform::of(card.object()).place({0, 0}, {0, 1}, {40, 214}, {120, 168});
    card.setRaycastTarget(false);
    // The cover is a child of the card and stretched over it, so it follows the card's place and
    // size.
    Image& wipe = ui::panel(card.object(), "Wipe", Color::rgba8(10, 14, 26), 0);
    RectTransform::of(wipe.object()).stretch();
    wipe.setType(ImageType::Filled);
    wipe.setFillMethod(FillMethod::Radial360);
    wipe.setFillOrigin(2);
    wipe.setRaycastTarget(false);
    // Starts with nothing filled, so the card is visible until the first click.
    wipe.setFillAmount(0);
    auto& menu = page.addComponent<MainMenuAnimate>();
    menu.ScreenWipeInImage = &wipe;
    Button& wipeButton = ui::button(page, "WipeButton", "Wipe");
    RectTransform::of(wipeButton.object()).place({0, 0}, {0, 1}, {180, 214}, {140, 50});
    wipeButton.onClick().connectForever([&menu, &wipe] {
        // Covers the card completely before each run, so a repeated click doesn't begin from the
        // fill the last run left.
        wipe.setFillAmount(1);
        menu.ScreenWipeIn();
    });

    Object& lane = placed(page, "SlideLane", {180, 150}, {560, 110});
    // Hides the plate while it waits outside the lane. At x -260 with a width of 240, its right
    // edge is 20 pixels left of the lane.
    lane.addComponent<RectMask>();
    Image& laneBack = ui::panel(lane, "Back", Color(1, 1, 1, 0.05f), 14);
    RectTransform::of(laneBack.object()).stretch();
    laneBack.setRaycastTarget(false);
    Image& plate = ui::panel(lane, "Plate", ui::theme().button, 14);
    RectTransform::of(plate.object()).place({0, 0.5f}, {0, 0.5f}, {-260, 0}, {240, 96});
    plate.setRaycastTarget(false);
    UiText& plateText = ui::text(plate.object(), "Text", "Match found!", 26);
    plateText.setBold(true);
    Button& slideButton = ui::button(page, "SlideButton", "Slide in", ui::theme().buttonAlt);
    RectTransform::of(slideButton.object()).place({0, 0}, {0, 1}, {340, 214}, {140, 50});
    slideButton.onClick().connectForever([&plate] {
        Object& o = plate.object();
        // The direction comes from where the plate is now, not from a stored flag. A click at x
        // 150 sends it out, even if it was still coming in, and a click at x 50 brings it in.
        bool shown = RectTransform::of(o).anchoredPosition().x > 100;
        UIAnimation::PositionX(o, shown ? Style::EaseIn : Style::EaseOut, shown ? -260.0f : 300.0f, 0.6f,
                               Space::Anchored);
        // Runs for the same 0.6 s as the slide, so colour and position finish together. Going out
        // restores the colour the plate was made with.
        UIAnimation::Colour(plate, Style::Linear, shown ? ui::theme().button : ui::theme().accent, 0.6f);
    });
}

} // namespace

// The builders share the page by fixed coordinates: tracks, tiles and run-time tweens from top to
// bottom on the left, banners and triangle from x 760 on the right. Moving one group means
// checking its neighbours.
void motionPage(Object& page) {
    easingTracks(page);
    propertyTiles(page);
    banners(page);
    waitingTriangle(page);
    onDemand(page);
}

} // namespace zb::art
