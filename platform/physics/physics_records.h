#pragma once
// Internal bookkeeping of PhysicsWorld, shared by its source files. Bullet types are only named here;
// the files that touch them include Bullet themselves.
#include "platform/core/object.h"
#include "platform/physics/ball_contacts.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_queries.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class btCollisionShape;
class btCollisionObject;
class btRigidBody;
class btCompoundShape;

namespace zb::physics_detail {

struct Entry;

// One collider known to the world.
struct ColliderRecord {
    Collider* collider = nullptr; // null once the collider left the world (freed at the next step)
    Entry* entry = nullptr;
    std::uint64_t serial = 0;
    // What the Bullet side was built with.
    bool builtTrigger = false;
    bool inBody = false; // part of the entry's rigid body
    int childIndex = -1; // in the body's compound shape, or -1
    btCollisionShape* shape = nullptr;
    btCollisionObject* object = nullptr; // own collision object (static collider or trigger)
    int solverWall = -1;                 // index among the walls the ball solver meets, or -1
};

// Everything the world holds for one object.
struct Entry {
    Object* object = nullptr;
    Rigidbody* body = nullptr; // the object's enabled Rigidbody
    std::vector<ColliderRecord*> colliders;
    bool dirty = true; // rebuild the Bullet side before the next step
    bool builtTemplate = false;
    std::uint64_t version = ~std::uint64_t(0);
    Vec3 builtScale;
    int layer = 0;
    // Bullet side.
    btRigidBody* rigid = nullptr;
    btCompoundShape* compound = nullptr;
    bool builtKinematic = false;
    bool clothBall = false; // depth-locked sphere on the cloth
    float ballRadius = 0;
    // Velocities around the current substep, for the events.
    Vec3 velocityBefore, angularVelocityBefore;
    Vec3 velocityAfter;
    // Kinematic move over the current step.
    bool moving = false;
    Vec3 moveFrom, moveTo;
    Quat rotateFrom, rotateTo;
};

// The shape a query sees for a collider, where its object is now.
QueryShape queryShapeOf(const Collider& collider, float boxMargin);

struct WorldState {
    struct Bullet;

    explicit WorldState(const TablePhysics& s);
    ~WorldState();

    TablePhysics settings;
    std::array<std::uint32_t, 32> collideMask{}; // bit b of row a: layers a and b collide
    bool queriesHitTriggers = true;

    std::unique_ptr<Bullet> bt;
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<const Object*, Entry*> byObject;
    std::vector<std::unique_ptr<ColliderRecord>> records; // in serial order
    std::uint64_t nextSerial = 1;

    // The balls' own contact solver and what it works on (rebuilt when a static wall changes).
    BallContactSolver ballSolver{collideMask.data()};
    std::vector<SolverWall> walls;
    std::vector<ColliderRecord*> wallRecords;
    bool wallsDirty = true;
    std::vector<SolverBall> solverBalls;
    std::vector<SolverContact> solverContacts;
    std::vector<SolverProximity> solverNear;

    // The bodies of the current step by kind, kept between steps so a step allocates nothing.
    struct StepBodies {
        std::vector<Entry*> dynamic, kinematic;
        std::vector<Entry*> followers;  // with colliders of their own that follow the body
        std::vector<Entry*> clothBalls; // moved by the ball solver, in solverBalls' order
        void clear() {
            dynamic.clear();
            kinematic.clear();
            followers.clear();
            clothBalls.clear();
        }
    } stepBodies;

    ContactTracker tracker;
    std::vector<TouchSample> samples;
    std::vector<TouchEvent> events;
    std::vector<TouchEvent> spareEvents; // the buffer the next delivery takes, to keep its capacity
    bool adopted = false;

    Entry& entryFor(Object& object);
    bool layersCollide(int a, int b) const { return (collideMask[std::size_t(a & 31)] >> (b & 31)) & 1u; }
    bool wantsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    }
    // Colliders a query may see: enabled, in the world, on a layer in the mask.
    bool queryable(const ColliderRecord& r, int layerMask, bool triggers) const;

    void deliverEvents();
};

// The Bullet side (bullet_bridge.cpp).
void configureBullet(WorldState& w); // solver values and gravity from w.settings
void runStep(WorldState& w, float dt, int substeps);

} // namespace zb::physics_detail
