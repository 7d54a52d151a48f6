#include "ui_anim/triangular_loop.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/line_points.h"

#include <algorithm>

using zb::Vec3;

namespace {

constexpr float kPhaseSeconds = 1;

Vec3 at(const zb::Object* o) {
    return o ? o->position() : Vec3{};
}

void place(zb::Object* o, Vec3 p) {
    if (o)
        o->setPosition(p);
}

void setLine(zb::LinePoints* line, Vec3 start, Vec3 end) {
    if (!line)
        return;
    line->setUseWorldSpace(true);
    line->setPositionCount(2);
    line->setPosition(0, start);
    line->setPosition(1, end);
}

} // namespace

void TriangularLoop::onEnable() {
    place(PointAB, at(PointA));
    place(PointBC, at(PointB));
    place(PointCA, at(PointC));
    phase_ = 0;
    time = 0;
    applyPhase(0);
}

void TriangularLoop::update() {
    time += engine().time().deltaTime;
    if (time >= kPhaseSeconds) {
        applyPhase(1); // the phase ends exactly on its corner
        phase_ = (phase_ + 1) % 3;
        time = std::min(time - kPhaseSeconds, kPhaseSeconds);
    }
    applyPhase(std::min(time / kPhaseSeconds, 1.0f));
}

void TriangularLoop::applyPhase(float t) {
    Vec3 a = at(PointA), b = at(PointB), c = at(PointC);
    Vec3 ab = a + (b - a) * t, bc = b + (c - b) * t, ca = c + (a - c) * t;
    // Both ends every frame: the corners may move with the layout.
    switch (phase_) {
    case 0: // LineCA and LineA start at A
        place(PointAB, ab);
        place(PointCA, ca);
        setLine(LineCA, a, ca);
        setLine(LineA, a, ab);
        break;
    case 1: // LineA and LineB start at B
        place(PointAB, ab);
        place(PointBC, bc);
        setLine(LineA, b, ab);
        setLine(LineB, b, bc);
        break;
    default: // LineB and LineCA start at C
        place(PointCA, ca);
        place(PointBC, bc);
        setLine(LineB, c, bc);
        setLine(LineCA, c, ca);
        break;
    }
}
