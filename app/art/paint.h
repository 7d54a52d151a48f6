#pragma once
// What fills a shape: a solid colour, a linear or radial gradient, or any function of the pixel position.
#include "platform/core/math.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace zb::art {

struct Stop {
    float at;
    Color color;
};

class Paint {
public:
    using Function = std::function<Color(Vec2)>;
    Paint(Color c) : solid_(c), isSolid_(true) {} // NOLINT: colours convert to paints
    explicit Paint(Function f) : fn_(std::move(f)) {}

    static Paint linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
    static Paint radial(Vec2 center, float radius, std::vector<Stop> stops);
    // Radial with separate radii, for oval highlights.
    static Paint radial(Vec2 center, Vec2 radii, std::vector<Stop> stops);

    bool isSolid() const { return isSolid_; }
    Color solid() const { return solid_; }
    // Colour at the centre of pixel (x, y).
    Color at(Vec2 p) const { return isSolid_ ? solid_ : fn_(p); }

private:
    Color solid_;
    bool isSolid_ = false;
    Function fn_;
};

// Colour of a gradient at position t.
Color sampleStops(const std::vector<Stop>& stops, float t);
// Colour helpers of the palette: lighter/darker by mixing with white/black.
Color lighter(Color c, float amount);
Color darker(Color c, float amount);
Color hex(unsigned rgb, float alpha = 1);

} // namespace zb::art
