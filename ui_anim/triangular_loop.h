#pragma once
// TriangularLoop: the waiting triangle. Three lines chase each other round the corners A, B and C: in
// each one-second phase one side grows from a corner while the side behind it shrinks into that corner,
// for ever, while the object is active (it starts again from A each time the object becomes active).
// Motion follows frame time; a long frame finishes the phase it was in and carries at most one phase.
//
// The lines are line renderers (LineRenderer in the world, UiLine in the interface), each given two
// points in world space; the corners and the three moving points are objects.
#include "platform/core/component.h"

namespace zb {
class LinePoints;
class Object;
} // namespace zb

class TriangularLoop : public zb::Component {
public:
    // Corners (scene objects).
    zb::Object* PointA = nullptr;
    zb::Object* PointB = nullptr;
    zb::Object* PointC = nullptr;
    // The moving points along A→B, B→C and C→A.
    zb::Object* PointAB = nullptr;
    zb::Object* PointBC = nullptr;
    zb::Object* PointCA = nullptr;
    // The lines: on PointA, PointB and PointCA in the scene.
    zb::LinePoints* LineA = nullptr;
    zb::LinePoints* LineB = nullptr;
    zb::LinePoints* LineCA = nullptr;
    // Seconds into the current phase.
    float time = 0;

    // 0, 1 or 2: the phase running now.
    int phase() const { return phase_; }

protected:
    void onEnable() override;
    void update() override;

private:
    void applyPhase(float t);
    int phase_ = 0;
};
