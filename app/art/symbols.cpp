/*
 * Builds emblem outlines from fixed coordinates, with y growing downwards, so a tip at -1 is at
 * the top. Each path builder fills a fresh Path and returns it by value, sharing no state. Hearts
 * and spades go through one lobe-and-tip helper, which takes its straight sides from the tangent
 * solver; spades and clubs append the same flared foot.
 */
#include "app/art/symbols.h"

#include <cmath>

namespace zb::art {

// A tangent meets the radius at a right angle, so its point lies acos(radius / dist) away from the
// direction of `from`. With the centre at the origin, radius 1 and `from` at (2, 0), that is 60
// degrees, and `left` gives about (0.5, 0.87).
Vec2 tangentPoint(Vec2 center, float radius, Vec2 from, bool left) {
    Vec2 d = from - center;
    float dist = d.length();
    // On or inside the circle there is no pair of tangents; returning here also avoids dividing by
    // a zero distance.
    if (dist <= radius)
        return center;
    float base = std::atan2(d.y, d.x);
    float off = std::acos(radius / dist);
    float ang = left ? base + off : base - off;
    return {center.x + radius * std::cos(ang), center.y + radius * std::sin(ang)};
}

namespace {

// Two round lobes above a point: the heart, and upside down the spade's blade.
Path heartShape(float lobeRadius, float lobeY, float tipY, float lobeX) {
    Vec2 cl{-lobeX, lobeY}, cr{lobeX, lobeY}, tip{0, tipY};
    // The outer tangents, the ones farther from the middle line.
    auto outer = [&](Vec2 c, bool leftSide) {
        // `left` depends on the direction towards the tip, which is reversed for the spade, so the
        // outer point is picked by comparing x instead.
        Vec2 a = tangentPoint(c, lobeRadius, tip, true), b = tangentPoint(c, lobeRadius, tip, false);
        return (leftSide ? a.x < b.x : a.x > b.x) ? a : b;
    };
    Vec2 tl = outer(cl, true);
    Vec2 tr = outer(cr, false);
    Path p;
    p.circle(cl, lobeRadius).circle(cr, lobeRadius);
    p.polygon({tip, tl, cl, {0, lobeY}, cr, tr});
    return p;
}

// The flared foot under a spade or a club.
Path stem(float topY, float bottomY, float topHalf, float bottomHalf) {
    Path p;
    p.moveTo({-topHalf, topY});
    p.lineTo({topHalf, topY});
    // The control point is straight below the top corner, so the side starts vertical and flares
    // late: for the spade at 1.0 - 0.8 * 0.25 = 0.8.
    p.quadTo({topHalf, bottomY - (bottomY - topY) * 0.25f}, {bottomHalf, bottomY});
    p.lineTo({-bottomHalf, bottomY});
    p.quadTo({-topHalf, bottomY - (bottomY - topY) * 0.25f}, {-topHalf, topY});
    p.close();
    return p;
}

} // namespace

Path suitPath(SuitShape suit) {
    switch (suit) {
    case SuitShape::Diamonds: {
        Path p;
        float w = 0.8f;
        p.moveTo({0, -1});
        p.quadTo({w * 0.42f, -0.42f}, {w, 0});
        p.quadTo({w * 0.42f, 0.42f}, {0, 1});
        p.quadTo({-w * 0.42f, 0.42f}, {-w, 0});
        p.quadTo({-w * 0.42f, -0.42f}, {0, -1});
        return p.close();
    }
    case SuitShape::Hearts:
        return heartShape(0.5f, -0.42f, 0.98f, 0.47f);
    case SuitShape::Spades: {
        // The blade is a heart upside down: lobes low, tip high.
        Path p = heartShape(0.46f, 0.28f, -1.0f, 0.44f);
        p.append(stem(0.2f, 1.0f, 0.09f, 0.42f));
        return p;
    }
    case SuitShape::Clubs: {
        Path p;
        float r = 0.37f;
        p.circle({0, -0.52f}, r);
        p.circle({-0.47f, 0.1f}, r);
        p.circle({0.47f, 0.1f}, r);
        // Joins the three lobes, which do not touch: their centres are at least 0.77 apart, while
        // two radii make 0.74.
        p.circle({0, -0.05f}, 0.3f);
        p.append(stem(0.0f, 1.0f, 0.09f, 0.42f));
        return p;
    }
    }
    return {};
}

bool suitIsRed(SuitShape suit) {
    return suit == SuitShape::Diamonds || suit == SuitShape::Hearts;
}

const char* suitName(SuitShape suit) {
    switch (suit) {
    case SuitShape::Diamonds:
        return "diamonds";
    case SuitShape::Clubs:
        return "clubs";
    case SuitShape::Hearts:
        return "hearts";
    case SuitShape::Spades:
        return "spades";
    }
    return "";
}

// Needs at least two points, because the spacing divides by points - 1. Three points put spikes at
// x = -0.95, 0 and 0.95, with valleys halfway at -0.475 and 0.475.
Path crownPath(int points) {
    Path p;
    std::vector<Vec2> outline;
    float base = 0.7f, top = -0.55f, valley = 0.05f;
    outline.push_back({-1, base});
    for (int i = 0; i <= points - 1; ++i) {
        float x = -1 + 2.0f * float(i) / float(points - 1);
        outline.push_back({x * 0.95f, top});
        if (i < points - 1) {
            float xm = -1 + 2.0f * (float(i) + 0.5f) / float(points - 1);
            outline.push_back({xm * 0.95f, valley});
        }
    }
    outline.push_back({1, base});
    p.polygon(outline);
    for (int i = 0; i < points; ++i) {
        // Must stay the same formula as the spikes above, or the jewels drift off their tips.
        float x = (-1 + 2.0f * float(i) / float(points - 1)) * 0.95f;
        p.circle({x, top - 0.08f}, 0.13f);
    }
    p.roundedRect({-1.0f, 0.62f, 2.0f, 0.3f}, 0.08f);
    return p;
}

Path jesterHatPath(int lobe) {
    Path p;
    float dir = lobe == 0 ? -1.0f : lobe == 2 ? 1.0f : 0.0f;
    Vec2 tip = lobe == 1 ? Vec2{0, -0.95f} : Vec2{dir * 0.95f, -0.45f};
    float x0 = lobe == 0 ? -0.75f : lobe == 1 ? -0.3f : 0.25f;
    float x1 = lobe == 0 ? -0.25f : lobe == 1 ? 0.3f : 0.75f;
    p.moveTo({x0, 0.45f});
    if (lobe == 1) {
        p.cubicTo({x0 - 0.05f, 0.0f}, {-0.15f, -0.6f}, tip);
        p.cubicTo({0.15f, -0.6f}, {x1 + 0.05f, 0.0f}, {x1, 0.45f});
    } else {
        Vec2 c1{x0 + dir * 0.05f, -0.1f}, c2{tip.x - dir * 0.5f, tip.y - 0.35f};
        // The side lobes mirror each other, but both are traced from the left base corner over the
        // tip to the right one, so the winding stays the same.
        if (dir < 0) {
            p.cubicTo({x0 - 0.1f, 0.1f}, {tip.x + 0.1f, tip.y + 0.35f}, tip);
            p.cubicTo({tip.x + 0.4f, tip.y - 0.2f}, {x1, -0.15f}, {x1, 0.45f});
        } else {
            p.cubicTo({x0, -0.15f}, {tip.x - 0.4f, tip.y - 0.2f}, tip);
            p.cubicTo({tip.x - 0.1f, tip.y + 0.35f}, {x1 + 0.1f, 0.1f}, {x1, 0.45f});
        }
        (void)c1;
        (void)c2;
    }
    return p.close();
}

// Both long edges bow upwards, and the band spans y = 0.45, where the hat lobes have their flat
// base.
Path jesterBandPath() {
    Path p;
    p.moveTo({-0.82f, 0.38f});
    p.quadTo({0, 0.22f}, {0.82f, 0.38f});
    p.lineTo({0.8f, 0.66f});
    p.quadTo({0, 0.52f}, {-0.8f, 0.66f});
    return p.close();
}

// The first three curves follow the outer edge from the upper horn to the lower; the last two
// return along the inner edge.
Path crescentPath() {
    Path p;
    p.moveTo({0.2f, -0.95f});
    p.cubicTo({-0.55f, -0.85f}, {-0.85f, -0.3f}, {-0.85f, 0.05f});
    p.cubicTo({-0.85f, 0.55f}, {-0.45f, 0.95f}, {0.1f, 0.95f});
    p.cubicTo({0.4f, 0.95f}, {0.65f, 0.82f}, {0.8f, 0.62f});
    p.cubicTo({0.2f, 0.72f}, {-0.35f, 0.35f}, {-0.3f, -0.2f});
    p.cubicTo({-0.25f, -0.6f}, {-0.05f, -0.85f}, {0.2f, -0.95f});
    return p.close();
}

Path plumePath() {
    Path p;
    p.moveTo({-0.55f, 0.95f});
    p.cubicTo({-0.6f, 0.3f}, {-0.2f, -0.6f}, {0.55f, -0.98f});
    p.cubicTo({0.6f, -0.4f}, {0.35f, 0.35f}, {-0.45f, 0.8f});
    p.lineTo({-0.48f, 0.98f});
    return p.close();
}

Path lightningPath() {
    Path p;
    p.polygon({{0.2f, -1}, {-0.55f, 0.12f}, {-0.05f, 0.12f}, {-0.25f, 1}, {0.55f, -0.2f}, {0.05f, -0.2f}});
    return p;
}

Path questionMarkPath() {
    Path p;
    // The hook as a thick arc, then the stem and the dot.
    std::vector<Vec2> pts;
    // Sweeps from 200 to 430 degrees in 24 steps; with y down this runs from the left over the top
    // and ends below right, ready for the stem.
    for (int i = 0; i <= 24; ++i) {
        float a = (200.0f + 230.0f * float(i) / 24.0f) * kDegToRad;
        pts.push_back({0.42f * std::cos(a), -0.38f + 0.42f * std::sin(a)});
    }
    pts.push_back({0.0f, 0.05f});
    pts.push_back({0.0f, 0.32f});
    p.append(strokePolyline(pts, 0.26f));
    p.circle({0, 0.75f}, 0.17f);
    return p;
}

Path crossPath(float thickness) {
    Path p;
    p.capsule({-0.8f, -0.8f}, {0.8f, 0.8f}, thickness);
    p.capsule({0.8f, -0.8f}, {-0.8f, 0.8f}, thickness);
    return p;
}

Path arrowDownPath() {
    Path p;
    p.polygon(
        {{-0.22f, -1}, {0.22f, -1}, {0.22f, 0.1f}, {0.6f, 0.1f}, {0, 0.95f}, {-0.6f, 0.1f}, {-0.22f, 0.1f}});
    return p;
}

} // namespace zb::art
