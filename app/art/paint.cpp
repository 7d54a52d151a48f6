/*
 * Turns gradients into functions from a point to a colour, and mixes colours. Both kinds of
 * gradient reduce the point to one number and look it up in sampleStops. The stops are copied into
 * the function, so a paint doesn't depend on its arguments staying alive.
 */
#include "app/art/paint.h"

#include <algorithm>

namespace zb::art {

Color sampleStops(const std::vector<Stop>& stops, float t) {
    if (stops.empty())
        return Color::clear();
    if (t <= stops.front().at)
        return stops.front().color;
    // Stops must be in ascending order, as the first one at or beyond t ends the search.
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            float span = stops[i].at - stops[i - 1].at;
            // Two stops at one place give the later colour instead of a division by zero.
            float k = span > 1e-6f ? (t - stops[i - 1].at) / span : 1.0f;
            return lerp(stops[i - 1].color, stops[i].color, k);
        }
    }
    return stops.back().color;
}

Paint Paint::linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
    Vec2 d = to - from;
    // The floor keeps the division valid when both ends coincide.
    float len2 = std::max(1e-6f, d.sqrLength());
    return Paint(Function([=](Vec2 p) { return sampleStops(stops, dot(p - from, d) / len2); }));
}

Paint Paint::radial(Vec2 center, float radius, std::vector<Stop> stops) {
    return radial(center, {radius, radius}, std::move(stops));
}

Paint Paint::radial(Vec2 center, Vec2 radii, std::vector<Stop> stops) {
    return Paint(Function([=](Vec2 p) {
        Vec2 q{(p.x - center.x) / radii.x, (p.y - center.y) / radii.y};
        return sampleStops(stops, q.length());
    }));
}

Color lighter(Color c, float amount) {
    return {lerp(c.r, 1.0f, amount), lerp(c.g, 1.0f, amount), lerp(c.b, 1.0f, amount), c.a};
}

Color darker(Color c, float amount) {
    return {c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a};
}

Color hex(unsigned rgb, float alpha) {
    return Color::rgba8(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff)).withAlpha(alpha);
}

} // namespace zb::art
