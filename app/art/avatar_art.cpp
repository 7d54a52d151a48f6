/*
 * Draws a portrait from nothing but its index. lookFor turns the index into colours, a hair style
 * and extras by remainders, so the same index always gives the same face. drawAvatar then paints
 * from back to front on one canvas: backdrop, hair behind the head, body, head, hair on top, cap,
 * face and glasses. Later shapes cover earlier ones, so the order of the fills is part of the
 * picture.
 */
#include "app/art/avatar_art.h"

#include "app/art/canvas.h"
#include "app/art/palette.h"

#include <cmath>

namespace zb::art {

namespace {

// Long and Bob also get a shape behind the head, and Bald adds no hair on top; lookFor further
// ties beards and earrings to certain styles.
enum class Hair { Short, Long, Bun, Spiky, Bald, Curly, Bob };

// Mind the two similar names: hair is the colour and hair_ is the style.
struct Look {
    Color backdrop, skin, hair, shirt;
    Hair hair_;
    bool glasses, beard, cap, earrings, freckles;
};

// Needs i >= 0, because a negative remainder would index before the arrays; drawAvatar checks this
// first. Index 4 gives backdrop 4, skin 13 % 5 = 3, hair colour 22 % 7 = 1, shirt 12 % 8 = 4 and
// style 16 % 7 = 2, Spiky, with a cap. Changing a table's length or a factor changes existing
// faces.
Look lookFor(int i) {
    static const Color backdrops[] = {hex(0x4FA3E8), hex(0xF2A541), hex(0x8D6CE0), hex(0x39B98A),
                                      hex(0xE86B6B), hex(0x2E4A7D), hex(0xE8C547)};
    static const Color skins[] = {hex(0xF7D7BE), hex(0xEDBB94), hex(0xD39A6A), hex(0xA86E45), hex(0x7A4A2A)};
    static const Color hairs[] = {hex(0x2A1D17), hex(0x6B3E22), hex(0xC98A3C), hex(0xE9D08C),
                                  hex(0x9C2F22), hex(0x3A3F4A), hex(0xDADADA)};
    static const Color shirts[] = {hex(0x1F5FD1), hex(0xE0322D), hex(0x17985A), hex(0x262A33),
                                   hex(0xF27A1A), hex(0x6A35B8), hex(0xF5F5F5), hex(0x128C8A)};
    static const Hair styles[] = {Hair::Short, Hair::Long, Hair::Spiky, Hair::Bun,
                                  Hair::Curly, Hair::Bob,  Hair::Bald};
    Look l;
    l.backdrop = backdrops[i % 7];
    l.skin = skins[(i * 3 + 1) % 5];
    l.hair = hairs[(i * 5 + 2) % 7];
    l.shirt = shirts[(i * 3) % 8];
    // i / 7 shifts the style after each run of seven. Indexes 0 and 7 share backdrop and hair
    // colour, but the first is Short and the second Long; without the shift they would share the
    // style too.
    l.hair_ = styles[(i * 4 + i / 7) % 7];
    l.glasses = i % 4 == 1;
    // Needs hair_ to be set already, as do the earrings.
    l.beard = (l.hair_ == Hair::Short || l.hair_ == Hair::Bald || l.hair_ == Hair::Spiky) && i % 3 == 0;
    l.cap = i % 6 == 4;
    l.earrings = (l.hair_ == Hair::Long || l.hair_ == Hair::Bun || l.hair_ == Hair::Bob) && i % 2 == 0;
    l.freckles = i % 5 == 2;
    return l;
}

} // namespace

Pixmap drawAvatar(int index) {
    // An index outside the set gives an empty pixmap.
    if (index < 0 || index >= kAvatarCount)
        return {};
    const float S = kAvatarSize;
    Look l = lookFor(index);
    Canvas cv(kAvatarSize, kAvatarSize);
    // Backdrop with soft rays.
    cv.fill(Path().rect({0, 0, S, S}),
            Paint::radial({S / 2, S * 0.4f}, S * 0.75f,
                          {{0, lighter(l.backdrop, 0.25f)}, {1, darker(l.backdrop, 0.2f)}}));
    Path rays;
    for (int k = 0; k < 12; ++k) {
        // Twelve rays start 30 degrees apart and are 12 wide, so ray 1 covers 30 to 42 degrees and
        // an 18 degree gap follows. Their length of 200 is in pixels and does not follow
        // kAvatarSize.
        float a0 = float(k) * 30 * kDegToRad, a1 = a0 + 12 * kDegToRad;
        Vec2 c{S / 2, S * 0.45f};
        rays.polygon({c,
                      {c.x + 200 * std::cos(a0), c.y + 200 * std::sin(a0)},
                      {c.x + 200 * std::cos(a1), c.y + 200 * std::sin(a1)}});
    }
    cv.fill(rays, Color(1, 1, 1, 0.07f));

    Vec2 head{S / 2, S * 0.47f};
    // The unit for the face: most offsets below are multiples of hr from head, so the features
    // move and scale together. A few small sizes, such as the earrings and freckles, are plain
    // pixels.
    float hr = S * 0.22f;
    Color skinShade = darker(l.skin, 0.12f);
    // Long hair falls behind the shoulders.
    if (l.hair_ == Hair::Long)
        cv.fill(Path().roundedRect({head.x - hr * 1.2f, head.y - hr * 0.6f, hr * 2.4f, hr * 2.5f}, hr * 0.9f),
                darker(l.hair, 0.1f));
    if (l.hair_ == Hair::Bob)
        cv.fill(
            Path().roundedRect({head.x - hr * 1.18f, head.y - hr * 0.9f, hr * 2.36f, hr * 1.95f}, hr * 0.8f),
            darker(l.hair, 0.05f));
    // Shoulders and shirt with a collar.
    Path body;
    // Starts and ends 2 pixels below the picture, so the lower edge of the shirt stays out of
    // sight.
    body.moveTo({S * 0.12f, S + 2});
    body.cubicTo({S * 0.12f, S * 0.78f}, {S * 0.3f, S * 0.72f}, {S / 2, S * 0.72f});
    body.cubicTo({S * 0.7f, S * 0.72f}, {S * 0.88f, S * 0.78f}, {S * 0.88f, S + 2});
    body.close();
    cv.fill(body, Paint::linear({0, S * 0.72f}, {0, S},
                                {{0, lighter(l.shirt, 0.1f)}, {1, darker(l.shirt, 0.25f)}}));
    // Painted after the shirt and before the head: it overlaps the top of the shirt, and the chin
    // then covers its upper end.
    cv.fill(Path().roundedRect({head.x - hr * 0.35f, head.y + hr * 0.6f, hr * 0.7f, hr * 0.75f}, 6),
            skinShade); // neck
    cv.fill(Path().polygon(
                {{head.x - hr * 0.42f, S * 0.735f}, {head.x, S * 0.83f}, {head.x + hr * 0.42f, S * 0.735f}}),
            skinShade);
    // Ears, head.
    cv.fill(Path().circle({head.x - hr * 0.98f, head.y + hr * 0.08f}, hr * 0.2f), skinShade);
    // The ears are centred almost on the edge of the head, which is painted next and hides their
    // inner halves.
    cv.fill(Path().circle({head.x + hr * 0.98f, head.y + hr * 0.08f}, hr * 0.2f), skinShade);
    if (l.earrings) {
        cv.fill(Path().circle({head.x - hr * 0.98f, head.y + hr * 0.34f}, 2.6f), palette::kGold);
        cv.fill(Path().circle({head.x + hr * 0.98f, head.y + hr * 0.34f}, 2.6f), palette::kGold);
    }
    cv.fill(Path().ellipse(head, {hr, hr * 1.08f}),
            Paint::radial({head.x - hr * 0.3f, head.y - hr * 0.4f}, hr * 1.6f,
                          {{0, lighter(l.skin, 0.08f)}, {1, skinShade}}));
    if (l.beard) {
        Path beard;
        beard.moveTo({head.x - hr * 0.95f, head.y + hr * 0.05f});
        beard.cubicTo({head.x - hr * 0.9f, head.y + hr * 1.3f}, {head.x + hr * 0.9f, head.y + hr * 1.3f},
                      {head.x + hr * 0.95f, head.y + hr * 0.05f});
        // The second curve runs back higher up, leaving a band from about 0.43 to 0.99 hr below
        // the head's centre in the middle. The mouth falls inside this band and shows because it
        // is painted later.
        beard.cubicTo({head.x + hr * 0.6f, head.y + hr * 0.55f}, {head.x - hr * 0.6f, head.y + hr * 0.55f},
                      {head.x - hr * 0.95f, head.y + hr * 0.05f});
        cv.fill(beard, l.hair);
    }
    // Hair on top.
    Path hair;
    switch (l.hair_) {
    case Hair::Short:
    case Hair::Long:
    case Hair::Bob:
        // One curve goes over the head from left to right, and two more come back along the
        // hairline to the starting point, so the outline closes by itself.
        hair.moveTo({head.x - hr * 1.02f, head.y + hr * 0.1f});
        hair.cubicTo({head.x - hr * 1.15f, head.y - hr * 1.35f}, {head.x + hr * 1.15f, head.y - hr * 1.35f},
                     {head.x + hr * 1.02f, head.y + hr * 0.1f});
        hair.cubicTo({head.x + hr * 0.7f, head.y - hr * 0.45f}, {head.x - hr * 0.1f, head.y - hr * 0.7f},
                     {head.x - hr * 0.55f, head.y - hr * 0.35f});
        hair.cubicTo({head.x - hr * 0.8f, head.y - hr * 0.2f}, {head.x - hr * 0.9f, head.y},
                     {head.x - hr * 1.02f, head.y + hr * 0.1f});
        break;
    case Hair::Bun:
        hair.circle({head.x, head.y - hr * 1.15f}, hr * 0.42f);
        hair.moveTo({head.x - hr * 1.0f, head.y});
        hair.cubicTo({head.x - hr * 1.1f, head.y - hr * 1.3f}, {head.x + hr * 1.1f, head.y - hr * 1.3f},
                     {head.x + hr * 1.0f, head.y});
        hair.cubicTo({head.x + hr * 0.6f, head.y - hr * 0.55f}, {head.x - hr * 0.6f, head.y - hr * 0.55f},
                     {head.x - hr * 1.0f, head.y});
        break;
    case Hair::Spiky: {
        std::vector<Vec2> pts{{head.x - hr * 1.0f, head.y - hr * 0.05f}};
        for (int k = 0; k <= 6; ++k) {
            // y grows downwards, so angles from 200 to 340 degrees lie above the head, with 270
            // straight up. The seven points alternate between 1.45 and 1.05 hr, which makes four
            // tips with three dips between them.
            float a = (200.0f + 140.0f * float(k) / 6) * kDegToRad;
            float r = (k % 2 == 0) ? hr * 1.45f : hr * 1.05f;
            pts.push_back({head.x + r * std::cos(a), head.y - hr * 0.1f + r * std::sin(a)});
        }
        pts.push_back({head.x + hr * 1.0f, head.y - hr * 0.05f});
        // Pulls the lower edge up in the middle, so the forehead stays free.
        pts.push_back({head.x, head.y - hr * 0.55f});
        hair.polygon(pts);
        break;
    }
    case Hair::Curly:
        for (int k = 0; k < 9; ++k) {
            // Nine overlapping circles, 20 degrees apart from 190 to 350; the fifth, at 270, sits
            // on top of the head.
            float a = (190.0f + 160.0f * float(k) / 8) * kDegToRad;
            hair.circle({head.x + hr * 0.95f * std::cos(a), head.y - hr * 0.15f + hr * 1.0f * std::sin(a)},
                        hr * 0.36f);
        }
        break;
    case Hair::Bald:
        break;
    }
    // Bald leaves the path empty, so nothing is filled.
    if (!hair.empty())
        cv.fill(hair, Paint::linear({0, head.y - hr * 1.4f}, {0, head.y + hr * 0.3f},
                                    {{0, lighter(l.hair, 0.15f)}, {1, darker(l.hair, 0.15f)}}));
    // Painted over the hair and coloured after the shirt. The brim runs from 0.2 hr left of the
    // centre to 1.4 hr right of it, so the cap points to the right.
    if (l.cap) {
        Color capColor = lighter(l.shirt, 0.05f);
        Path cap;
        cap.moveTo({head.x - hr * 1.05f, head.y - hr * 0.25f});
        cap.cubicTo({head.x - hr * 1.05f, head.y - hr * 1.45f}, {head.x + hr * 1.05f, head.y - hr * 1.45f},
                    {head.x + hr * 1.05f, head.y - hr * 0.25f});
        cap.close();
        cv.fill(cap, capColor);
        cv.fill(Path().roundedRect({head.x - hr * 0.2f, head.y - hr * 0.42f, hr * 1.6f, hr * 0.24f}, 4),
                darker(capColor, 0.3f));
        cv.fill(Path().circle({head.x, head.y - hr * 1.1f}, 3), darker(capColor, 0.3f));
    }
    // Face: brows, eyes with a catch light, cheeks, a smile.
    Color ink = hex(0x2A1D17);
    // Runs for -1 and 1 only; multiplying an offset by side mirrors it on the other half of the
    // face.
    for (int side = -1; side <= 1; side += 2) {
        Vec2 eye{head.x + float(side) * hr * 0.38f, head.y + hr * 0.02f};
        cv.fill(Path().ellipse(eye, {hr * 0.12f, hr * 0.15f}), ink);
        // Not multiplied by side: both catch lights sit to the upper right, as from a single lamp.
        cv.fill(Path().circle({eye.x + hr * 0.04f, eye.y - hr * 0.05f}, hr * 0.045f), Color::white());
        Path brow;
        brow.capsule({eye.x - hr * 0.16f, eye.y - hr * 0.3f + (side < 0 ? 0.0f : -0.5f)},
                     {eye.x + hr * 0.16f, eye.y - hr * 0.34f}, hr * 0.07f);
        // A bald head takes the dark ink for its brows in place of the hair colour.
        cv.fill(brow, darker(l.hair_ == Hair::Bald ? ink : l.hair, 0.2f));
        cv.fill(Path().circle({eye.x + float(side) * hr * 0.12f, head.y + hr * 0.36f}, hr * 0.14f),
                hex(0xFF7A7A, 0.25f));
        // The three dots go outwards from the eye at 0.02, 0.12 and 0.22 hr, the middle one a
        // little lower, and lie over the cheek colour.
        if (l.freckles)
            for (int f = 0; f < 3; ++f)
                cv.fill(Path().circle({eye.x + float(side) * hr * (0.02f + 0.1f * float(f)),
                                       head.y + hr * (0.3f + 0.05f * float(f % 2))},
                                      1.1f),
                        darker(l.skin, 0.35f));
    }
    if (l.glasses) {
        Path g;
        for (int side = -1; side <= 1; side += 2)
            g.ring({head.x + float(side) * hr * 0.38f, head.y + hr * 0.02f}, hr * 0.27f, hr * 0.21f);
        // The rings reach in to 0.38 - 0.27 = 0.11 hr from the middle, so a bridge ending at 0.13
        // overlaps both and leaves no gap.
        g.bar({head.x - hr * 0.13f, head.y}, {head.x + hr * 0.13f, head.y}, hr * 0.06f);
        cv.fill(g, hex(0x1E2430));
    }
    Path smile;
    smile.moveTo({head.x - hr * 0.32f, head.y + hr * 0.45f});
    smile.cubicTo({head.x - hr * 0.2f, head.y + hr * 0.72f}, {head.x + hr * 0.2f, head.y + hr * 0.72f},
                  {head.x + hr * 0.32f, head.y + hr * 0.45f});
    // Returns along a flatter curve to the first point, which gives a crescent that is thickest in
    // the middle and pointed at both corners.
    smile.cubicTo({head.x + hr * 0.15f, head.y + hr * 0.56f}, {head.x - hr * 0.15f, head.y + hr * 0.56f},
                  {head.x - hr * 0.32f, head.y + hr * 0.45f});
    cv.fill(smile, hex(0x8E2A2A));
    return cv.take();
}

} // namespace zb::art
