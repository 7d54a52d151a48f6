#pragma once
// The physics facility: rigid bodies on Bullet, contact and trigger events, and scene queries.
//
// Register it once: `zb::PhysicsWorld physics; engine.addSystem(physics);`. Components reach it through
// engine.system<zb::PhysicsWorld>(); colliders and bodies enabled before it was added join at its first step.
//
// Each engine physics step of dt seconds runs ceil(dt / maxSubstepSeconds) equal substeps. Before them,
// objects moved by game code are teleported; after them, objects follow their bodies and the events of
// the step are delivered (see collision_handler.h).
//
// Queries see the colliders where their objects are now (also objects moved since the last step). As in
// the usual engines, a ray or sphere cast ignores colliders it starts inside of or overlapping.
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/table_physics.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace zb {

class Collider;
class Rigidbody;
namespace physics_detail {
struct WorldState;
}

// The mask of the named layers (names as set with Engine::setLayerName); unknown names are left out.
int layerMask(std::initializer_list<std::string_view> layerNames);

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(const TablePhysics& settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const TablePhysics& settings() const;
    void setSettings(const TablePhysics& settings);
    Vec3 gravity() const;
    void setGravity(Vec3 gravity);

    // Collision matrix between layers 0..31 (all pairs collide at first).
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool getIgnoreLayerCollision(int layerA, int layerB) const;

    // Whether queries with QueryTriggerInteraction::UseGlobal report triggers.
    bool queriesHitTriggers() const;
    void setQueriesHitTriggers(bool hit);

    // ---- queries ----
    std::optional<RaycastHit>
    raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit>
    raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
               int layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Sweeps a sphere of `radius` from `origin` along `direction`; distance is how far its centre moved.
    std::optional<RaycastHit>
    sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
               int layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    std::vector<RaycastHit>
    sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
                  int layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Colliders overlapping the sphere (touching counts), in creation order.
    std::vector<Collider*>
    overlapSphere(Vec3 center, float radius, int layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    bool checkSphere(Vec3 center, float radius, int layerMask = kAllLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    // ---- stepping ----
    // Runs one step of dt seconds (the engine calls this; tests may too).
    void step(float dt);
    int substepsPerStep(float dt) const;

    // EngineSystem
    void physicsStep(Engine& engine, float stepSeconds) override;
    void objectDestroyed(Object& object) override;

private:
    friend class Collider;
    friend class Rigidbody;
    void colliderEnabled(Collider& collider);
    void colliderDisabled(Collider& collider);
    void colliderChanged(Collider& collider);
    void bodyEnabled(Rigidbody& body);
    void bodyDisabled(Rigidbody& body);

    std::unique_ptr<physics_detail::WorldState> impl_;
};

} // namespace zb
