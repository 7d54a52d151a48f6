/*
 * Paints the small interface pictures with code alone. Each public function makes its own canvas,
 * lays shapes on it from back to front and hands the result over with take(), so the order of the
 * calls is the stacking order. The helpers paint on a canvas passed by reference and leave the
 * clip as they found it. Coordinates are pixels with y growing downwards, and most gradients keep
 * both ends at x 0 so that they change only with height.
 */
#include "app/art/icon_art.h"

#include "app/art/canvas.h"
#include "app/art/palette.h"
#include "app/art/symbols.h"

#include <cmath>
#include <string>

namespace zb::art {

using namespace palette;

namespace {

// All measures are fractions of r, so the coin keeps its proportions at any size.
void coinAt(Canvas& cv, Vec2 c, float r) {
    cv.shadow(Path().circle(c, r), Color(0, 0, 0, 0.35f), {0, r * 0.06f}, r * 0.08f);
    cv.fill(Path().circle(c, r),
            Paint::linear({0, c.y - r}, {0, c.y + r}, {{0, kGoldLight}, {0.5f, kGold}, {1, kGoldDark}}));
    cv.fill(Path().ring(c, r * 0.84f, r * 0.76f), darker(kGoldDark, 0.1f).withAlpha(0.7f));
    // The gradient spans the whole coin, not this smaller disc, so the disc shows only its middle
    // part, from 0.12 to 0.88.
    cv.fill(Path().circle(c, r * 0.76f),
            Paint::linear({0, c.y - r}, {0, c.y + r}, {{0, kGold}, {1, hex(0xE09A10)}}));
    // A raised star with a lit upper edge.
    cv.fill(Path().star({c.x, c.y + r * 0.04f}, 5, r * 0.48f, r * 0.21f),
            darker(kGoldDark, 0.15f).withAlpha(0.8f));
    // The dark star beneath sits 0.04 r lower, about 2.2 pixels on a coin of radius 56, and shows
    // as a thin lower edge.
    cv.fill(Path().star(c, 5, r * 0.48f, r * 0.21f),
            Paint::linear({0, c.y - r * 0.5f}, {0, c.y + r * 0.5f}, {{0, kGoldLight}, {1, kGold}}));
    // A glint.
    cv.pushClip(Path().circle(c, r));
    cv.fill(Path().ellipse({c.x - r * 0.35f, c.y - r * 0.5f}, {r * 0.42f, r * 0.2f}), Color(1, 1, 1, 0.35f));
    cv.popClip();
}

void redCard(Canvas& cv) {
    // Leaves 14 pixels below the card but 10 above, since the shadow falls downwards.
    Rect r{14, 10, float(kFoulWidth) - 28, float(kFoulHeight) - 24};
    cv.shadow(Path().roundedRect(r, 18), Color(0, 0, 0, 0.45f), {0, 6}, 7);
    cv.fill(Path().roundedRect(r, 18),
            Paint::linear({0, r.y}, {0, r.y + r.height}, {{0, hex(0xF04A48)}, {1, hex(0xB3121C)}}));
    // The inner outline runs backwards, so it cuts a hole and leaves a border 6 pixels wide.
    Path edge = Path()
                    .roundedRect(r, 18)
                    .roundedRect({r.x + 6, r.y + 6, r.width - 12, r.height - 12}, 13)
                    .reverseLast();
    cv.fill(edge, Color(1, 1, 1, 0.18f));
    // A sheen across the top third.
    cv.pushClip(Path().roundedRect(r, 18));
    Path sheen;
    sheen.moveTo({r.x, r.y});
    sheen.lineTo({r.x + r.width, r.y});
    sheen.lineTo({r.x + r.width, r.y + r.height * 0.22f});
    // The lower edge of the sheen is a curve from 22% of the height on the right to 42% on the
    // left.
    sheen.cubicTo({r.x + r.width * 0.6f, r.y + r.height * 0.36f},
                  {r.x + r.width * 0.3f, r.y + r.height * 0.28f}, {r.x, r.y + r.height * 0.42f});
    sheen.close();
    cv.fill(sheen, Color(1, 1, 1, 0.1f));
    // Ends the clip so that the caller's picture and caption are not confined by the helper.
    cv.popClip();
}

// The light spot lies 0.35 r up and left of the centre. The far edge of the ball is then about
// 1.495 r away, so the radius of 1.5 r brings the darkest tone just to the lower right rim.
void whiteBall(Canvas& cv, Vec2 c, float r) {
    cv.fill(Path().circle(c, r), Paint::radial({c.x - r * 0.35f, c.y - r * 0.35f}, r * 1.5f,
                                               {{0, Color::white()}, {1, hex(0xC9C4B8)}}));
}

} // namespace

Pixmap drawCoinIcon() {
    Canvas cv(kIconSize, kIconSize);
    // Radius 56 leaves 8 pixels around the coin. The shadow's shift of 3.4 and blur of 4.5 just
    // fit in them.
    coinAt(cv, {64, 64}, 56);
    return cv.take();
}

Pixmap drawCashIcon() {
    // A small stack of green notes with a banded top note.
    Canvas cv(kIconSize, kIconSize);
    // Counts down so that note 0 is painted last, on top: the tops are at 58, 46 and 34, with
    // turns of 0, -4 and -8.
    for (int i = 2; i >= 0; --i) {
        Rect note{12, 34.0f + float(i) * 12, 104, 58};
        // Read from right to left: the note's centre moves to the origin, turns there and moves
        // back, so each note turns about its own middle.
        Affine tilt = Affine::translate(64, note.y + 29) * Affine::rotate(-8.0f + float(i) * 4) *
                      Affine::translate(-64, -(note.y + 29));
        cv.shadow(Path().roundedRect(note, 6), Color(0, 0, 0, 0.3f), {0, 2}, 2, tilt);
        cv.fill(Path().roundedRect(note, 6),
                Paint::linear({0, note.y}, {0, note.y + note.height},
                              {{0, lighter(kCash, 0.15f)}, {1, kCashDark}}),
                1, tilt);
        if (i == 0) {
            Path frame = Path().roundedRect({note.x + 6, note.y + 6, note.width - 12, note.height - 12}, 4);
            frame.roundedRect({note.x + 8, note.y + 8, note.width - 16, note.height - 16}, 3).reverseLast();
            cv.fill(frame, Color(1, 1, 1, 0.45f), 1, tilt);
            cv.fill(Path().circle({64, note.y + 29}, 17), lighter(kCash, 0.35f), 1, tilt);
            cv.fill(Path().ring({64, note.y + 29}, 17, 15), Color(1, 1, 1, 0.6f), 1, tilt);
            // The text takes no tilt and stays upright, but it is still centred because the turn
            // leaves the note's middle in place.
            cv.text("$", {Typeface::Sans, true, 30}, {64, note.y + 29}, kCashDark);
        }
    }
    return cv.take();
}

Pixmap drawFoulPicture(int index) {
    Canvas cv(kFoulWidth, kFoulHeight);
    redCard(cv);
    // The centre is 8 pixels above the card's middle to leave room for the caption.
    Vec2 c{kFoulWidth / 2.0f, kFoulHeight / 2.0f - 8};
    Color white = Color(1, 1, 1, 0.96f);
    switch (index) {
    case 0: { // no contact: a cue ball and a dashed path that ends in empty space, crossed out
        whiteBall(cv, {c.x - 36, c.y + 34}, 22);
        // Each dash covers 7 of the 14 pixels to the next one, so gaps and dashes match. The last
        // starts at (46, -34) from the centre and ends inside the ring.
        for (int k = 0; k < 5; ++k) {
            Vec2 a{c.x - 10 + float(k) * 14, c.y + 22 - float(k) * 14};
            cv.fill(Path().capsule(a, a + Vec2{7, -7}, 6), white);
        }
        cv.fill(Path().ring({c.x + 50, c.y - 46}, 22, 16), Color(1, 1, 1, 0.5f));
        cv.fill(crossPath(0.3f), white, 1, Affine::translate(c.x + 50, c.y - 46) * Affine::scale(14));
        break;
    }
    case 1: { // joker fail: the jester hat crossed out
        // The scale acts first, about the symbol's own origin, and only then is the symbol moved
        // to the centre.
        Affine hat = Affine::translate(c.x, c.y) * Affine::scale(58);
        for (int i = 0; i < 3; ++i)
            cv.fill(jesterHatPath(i), white, 1, hat);
        cv.fill(jesterBandPath(), Color(1, 1, 1, 0.75f), 1, hat);
        cv.fill(crossPath(0.22f), hex(0x3A0A10, 0.85f), 1, Affine::translate(c.x, c.y) * Affine::scale(52));
        break;
    }
    case 2: { // cue drop: the cue ball falling into a pocket
        // The dark red oval is larger and 2 pixels lower than the black one, so the rim shows 3
        // pixels at the back and 7 at the front.
        cv.fill(Path().ellipse({c.x, c.y + 52}, {54, 20}), hex(0x2A0408, 0.9f));
        cv.fill(Path().ellipse({c.x, c.y + 50}, {46, 15}), hex(0x000000));
        whiteBall(cv, {c.x, c.y - 10}, 26);
        cv.fill(arrowDownPath(), white, 1, Affine::translate(c.x + 56, c.y - 4) * Affine::scale(22));
        cv.fill(arrowDownPath(), white, 1, Affine::translate(c.x - 56, c.y - 4) * Affine::scale(22));
        break;
    }
    // Also draws any index that has no case of its own.
    default: { // wrong number: a numbered ball with a question mark
        cv.fill(Path().circle({c.x, c.y}, 52), white);
        cv.fill(Path().circle({c.x, c.y}, 30), hex(0xC8202B));
        cv.fill(questionMarkPath(), white, 1, Affine::translate(c.x, c.y) * Affine::scale(22));
        break;
    }
    }
    // The rule broken, in small capitals at the foot of the card.
    static const char* captions[] = {"NO CONTACT", "JOKER", "CUE DROP", "WRONG BALL"};
    // The clamp keeps the lookup inside the four captions.
    cv.text(captions[std::clamp(index, 0, 3)], {Typeface::Sans, true, 20}, {c.x, float(kFoulHeight) - 44},
            white);
    return cv.take();
}

// Any place other than 1 or 2 gets the bronze colours, while the number is printed as given.
Pixmap drawBadge(int place) {
    Canvas cv(kBadgeSize, kBadgeSize);
    Color light = place == 1 ? kGoldLight : place == 2 ? hex(0xF1F4F8) : hex(0xF0B27A);
    Color main = place == 1 ? kGold : place == 2 ? kSilver : kBronze;
    Color deep = place == 1 ? kGoldDark : place == 2 ? kSilverDark : kBronzeDark;
    Color ribbon = place == 1 ? hex(0xD22B32) : place == 2 ? hex(0x1F5FD1) : hex(0x17985A);
    Vec2 c{64, 56};
    // Ribbon tails behind the medal.
    for (int side = -1; side <= 1; side += 2) {
        // The tails are centred on x 46 and 82 and lean 4 pixels outwards. They start at y 70,
        // well above the medal's lower edge, so the medal painted later hides their tops.
        float x = 64 + float(side) * 18;
        Path tail;
        tail.polygon({{x - 12, 70},
                      {x + 12, 70},
                      {x + 12 + float(side) * 4, 124},
                      {x + float(side) * 4, 112},
                      {x - 12 + float(side) * 4, 124}});
        cv.fill(tail, Paint::linear({0, 70}, {0, 124}, {{0, ribbon}, {1, darker(ribbon, 0.35f)}}));
    }
    cv.shadow(Path().circle(c, 46), Color(0, 0, 0, 0.35f), {0, 3}, 4);
    // A scalloped rim, the medal face, and the place number.
    Path rim;
    std::vector<Vec2> pts;
    for (int k = 0; k < 48; ++k) {
        // The 48 points lie 7.5 degrees apart and alternate between two radii, which gives 24
        // teeth.
        float a = float(k) / 48 * 360 * kDegToRad;
        float r = (k % 2 == 0) ? 48.0f : 44.5f;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    rim.polygon(pts);
    cv.fill(rim, Paint::linear({0, c.y - 48}, {0, c.y + 48}, {{0, light}, {0.5f, main}, {1, deep}}));
    // This gradient runs from dark to light, against the rim and the face. The 3 pixels left
    // visible around the face therefore look like a sunken groove.
    cv.fill(Path().circle(c, 38), Paint::linear({0, c.y - 38}, {0, c.y + 38}, {{0, deep}, {1, light}}));
    cv.fill(Path().circle(c, 35),
            Paint::linear({0, c.y - 35}, {0, c.y + 35}, {{0, light}, {0.6f, main}, {1, deep}}));
    cv.fill(Path().star({c.x, c.y - 20}, 5, 9, 4), Color(1, 1, 1, 0.75f));
    // A pale shadow just below the dark number makes it look engraved.
    cv.textWithShadow(std::to_string(place), {Typeface::Serif, true, 44}, {c.x, c.y + 6}, deep,
                      Color(1, 1, 1, 0.6f), {0, 1.5f}, 0.8f);
    // The highlight reaches 38 pixels to the left of the centre, past the face's radius of 35, so
    // it is cut at the face.
    cv.pushClip(Path().circle(c, 35));
    cv.fill(Path().ellipse({c.x - 12, c.y - 22}, {26, 10}), Color(1, 1, 1, 0.22f));
    cv.popClip();
    return cv.take();
}

} // namespace zb::art
