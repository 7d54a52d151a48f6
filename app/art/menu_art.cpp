#include "app/art/menu_art.h"

#include "app/art/canvas.h"
#include "app/art/palette.h"
#include "app/art/symbols.h"

#include <cmath>

namespace zb::art {
namespace {

Pixmap backdrop() {
    const float w = kBackdropWidth, h = kBackdropHeight;
    Canvas cv(kBackdropWidth, kBackdropHeight);
    // A deep room lit from above: felt green in the middle fading to midnight blue at the edges.
    cv.fill(Path().rect({0, 0, w, h}),
            Paint::radial({w * 0.5f, h * 0.42f}, Vec2{w * 0.72f, h * 0.9f},
                          {{0, hex(0x1d6b4a)}, {0.45f, hex(0x12432f)}, {1, hex(0x0a1424)}}));
    // Faint suit symbols in a diagonal lattice, like a printed wallpaper.
    const SuitShape suits[] = {SuitShape::Spades, SuitShape::Hearts, SuitShape::Clubs, SuitShape::Diamonds};
    int k = 0;
    for (float y = -20; y < h + 40; y += 60) {
        float shift = (int(y / 60) % 2) * 40.0f;
        for (float x = -20 + shift; x < w + 40; x += 80, ++k) {
            Affine t = Affine::translate(x, y) * Affine::scale(11);
            cv.fill(suitPath(suits[k % 4]), Color(1, 1, 1, 0.035f), 1, t);
        }
    }
    // A soft light cone on the table below the header and a vignette around the edges.
    cv.fill(Path().rect({0, 0, w, h}),
            Paint::radial({w * 0.5f, h * 0.05f}, Vec2{w * 0.55f, h * 0.7f},
                          {{0, Color(1, 0.96f, 0.8f, 0.16f)}, {1, Color(1, 1, 1, 0)}}));
    cv.fill(Path().rect({0, 0, w, h}),
            Paint::radial({w * 0.5f, h * 0.5f}, Vec2{w * 0.78f, h * 0.82f},
                          {{0.6f, Color(0, 0, 0, 0)}, {1, Color(0, 0, 0, 0.55f)}}));
    return cv.take();
}

void ball(Canvas& cv, Vec2 c, float r, Color color, bool stripeWhite = false) {
    cv.shadow(Path().circle(c, r), Color(0, 0, 0, 0.45f), {r * 0.12f, r * 0.18f}, r * 0.25f);
    cv.fill(Path().circle(c, r),
            Paint::radial({c.x - r * 0.35f, c.y - r * 0.4f}, r * 1.6f,
                          {{0, lighter(color, 0.45f)}, {0.5f, color}, {1, darker(color, 0.45f)}}));
    if (stripeWhite)
        cv.fill(Path().circle(c, r * 0.45f), Color(1, 1, 1, 0.95f));
    cv.fill(Path().ellipse({c.x - r * 0.35f, c.y - r * 0.45f}, {r * 0.28f, r * 0.18f}),
            Color(1, 1, 1, 0.55f));
}

Pixmap logo() {
    Canvas cv(640, 200);
    const TextStyle title{Typeface::Sans, true, 118};
    const Paint gold =
        Paint::linear({0, 40}, {0, 160}, {{0, hex(0xffe9a3)}, {0.5f, hex(0xf2b824)}, {1, hex(0xb9770e)}});
    // "ZEMBR" and an eight-ball for its "O": the ball is a capital's height (with the small overshoot
    // round letters have), sits on the same line and follows at the letters' own spacing, in a gold rim
    // as thick as a stroke so the word reads whole.
    const Mask letters = textMask("ZEMBR", title);
    const float capHeight = float(letters.height()), lettersWidth = float(letters.width());
    const float o = capHeight * 1.08f, gap = capHeight * 0.05f, stem = capHeight * 0.16f;
    const float left = (640 - (lettersWidth + gap + o)) / 2, mid = 100;
    cv.textWithShadow("ZEMBR", title, {left + lettersWidth / 2, mid}, gold, Color(0, 0, 0, 0.7f), {0, 5}, 8);
    const Vec2 c{left + lettersWidth + gap + o / 2, mid};
    const float r = o / 2;
    cv.shadow(Path().circle(c, r), Color(0, 0, 0, 0.7f), {0, 5}, 8);
    cv.fill(Path().circle(c, r), gold);
    ball(cv, c, r - stem * 0.55f, hex(0x15161c), true);
    cv.text("8", TextStyle{Typeface::Sans, true, r * 0.8f}, {c.x, c.y + 1}, hex(0x15161c));
    const TextStyle sub{Typeface::Sans, true, 26};
    cv.text("CARD  POOL", sub, {320, 182}, Color(1, 1, 1, 0.85f));
    return cv.take();
}

Pixmap solo() {
    Canvas cv(256, 256);
    // A clock face behind a cue ball: the solo table plays against the clock.
    cv.shadow(Path().circle({128, 120}, 92), Color(0, 0, 0, 0.4f), {0, 6}, 10);
    cv.fill(Path().circle({128, 120}, 92),
            Paint::linear({0, 28}, {0, 212}, {{0, hex(0xfdf6e3)}, {1, hex(0xd9cfb2)}}));
    cv.fill(Path().ring({128, 120}, 92, 82), hex(0xf2b824));
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * 3.14159265f / 6;
        Vec2 p{128 + std::sin(a) * 70, 120 - std::cos(a) * 70};
        cv.fill(Path().circle(p, i % 3 == 0 ? 6.0f : 3.5f), hex(0x3a3f4a));
    }
    cv.fill(Path().bar({128, 120}, {128, 62}, 8), hex(0x3a3f4a));
    cv.fill(Path().bar({128, 120}, {170, 120}, 6), hex(0xc0392b));
    ball(cv, {170, 188}, 46, hex(0xf4f1e8));
    return cv.take();
}

Pixmap duel() {
    Canvas cv(256, 256);
    // Two cues crossed over a pair of balls: one player against another.
    auto cue = [&](Vec2 a, Vec2 b) {
        cv.shadow(Path().capsule(a, b, 14), Color(0, 0, 0, 0.45f), {3, 5}, 5);
        cv.fill(Path().capsule(a, b, 14),
                Paint::linear(
                    a, b,
                    {{0, hex(0x2b1a10)}, {0.55f, hex(0x8a5a2b)}, {0.9f, hex(0xe8d3a8)}, {1, hex(0xf5f5f5)}}));
    };
    cue({36, 226}, {214, 30});
    cue({220, 226}, {42, 30});
    ball(cv, {92, 190}, 34, hex(0xc0392b));
    ball(cv, {166, 190}, 34, hex(0x1f5fbf));
    return cv.take();
}

} // namespace

Pixmap drawMenuPicture(std::string_view name) {
    if (name == "backdrop")
        return backdrop();
    if (name == "logo")
        return logo();
    if (name == "solo")
        return solo();
    if (name == "duel")
        return duel();
    return {};
}

} // namespace zb::art
