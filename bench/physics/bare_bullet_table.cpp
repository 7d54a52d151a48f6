/*
 * Simulates the table in a Bullet world of its own. The constructor tunes the solver, turns the
 * table's contact settings into per-body factors and adds cushion boxes and pocket spheres as
 * static objects. addBall then adds moving bodies that share one sphere shape, and the order of
 * adding gives the index that setVelocity and position take. step puts Bullet's combine functions
 * in place for the length of the call, since those pointers are global to the process.
 */
#include "bare_bullet_table.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <vector>

namespace zb::bench {

namespace {

btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}

// PhysicsWorld replaces Bullet's global rules for combining two bodies' contact values; this world uses
// Bullet's own (products), so they are put back while it steps.
class BulletCombineRules {
public:
    // The old pointers are saved before any is replaced, so the destructor can put back whatever
    // was installed. As they are globals, no other world may step on another thread while this
    // object lives.
    BulletCombineRules()
        : restitution_(gCalculateCombinedRestitutionCallback), friction_(gCalculateCombinedFrictionCallback),
          rolling_(gCalculateCombinedRollingFrictionCallback),
          spinning_(gCalculateCombinedSpinningFrictionCallback) {
        gCalculateCombinedRestitutionCallback = &btManifoldResult::calculateCombinedRestitution;
        gCalculateCombinedFrictionCallback = &btManifoldResult::calculateCombinedFriction;
        gCalculateCombinedRollingFrictionCallback = &btManifoldResult::calculateCombinedRollingFriction;
        gCalculateCombinedSpinningFrictionCallback = &btManifoldResult::calculateCombinedSpinningFriction;
    }
    ~BulletCombineRules() {
        gCalculateCombinedRestitutionCallback = restitution_;
        gCalculateCombinedFrictionCallback = friction_;
        gCalculateCombinedRollingFrictionCallback = rolling_;
        gCalculateCombinedSpinningFrictionCallback = spinning_;
    }
    BulletCombineRules(const BulletCombineRules&) = delete;
    BulletCombineRules& operator=(const BulletCombineRules&) = delete;

private:
    CalculateCombinedCallback restitution_, friction_, rolling_, spinning_;
};

} // namespace

struct BareBulletTable::World {
    explicit World(const TablePhysics& s)
        : settings(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {}
    // Removal moves the last object into the freed slot, so walking from the end skips none. The
    // shapes are members and outlive this body, so no object is left pointing at a deleted shape.
    ~World() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* o = world.getCollisionObjectArray()[i];
            world.removeCollisionObject(o);
            delete o;
        }
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    TablePhysics settings;
    // The world keeps pointers to the four parts declared before it, so they must be built earlier
    // and destroyed later; this order of members ensures both.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    // Not owning: the bodies are deleted through the world's object list.
    std::vector<btRigidBody*> balls;
    btSphereShape* ballShape = nullptr;
    // Bullet multiplies the two bodies' values: these give the table's ball-ball and ball-cushion values.
    float ballRestitution = 0, ballFriction = 0, cushionRestitution = 0, cushionFriction = 0;

    // The object keeps just a pointer to the shape, so the caller must store the shape in shapes.
    void addStatic(btCollisionShape* shape, const btTransform& pose, int extraFlags, float restitution,
                   float friction) {
        auto* o = new btCollisionObject();
        o->setCollisionShape(shape);
        o->setWorldTransform(pose);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | extraFlags);
        // With a threshold of 0 the solver handles a contact only once the surfaces touch or
        // overlap.
        o->setContactProcessingThreshold(0);
        o->setRestitution(restitution);
        o->setFriction(friction);
        world.addCollisionObject(o, 1, -1);
    }
};

