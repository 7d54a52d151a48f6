#pragma once
// Surface values of a collider. Two touching colliders combine their values by the higher-ranked of
// their two combine modes (Average < Minimum < Multiply < Maximum), as designers of this kind of scene
// expect.

namespace zb {

enum class PhysicsCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicsMaterial {
    float friction = 0.6f;
    float bounciness = 0.0f;
    PhysicsCombine frictionCombine = PhysicsCombine::Average;
    PhysicsCombine bounceCombine = PhysicsCombine::Average;

    bool operator==(const PhysicsMaterial&) const = default;
};

// The value two colliders use together.
inline float combinePhysicsValues(float a, PhysicsCombine modeA, float b, PhysicsCombine modeB) {
    PhysicsCombine mode = int(modeA) > int(modeB) ? modeA : modeB;
    switch (mode) {
    case PhysicsCombine::Minimum:
        return a < b ? a : b;
    case PhysicsCombine::Multiply:
        return a * b;
    case PhysicsCombine::Maximum:
        return a > b ? a : b;
    case PhysicsCombine::Average:
        break;
    }
    return (a + b) * 0.5f;
}

} // namespace zb
