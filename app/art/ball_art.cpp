/*
 * Paints the ball pictures from the number alone, which selects a plain, striped, cue or harlequin
 * treatment. The icon is built from the back forwards, body, band, disc, label and then light, so
 * each layer covers the one before. The label is drawn by itself on a clear square, and the
 * wrap-around map resamples that square onto two opposite discs. The joker helpers treat every
 * number except 14 as the second joker, so their callers test for a joker ball first.
 */
#include "app/art/ball_art.h"

#include "app/art/canvas.h"
#include "app/art/card_art.h"
#include "app/art/palette.h"

#include <algorithm>
#include <cmath>

namespace zb::art {

using namespace palette;

namespace {

// The two jokers: a red and gold harlequin with a star, and a violet and teal one with a crescent.
struct JokerLook {
    Color a, b, symbol;
    bool star;
};

JokerLook jokerLook(int number) {
    if (number == 14)
        return {hex(0xE0322D), hex(0xF6C11B), hex(0xC21F2A), true};
    return {hex(0x3B1C7A), hex(0x17A3A0), hex(0x3B1C7A), false};
}

void drawSymbol(Canvas& cv, int number, Vec2 c, float r, Color ink) {
    if (number == 14)
        cv.fill(Path().star(c, 5, r, r * 0.45f), ink);
    else
        cv.fill(crescentPath(), ink, 1, Affine::translate(c.x + r * 0.1f, c.y) * Affine::scale(r * 0.95f));
}

// Harlequin diamonds in picture space, for the joker icons.
Paint harlequin(const JokerLook& look, float cell) {
    // i and j count the diagonal strips along u + v and u - v. Crossing one strip edge changes one
    // index by one, which flips the parity of the sum and so the colour. With cell 16, the point
    // (8, 4) gives i = 0, j = 0 and colour b, while (16, 4) gives i = 1, j = 0 and colour a. The
    // lambda copies look and cell, so the paint stays usable after this function returns.
    return Paint(Paint::Function([=](Vec2 p) {
        float u = p.x / cell, v = p.y / cell;
        int i = int(std::floor(u + v)), j = int(std::floor(u - v));
        return ((i + j) & 1) ? look.a : look.b;
    }));
}

} // namespace

bool isStripedBall(int number) {
    return number >= 9 && number <= 13;
}
bool isJokerBall(int number) {
    return number == 14 || number == 15;
}

std::string ballLabelText(int number) {
    if (number >= 1 && number <= 13)
        return cardIndexText(number);
    return {};
}

Pixmap drawBallIcon(int number) {
    const float S = kBallIconSize;
    Canvas cv(kBallIconSize, kBallIconSize);
    Vec2 c{S / 2, S / 2};
    float R = S / 2 - 3;
    Path ball = Path().circle(c, R);
    Color body = number == 0 ? kCardPaper : isStripedBall(number) ? hex(0xF7F4EA) : ballColor(number);
    if (isJokerBall(number))
        cv.fill(ball, harlequin(jokerLook(number), 16));
    else
        cv.fill(ball, body);
    cv.pushClip(ball);
    // The rectangle spans the whole picture and relies on the clip to round its ends. With R = 61
    // the band reaches 31.7 pixels from the centre, just past the 30.5 pixel disc.
    if (isStripedBall(number))
        cv.fill(Path().rect({0, c.y - R * 0.52f, S, R * 1.04f}), ballColor(number));
    // The number disc.
    float disc = R * 0.5f;
    if (number != 0) {
        cv.fill(Path().circle(c, disc), hex(0xFBFAF4));
        if (isJokerBall(number)) {
            drawSymbol(cv, number, c, disc * 0.72f, jokerLook(number).symbol);
        } else {
            std::string text = ballLabelText(number);
            TextStyle st{Typeface::Sans, true, text.size() > 1 ? 30.0f : 36.0f};
            cv.text(text, st, c, kInk);
        }
    } else {
        cv.fill(Path().circle({c.x + R * 0.18f, c.y + R * 0.12f}, R * 0.1f), kRed.withAlpha(0.85f));
    }
    // Light from the upper left: a shade towards the lower right rim, a bounce light and a highlight.
    cv.fill(ball, Paint::radial({c.x - R * 0.35f, c.y - R * 0.4f}, R * 1.75f,
                                {{0, Color(0, 0, 0, 0)},
                                 {0.45f, Color(0, 0, 0, 0.05f)},
                                 {0.8f, Color(0, 0, 0, 0.35f)},
                                 {1, Color(0, 0, 0, 0.55f)}}));
    cv.fill(Path().ellipse({c.x - R * 0.36f, c.y - R * 0.46f}, {R * 0.34f, R * 0.22f}),
            Paint::radial({c.x - R * 0.36f, c.y - R * 0.46f}, Vec2{R * 0.34f, R * 0.22f},
                          {{0, Color(1, 1, 1, 0.85f)}, {1, Color(1, 1, 1, 0)}}));
    // Dropped before the rim is drawn: the ring shares the ball's outline, and the clip would
    // multiply its soft outer edge a second time.
    cv.popClip();
    cv.fill(Path().ring(c, R, R - 1.2f), Color(0, 0, 0, 0.25f));
    return cv.take();
}

Pixmap drawBallLabel(int number) {
    const float S = kBallLabelSize;
    Canvas cv(kBallLabelSize, kBallLabelSize);
    Vec2 c{S / 2, S / 2};
    if (isJokerBall(number)) {
        drawSymbol(cv, number, c, S * 0.36f, jokerLook(number).symbol);
    } else if (number >= 1 && number <= 13) {
        std::string text = ballLabelText(number);
        TextStyle st{Typeface::Sans, true, text.size() > 1 ? 54.0f : 64.0f};
        cv.text(text, st, c, kInk);
    }
    return cv.take();
}

Pixmap drawBallMap(int number) {
    const int W = kBallMapWidth, H = kBallMapHeight;
    Pixmap out(W, H);
    constexpr float pi = 3.14159265f;
    float discRadius = 0.42f; // radians, as the ball renderer's own discs
    // The angle one row covers, pi / 256. A column covers the same at the equator because the map
    // is twice as wide as it is high.
    float pixelAngle = pi / float(H);
    Pixmap label = drawBallLabel(number);
    // A rank ball gets one colour twice, so the checker below comes out as a plain body.
    JokerLook look = isJokerBall(number) ? jokerLook(number)
                                         : JokerLook{ballColor(number), ballColor(number), kInk, false};
    // u = 0 lands on x = 47.5 of the 96 pixel label, an equal mix of columns 47 and 48.
    auto sampleLabel = [&](float u, float v) {
        // u, v in -1..1 across the disc; bilinear from the label picture.
        float x = (u * 0.5f + 0.5f) * float(label.width()) - 0.5f;
        float y = (v * 0.5f + 0.5f) * float(label.height()) - 0.5f;
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        float fx = x - float(x0), fy = y - float(y0);
        Premul acc;
        for (int k = 0; k < 4; ++k) {
            int xx = x0 + (k & 1), yy = y0 + (k >> 1);
            float w = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
            // Neighbours outside the label count as clear, so a sample at or slightly beyond the
            // rim fades out instead of reading out of bounds.
            if (xx < 0 || yy < 0 || xx >= label.width() || yy >= label.height())
                continue;
            Premul p = label.at(xx, yy);
            acc.r += p.r * w;
            acc.g += p.g * w;
            acc.b += p.b * w;
            acc.a += p.a * w;
        }
        return acc;
    };
    for (int y = 0; y < H; ++y) {
        float lat = (0.5f - (float(y) + 0.5f) / float(H)) * pi;
        for (int x = 0; x < W; ++x) {
            float lon = ((float(x) + 0.5f) / float(W) - 0.5f) * 2 * pi;
            // Harlequin: 12 diamonds round the equator, rows of the same angular size.
            float u = lon / (pi / 6), v = lat / (pi / 6);
            // A full turn moves u by 12, so i and j both shift by 12 and the parity is unchanged:
            // the pattern meets itself at the map's left and right edges.
            int i = int(std::floor(u + v)), j = int(std::floor(u - v));
            Color base = ((i + j) & 1) ? look.a : look.b;
            Premul px = Premul::from(base);
            // The two number discs, at longitude 0 and 180 on the equator.
            Vec3 d{std::cos(lat) * std::sin(lon), std::sin(lat), -std::cos(lat) * std::cos(lon)};
            for (int side = 0; side < 2; ++side) {
                Vec3 cdir{0, 0, side == 0 ? -1.0f : 1.0f};
                // East points towards growing longitude on both sides; without the flip the far
                // label would be mirrored.
                Vec3 east{side == 0 ? 1.0f : -1.0f, 0, 0};
                Vec3 north{0, 1, 0};
                // Rounding can push the dot product just past 1, where acos gives NaN.
                float ang = std::acos(std::clamp(dot(d, cdir), -1.0f, 1.0f));
                // Half covered exactly on the rim, and fully covered from half a pixel inside it,
                // which smooths the disc's edge.
                float cover = std::clamp((discRadius - ang) / pixelAngle + 0.5f, 0.0f, 1.0f);
                if (cover <= 0)
                    continue;
                Premul white = Premul::from(hex(0xFBFAF4));
                px = {lerp(px.r, white.r, cover), lerp(px.g, white.g, cover), lerp(px.b, white.b, cover), 1};
                // At the rim the sideways part of d is sin(0.42), so dividing by it makes the
                // label's square just enclose the disc. The north part is negated because picture
                // rows run downwards.
                float s = std::sin(discRadius);
                Premul ink = sampleLabel(dot(d, east) / s, -dot(d, north) / s);
                px = {ink.r + px.r * (1 - ink.a), ink.g + px.g * (1 - ink.a), ink.b + px.b * (1 - ink.a), 1};
            }
            out.at(x, y) = px;
        }
    }
    return out;
}

} // namespace zb::art
