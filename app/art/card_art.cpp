/*
 * Paints card faces, the joker, the backs and the stacked pack in canvas pixels, each on a fresh
 * canvas that is handed over at the end. A face starts with the paper and the corner indices, and
 * its rank then selects the ace, pip or court centre. Both back pictures go through drawBackOn, so
 * the pack's top card matches a single back. Layers are painted from the bottom up, so the order
 * of the calls matters throughout.
 */
#include "app/art/card_art.h"

#include "app/art/canvas.h"
#include "app/art/palette.h"

#include <cmath>
#include <string>

namespace zb::art {

using namespace palette;

namespace {

constexpr float W = kCardWidth, H = kCardHeight;

// The half pixel inset leaves the outermost pixels partly covered, which softens the card's edge.
Rect cardRect() {
    return {0.5f, 0.5f, W - 1, H - 1};
}

// The top and bottom are canvas heights, because paint is evaluated in canvas space. Callers must
// pass the symbol's real position.
Paint suitPaint(SuitShape suit, float top, float bottom) {
    Color c = suitIsRed(suit) ? kRed : kInk;
    Color d = suitIsRed(suit) ? kRedDark : hex(0x0B0E15);
    return Paint::linear({0, top}, {0, bottom}, {{0, lighter(c, 0.12f)}, {1, d}});
}

// The symbol is turned about its own origin, then scaled, then moved. The gradient does not turn
// with it, so an upside-down suit is still lighter at the top.
void drawSuit(Canvas& cv, SuitShape suit, Vec2 center, float halfSize, bool upsideDown = false) {
    Affine t = Affine::translate(center.x, center.y) * Affine::scale(halfSize) *
               (upsideDown ? Affine::rotate(180) : Affine{});
    cv.fill(suitPath(suit), suitPaint(suit, center.y - halfSize, center.y + halfSize), 1, t);
}

// The paper: a soft vertical shade, a thin edge and a faint inner line that gives the card some thickness.
void paper(Canvas& cv) {
    Path card = Path().roundedRect(cardRect(), kCardCornerRadius);
    cv.fill(card, kCardEdge);
    // One pixel further in than the card outline, so the edge colour stays visible as a border.
    // The corner radius shrinks by the same pixel to keep that border even round the bends.
    Rect inner{1.5f, 1.5f, W - 3, H - 3};
    cv.fill(Path().roundedRect(inner, kCardCornerRadius - 1),
            Paint::linear({0, 0}, {0, H}, {{0, kCardPaper}, {1, kCardPaperShade}}));
}

void cornerIndex(Canvas& cv, int rank, SuitShape suit) {
    Color ink = suitIsRed(suit) ? kRed : kInk;
    const char* text = cardIndexText(rank);
    // A large index: the hands show cards small, and the rank must still read at a glance.
    TextStyle style{Typeface::Sans, true, rank == 10 ? 46.0f : 58.0f};
    // The two characters of the ten get a smaller font and a centre three pixels further in.
    float cx = rank == 10 ? 30 : 27, cy = 34;
    cv.text(text, style, {cx, cy}, ink);
    drawSuit(cv, suit, {cx, cy + 44}, 17);
    // W - cx and H - cy reflect the position through the card's centre, so the index reads the
    // same with the card turned round.
    cv.textRotated180(text, style, {W - cx, H - cy}, ink);
    drawSuit(cv, suit, {W - cx, H - cy - 44}, 17, true);
}

void pips(Canvas& cv, int rank, SuitShape suit) {
    // The classic pip grid inside the index margins: three columns, rows in sevenths of the height.
    float left = 64, mid = W / 2, right = W - 64;
    float top = 52, bottom = H - 52;
    // Maps a fraction to a height: 0 is the top pip row, 52 pixels down, and 1 is the bottom row,
    // 52 pixels up from the lower edge.
    auto row = [&](float f) { return top + (bottom - top) * f; };
    struct Pip {
        float x, f;
    };
    std::vector<Pip> layout;
    auto sides = [&](std::initializer_list<float> rows) {
        for (float f : rows) {
            layout.push_back({left, f});
            layout.push_back({right, f});
        }
    };
    switch (rank) {
    case 2:
        layout = {{mid, 0}, {mid, 1}};
        break;
    case 3:
        layout = {{mid, 0}, {mid, 0.5f}, {mid, 1}};
        break;
    case 4:
        sides({0, 1});
        break;
    case 5:
        sides({0, 1});
        layout.push_back({mid, 0.5f});
        break;
    case 6:
        sides({0, 0.5f, 1});
        break;
    case 7:
        sides({0, 0.5f, 1});
        // The single extra pip sits halfway between the first two side rows, so a seven is not
        // symmetrical from top to bottom.
        layout.push_back({mid, 0.25f});
        break;
    case 8:
        sides({0, 0.5f, 1});
        layout.push_back({mid, 0.25f});
        layout.push_back({mid, 0.75f});
        break;
    case 9:
        sides({0, 1.0f / 3, 2.0f / 3, 1});
        layout.push_back({mid, 0.5f});
        break;
    case 10:
        sides({0, 1.0f / 3, 2.0f / 3, 1});
        // The side rows are a third apart, so 1/6 and 5/6 fall midway between the outer pairs of
        // rows.
        layout.push_back({mid, 1.0f / 6});
        layout.push_back({mid, 5.0f / 6});
        break;
    // Any rank without a layout draws no pips at all.
    default:
        break;
    }
    // Nine and ten have four pips in each side column instead of three at most, so theirs are a
    // little smaller.
    float size = rank >= 9 ? 19 : 21;
    // Pips below the middle are turned upside down. The threshold lies just above 0.5 so that a
    // centre pip stays upright.
    for (const Pip& p : layout)
        drawSuit(cv, suit, {p.x, row(p.f)}, size, p.f > 0.51f);
}

void ace(Canvas& cv, SuitShape suit) {
    // A large pip on a faint halo, the way modern decks dress their aces.
    Vec2 c{W / 2, H / 2};
    // The halo fades to nothing exactly at its circle's radius, so no rim shows. The suit's half
    // size of 44 keeps it within the thin ring around it.
    Color tint = suitIsRed(suit) ? kRed : kInk;
    cv.fill(Path().circle(c, 62),
            Paint::radial(c, 62, {{0, tint.withAlpha(0.10f)}, {1, tint.withAlpha(0.0f)}}));
    cv.fill(Path().ring(c, 58, 56), tint.withAlpha(0.25f));
    drawSuit(cv, suit, c, 44);
}

void court(Canvas& cv, int rank, SuitShape suit) {
    bool red = suitIsRed(suit);
    // Black courts use navy instead of the ink of their corner indices, which gives the panel a
    // visible tint.
    Color main = red ? kRed : kNavy;
    Color deep = red ? kRedDark : kNavyDark;
    Rect frame{46, 44, W - 92, H - 88};
    // Framed panel: a soft wash of the suit colour with a gold rule.
    cv.fill(Path().roundedRect(frame, 10),
            Paint::linear({0, frame.y}, {0, frame.y + frame.height},
                          {{0, lighter(main, 0.86f)}, {1, lighter(main, 0.74f)}}));
    // Reversing the inner outline cuts it out of the outer one, leaving a rule three pixels wide
    // instead of a filled panel.
    cv.fill(Path()
                .roundedRect(frame, 10)
                .roundedRect({frame.x + 3, frame.y + 3, frame.width - 6, frame.height - 6}, 8)
                .reverseLast(),
            kGoldDark);
    Vec2 c = frame.center();
    // The figure's emblem: a crown for the king, a jewelled tiara for the queen, a plume for the jack.
    Affine emblem = Affine::translate(c.x, frame.y + 48) * Affine::scale(rank == 11 ? 26.0f : 34.0f, 30.0f);
    Paint gold =
        Paint::linear({0, frame.y + 20}, {0, frame.y + 80}, {{0, kGoldLight}, {0.5f, kGold}, {1, kGoldDark}});
    if (rank == 13)
        cv.fill(crownPath(5), gold, 1, emblem);
    else if (rank == 12)
        cv.fill(crownPath(3), gold, 1, emblem);
    else
        cv.fill(plumePath(),
                Paint::linear({0, frame.y + 18}, {0, frame.y + 80}, {{0, lighter(main, 0.2f)}, {1, deep}}), 1,
                emblem);
    // The big letter and the suit below it.
    TextStyle letter{Typeface::Serif, true, 86};
    cv.textWithShadow(cardIndexText(rank), letter, {c.x, c.y + 8},
                      Paint::linear({0, c.y - 30}, {0, c.y + 40}, {{0, main}, {1, deep}}),
                      Color(0, 0, 0, 0.18f), {1.5f, 2.5f}, 2.5f);
    drawSuit(cv, suit, {c.x, frame.y + frame.height - 40}, 20);
}

} // namespace

// Never returns null: a rank outside 1 to 13 gives "?". The strings are literals, so the pointer
// stays valid and must not be freed.
const char* cardIndexText(int rank) {
    static const char* texts[] = {"?", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return (rank >= 1 && rank <= 13) ? texts[rank] : texts[0];
}

// The rank is not checked. Zero or less gives "?" corners and an empty middle, while 14 or more
// falls into the court branch and gets a plume with a "?" letter.
Pixmap drawCardFace(int rank, SuitShape suit) {
    Canvas cv(kCardWidth, kCardHeight);
    paper(cv);
    cornerIndex(cv, rank, suit);
    if (rank == 1)
        ace(cv, suit);
    else if (rank >= 11)
        court(cv, rank, suit);
    else
        pips(cv, rank, suit);
    return cv.take();
}

Pixmap drawJokerFace() {
    Canvas cv(kCardWidth, kCardHeight);
    paper(cv);
    // "JOKER" stacked in the corners.
    const char* letters = "JOKER";
    for (int i = 0; i < 5; ++i) {
        std::string ch(1, letters[i]);
        TextStyle s{Typeface::Serif, true, 22};
        cv.text(ch, s, {20, 24.0f + 22.0f * float(i)}, kRed);
        // The second column climbs from the bottom right, so it reads downwards once the card is
        // turned round.
        cv.textRotated180(ch, s, {W - 20, H - 24.0f - 22.0f * float(i)}, kInk);
    }
    Vec2 c{W / 2, H / 2 + 6};
    cv.fill(Path().circle(c, 70),
            Paint::radial(c, 70, {{0, kGold.withAlpha(0.28f)}, {1, kGold.withAlpha(0.0f)}}));
    Affine hat = Affine::translate(c.x, c.y - 4) * Affine::scale(66);
    Color lobes[3] = {kRed, hex(0x5B2BA8), kRed};
    for (int i = 0; i < 3; ++i) {
        Color l = lobes[i];
        cv.fill(jesterHatPath(i),
                Paint::linear({0, c.y - 60}, {0, c.y + 30}, {{0, lighter(l, 0.15f)}, {1, darker(l, 0.3f)}}),
                1, hat);
    }
    cv.fill(jesterBandPath(), Paint::linear({0, c.y + 10}, {0, c.y + 40}, {{0, kGoldLight}, {1, kGoldDark}}),
            1, hat);
    // Bell positions are in the hat's own units and pass through the same transform, so they
    // follow the hat if it is moved or resized. The first lands 62.7 pixels left of c and 33.7
    // above it.
    Vec2 bells[3] = {{-0.95f, -0.45f}, {0, -0.95f}, {0.95f, -0.45f}};
    for (Vec2 b : bells) {
        Vec2 p = hat.apply(b);
        cv.fill(Path().circle(p, 9),
                Paint::radial({p.x - 3, p.y - 3}, 12, {{0, kGoldLight}, {1, kGoldDark}}));
    }
    // Diamonds on the band.
    for (int i = -2; i <= 2; ++i) {
        // The outer diamonds rise slightly: i = 2 gives a height of 0.42 against 0.46 in the
        // middle, about 2.6 pixels at this scale.
        Vec2 p = hat.apply({0.3f * float(i), 0.46f - std::abs(float(i)) * 0.02f});
        cv.fill(suitPath(SuitShape::Diamonds), kRedDark, 1, Affine::translate(p.x, p.y) * Affine::scale(5));
    }
    cv.text("JOKER", {Typeface::Serif, true, 28}, {c.x, c.y + 78},
            Paint::linear({0, c.y + 66}, {0, c.y + 92}, {{0, kRed}, {1, kRedDark}}));
    return cv.take();
}

namespace {

struct BackStyle {
    // main and deep are the ends of the background gradient, line colours the pattern, and accent
    // is used for the frame and the medallion's rim.
    Color main, deep, line, accent;
};

// Only odd or even matters, so design 2 repeats design 0.
BackStyle backStyle(int design) {
    if (design % 2 == 1)
        return {kWine, kWineDark, hex(0xD9505E), kGold};
    return {kNavy, kNavyDark, hex(0x4C7BD6), kGold};
}

void backPattern(Canvas& cv, Rect r, int design, const BackStyle& st) {
    cv.fill(Path().roundedRect(r, 9),
            Paint::radial(r.center(), Vec2{r.width * 0.75f, r.height * 0.75f}, {{0, st.main}, {1, st.deep}}));
    // The patterns below run well past the rectangle and depend on this clip to trim them.
    cv.pushClip(Path().roundedRect(r, 9));
    if (design % 2 == 0) {
        // A lattice of thin diagonals with small diamonds where they cross.
        Path lines;
        float step = 18;
        // Starts at -H because a diagonal that begins left of the card still crosses it lower
        // down. All the bars share one path, so the translucent colour is not laid on twice where
        // they cross.
        for (float k = -H; k < W + H; k += step) {
            lines.bar({k, 0}, {k + H, H}, 1.4f);
            lines.bar({k, H}, {k + H, 0}, 1.4f);
        }
        cv.fill(lines, st.line.withAlpha(0.55f));
        for (float y = r.y - step; y < r.y + r.height + step; y += step)
            for (float x = r.x - step; x < r.x + r.width + step; x += step) {
                // Shifts every other row by half a step. With r.y = 10, the rows at 10, 28 and 46
                // move by 5, 14 and 5 pixels.
                Vec2 p{x + std::fmod(y, 2 * step) / 2, y};
                cv.fill(suitPath(SuitShape::Diamonds), st.line.withAlpha(0.5f), 1,
                        Affine::translate(p.x, p.y) * Affine::scale(2.6f));
            }
    } else {
        // Concentric rings and rays around the centre, like a pressed medallion.
        Vec2 c = r.center();
        Path rings;
        for (float rad = 10; rad < 220; rad += 11)
            rings.ring(c, rad + 1.1f, rad - 1.1f);
        cv.fill(rings, st.line.withAlpha(0.35f));
        Path rays;
        for (int i = 0; i < 48; ++i) {
            // 48 rays at 7.5 degrees make exactly one full turn.
            float a = float(i) * 7.5f * kDegToRad;
            rays.bar(c, {c.x + 240 * std::cos(a), c.y + 240 * std::sin(a)}, 1.2f);
        }
        cv.fill(rays, st.line.withAlpha(0.3f));
    }
    // A soft vignette keeps the centre bright.
    cv.fill(Path().rect(r), Paint::radial(r.center(), Vec2{r.width * 0.8f, r.height * 0.8f},
                                          {{0.4f, Color(0, 0, 0, 0)}, {1, Color(0, 0, 0, 0.35f)}}));
    // Popped here so that the caller's frame is not cut by the pattern's clip.
    cv.popClip();
    // The gold medallion: a cue ball with a star for the blue back, a spade for the red one.
    Vec2 c = r.center();
    // The shadow goes first, so the medallion hides all but the part that spreads out below and
    // around it.
    cv.shadow(Path().circle(c, 30), Color(0, 0, 0, 0.45f), {0, 3}, 5);
    cv.fill(Path().circle(c, 30), Paint::linear({0, c.y - 30}, {0, c.y + 30},
                                                {{0, kGoldLight}, {0.55f, st.accent}, {1, kGoldDark}}));
    // Six pixels smaller in radius than the gold disc, which leaves that much gold as a rim.
    cv.fill(Path().circle(c, 24),
            Paint::radial({c.x - 8, c.y - 8}, 34, {{0, lighter(st.main, 0.25f)}, {1, st.deep}}));
    if (design % 2 == 0)
        cv.fill(Path().star(c, 5, 15, 6.5f),
                Paint::linear({0, c.y - 15}, {0, c.y + 15}, {{0, kGoldLight}, {1, kGold}}));
    else
        cv.fill(suitPath(SuitShape::Spades),
                Paint::linear({0, c.y - 14}, {0, c.y + 14}, {{0, kGoldLight}, {1, kGold}}), 1,
                Affine::translate(c.x, c.y) * Affine::scale(14));
}

void drawBackOn(Canvas& cv, int design, Vec2 offset) {
    BackStyle st = backStyle(design);
    Rect outer{offset.x + 0.5f, offset.y + 0.5f, W - 1, H - 1};
    cv.fill(Path().roundedRect(outer, kCardCornerRadius), kCardEdge);
    cv.fill(Path().roundedRect({outer.x + 1, outer.y + 1, outer.width - 2, outer.height - 2},
                               kCardCornerRadius - 1),
            kCardPaper);
    // The pattern starts 10 pixels in and the paper at 1.5, so an 8.5 pixel light border remains
    // between them.
    Rect inner{offset.x + 10, offset.y + 10, W - 20, H - 20};
    backPattern(cv, inner, design, st);
    // Painted after the pattern so that the two pixel frame covers its outer edge.
    cv.fill(Path()
                .roundedRect(inner, 9)
                .roundedRect({inner.x + 2, inner.y + 2, inner.width - 4, inner.height - 4}, 7)
                .reverseLast(),
            st.accent.withAlpha(0.9f));
}

} // namespace

Pixmap drawCardBack(int design) {
    Canvas cv(kCardWidth, kCardHeight);
    drawBackOn(cv, design, {0, 0});
    return cv.take();
}

Pixmap drawMiddlePack(int design) {
    // A few card edges stacked below and right of the top card, then the back itself.
    Canvas cv(kPackWidth, kPackHeight);
    const int layers = 6;
    cv.shadow(Path().roundedRect({4, 8, W + 8, H + 8}, kCardCornerRadius), Color(0, 0, 0, 0.35f), {2, 3}, 5);
    // Counts down so that the deepest card is painted first and each nearer one overlaps it. Layer
    // 6 is shifted by 13.2 and 16.8 pixels, and the pack canvas needs that much room beyond the
    // card.
    for (int i = layers; i >= 1; --i) {
        Vec2 o{float(i) * 2.2f, float(i) * 2.8f};
        cv.fill(Path().roundedRect({o.x + 0.5f, o.y + 0.5f, W - 1, H - 1}, kCardCornerRadius), kCardEdge);
        // Leaves half a pixel of edge colour on the right and a full one along the bottom, the two
        // sides that stay visible. The alternating paper shades help to tell neighbouring cards
        // apart.
        cv.fill(Path().roundedRect({o.x + 1, o.y + 1, W - 2, H - 2.5f}, kCardCornerRadius - 1),
                i % 2 ? kCardPaperShade : kCardPaper);
    }
    drawBackOn(cv, design, {0, 0});
    return cv.take();
}

} // namespace zb::art