BareBulletTable::BareBulletTable(const TablePhysics& s, const TableGeometry& geometry)
    : world_(std::make_unique<World>(s)) {
    World& w = *world_;
    btContactSolverInfo& info = w.world.getSolverInfo();
    info.m_numIterations = std::max(1, s.solverIterations);
    // Overlap is corrected by a separate push that does not stay in the body's velocity; the
    // threshold of 0 applies this to every overlap, however shallow.
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = 0;
    info.m_restitutionVelocityThreshold = s.bounceThreshold;
    w.world.setGravity(toBt(s.gravity));
    w.world.setForceUpdateAllAabbs(false);

    // Example: a ball-ball restitution of 0.81 gives each ball 0.9, and 0.9 * 0.9 = 0.81. With a
    // cushion setting of 0.6 the cushion gets 0.6 / 0.9 = 0.667, so ball times cushion is 0.6
    // again. Both ball-ball settings must be above zero, as the cushion values are divided by
    // their roots.
    w.ballRestitution = std::sqrt(s.ballBallRestitution);
    w.ballFriction = std::sqrt(s.ballBallFriction);
    w.cushionRestitution = std::min(s.ballBallRestitution, s.ballCushionRestitution) / w.ballRestitution;
    w.cushionFriction = std::max(s.ballBallFriction, s.ballCushionFriction) / w.ballFriction;

    for (const TableWall& wall : geometry.walls()) {
        Vec2 along = wall.b - wall.a;
        float length = along.length();
        Vec2 u = along / length;
        // The box lies to the right of the direction from a to b, with its face on the wall line.
        // From (0,0) to (4,0) with depth 1, the right is (0,-1) and the centre (2,-0.5), so the
        // face stays at y = 0. A wall needs a length above zero.
        Vec2 mid = (wall.a + wall.b) * 0.5f + Vec2{u.y, -u.x} * (geometry.cushionDepth / 2);
        Vec3 half{length / 2, geometry.cushionDepth / 2, geometry.cushionHeight / 2};
        auto box = std::make_unique<btBoxShape>(toBt(half));
        // Bullet takes the margin out of the box's half sizes, so a margin above the smallest one
        // would make the inner box negative.
        box->setMargin(std::min({s.boxMargin, half.x, half.y, half.z}));
        btTransform pose(btQuaternion(btVector3(0, 0, 1), std::atan2(u.y, u.x)),
                         btVector3(mid.x, mid.y, geometry.ballZ));
        w.addStatic(box.get(), pose, 0, w.cushionRestitution, w.cushionFriction);
        w.shapes.push_back(std::move(box));
    }
    for (int i = 0; i < 6; ++i) {
        auto sphere = std::make_unique<btSphereShape>(geometry.fallTriggerRadius(i));
        Vec2 c = geometry.pocket(i).holeCentre;
        // Overlaps with a pocket are detected but push nothing, so a ball passes through.
        w.addStatic(sphere.get(),
                    btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, geometry.ballZ)),
                    btCollisionObject::CF_NO_CONTACT_RESPONSE, 0, 0);
        w.shapes.push_back(std::move(sphere));
    }
    auto ball = std::make_unique<btSphereShape>(s.ballRadius);
    w.ballShape = ball.get();
    w.shapes.push_back(std::move(ball));
}

// Defined here because unique_ptr needs the complete World to delete it.
BareBulletTable::~BareBulletTable() = default;

void BareBulletTable::addBall(Vec2 at) {
    World& w = *world_;
    btVector3 inertia(0, 0, 0);
    w.ballShape->calculateLocalInertia(w.settings.ballMass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(w.settings.ballMass, nullptr, w.ballShape, inertia);
    info.m_startWorldTransform.setIdentity();
    info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, TableGeometry{}.ballZ));
    info.m_restitution = w.ballRestitution;
    info.m_friction = w.ballFriction;
    auto* body = new btRigidBody(info);
    body->setContactProcessingThreshold(0);
    body->setSleepingThresholds(0, 0);
    body->setDamping(0, 0);
    body->setLinearFactor(btVector3(1, 1, 0)); // the depth is locked
    // A sphere has equal inertia about every axis, so its gyroscopic term is zero and can be left
    // out.
    body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    body->forceActivationState(DISABLE_DEACTIVATION);
    w.world.addRigidBody(body, 1, -1);
    w.balls.push_back(body);
}

void BareBulletTable::setVelocity(int ball, Vec3 velocity) {
    world_->balls[std::size_t(ball)]->setLinearVelocity(toBt(velocity));
}

Vec3 BareBulletTable::position(int ball) const {
    const btVector3& p = world_->balls[std::size_t(ball)]->getWorldTransform().getOrigin();
    return {float(p.x()), float(p.y()), float(p.z())};
}

void BareBulletTable::step(float dt) {
    BulletCombineRules rules;
    float h = world_->settings.maxSubstepSeconds;
    // The small subtraction absorbs rounding: 0.02 / 0.005 may come out just above 4, and ceil
    // would then give 5 substeps. A limit of zero or less means one step.
    int n = h > 0 ? std::max(1, int(std::ceil(dt / h - 1e-3f))) : 1;
    // With 0 as the substep limit, Bullet advances by exactly the time passed and carries no
    // remainder into the next call.
    for (int i = 0; i < n; ++i)
        world_->world.stepSimulation(dt / float(n), 0, dt / float(n));
}

} // namespace zb::bench
