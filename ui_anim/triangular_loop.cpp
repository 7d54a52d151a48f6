#include "ui_anim/triangular_loop.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/ui_line.h"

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

// Sets one end (0 start, 1 end) of a line of either kind.
void setEnd(zb::Renderer* line, int end, Vec3 p) {
    if (auto* world = dynamic_cast<zb::LineRenderer*>(line)) {
        world->setPositionCount(2);
        world->setPosition(end, p);
    } else if (auto* ui = dynamic_cast<zb::UiLine*>(line)) {
        ui->setPositionCount(2);
        ui->setPosition(end, p);
    }
}

} // namespace

void TriangularLoop::onEnable() {
    place(PointAB, at(PointA));
    place(PointBC, at(PointB));
    place(PointCA, at(PointC));
    phase_ = 0;
    time = 0;
    beginPhase();
    applyPhase(0);
}

void TriangularLoop::update() {
    time += engine().time().deltaTime;
    if (time >= kPhaseSeconds) {
        applyPhase(1); // the phase ends exactly on its corner
        phase_ = (phase_ + 1) % 3;
        time = std::min(time - kPhaseSeconds, kPhaseSeconds);
        beginPhase();
    }
    applyPhase(std::min(time / kPhaseSeconds, 1.0f));
}

void TriangularLoop::beginPhase() {
    switch (phase_) {
    case 0: // LineCA and LineA start at A
        setEnd(LineCA, 0, at(PointA));
        setEnd(LineA, 0, at(PointA));
        break;
    case 1: // LineA and LineB start at B
        setEnd(LineA, 0, at(PointB));
        setEnd(LineB, 0, at(PointB));
        break;
    default: // LineB and LineCA start at C
        setEnd(LineB, 0, at(PointC));
        setEnd(LineCA, 0, at(PointC));
        break;
    }
}

void TriangularLoop::applyPhase(float t) {
    Vec3 a = at(PointA), b = at(PointB), c = at(PointC);
    Vec3 ab = a + (b - a) * t, bc = b + (c - b) * t, ca = c + (a - c) * t;
    switch (phase_) {
    case 0:
        place(PointAB, ab);
        place(PointCA, ca);
        setEnd(LineCA, 1, ca);
        setEnd(LineA, 1, ab);
        break;
    case 1:
        place(PointAB, ab);
        place(PointBC, bc);
        setEnd(LineA, 1, ab);
        setEnd(LineB, 1, bc);
        break;
    default:
        place(PointCA, ca);
        place(PointBC, bc);
        setEnd(LineB, 1, bc);
        setEnd(LineCA, 1, ca);
        break;
    }
}
