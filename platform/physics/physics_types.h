#pragma once
// Small value types shared by the physics components, the world and the code that queries it.
#include "platform/core/math.h"

#include <cstdint>
#include <limits>

namespace zb {

class Collider;
class Rigidbody;
class Object;

// Per-axis locks of a body, combined as flags (FreezePositionZ keeps a ball on the table's plane).
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(std::uint32_t(a) | std::uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(std::uint32_t(a) & std::uint32_t(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return RigidbodyConstraints(~std::uint32_t(a) & std::uint32_t(RigidbodyConstraints::FreezeAll));
}
constexpr bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (std::uint32_t(set) & std::uint32_t(flag)) == std::uint32_t(flag) &&
           flag != RigidbodyConstraints::None;
}

// How addForce and its relatives are interpreted.
enum class ForceMode {
    Force,          // mass-dependent, spread over the step
    Acceleration,   // mass-independent, spread over the step
    Impulse,        // mass-dependent, all at once (a cue strike)
    VelocityChange, // mass-independent, all at once
};

// Whether a query reports trigger colliders; UseGlobal follows PhysicsWorld::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Layer masks: bit n stands for layer n.
inline constexpr int kAllLayers = ~0;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
constexpr int layerBit(int layer) {
    return layer >= 0 && layer < 32 ? int(1u << unsigned(layer)) : 0;
}

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// One hit of a ray or sphere cast.
struct RaycastHit {
    Vec3 point;         // where the cast touches the collider's surface
    Vec3 normal;        // the surface normal there, pointing back toward the cast
    float distance = 0; // how far the ray, or the sphere's centre, travelled to the hit
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Object& object() const;
};

} // namespace zb
