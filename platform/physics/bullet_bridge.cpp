// PhysicsWorld on Bullet: building bodies from the components, stepping, syncing transforms, gathering
// events.
#include "platform/physics/box_collider.h"
#include "platform/physics/cloth_model.h"
#include "platform/physics/physics_records.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace zb {

using physics_detail::ColliderRecord;
using physics_detail::Entry;
using physics_detail::TouchSample;
using physics_detail::WorldState;

namespace {

btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 toVec(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat toQuat(const btQuaternion& q) {
    return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}

ColliderRecord* recordOf(const btCollisionObject* o) {
    return o ? static_cast<ColliderRecord*>(o->getUserPointer()) : nullptr;
}

// Contact values of two colliders, by their materials' combine modes.
btScalar combinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    auto* ra = recordOf(a);
    auto* rb = recordOf(b);
    if (!ra || !rb || !ra->collider || !rb->collider)
        return 0;
    const auto& ma = ra->collider->material();
    const auto& mb = rb->collider->material();
    return std::clamp(combinePhysicsValues(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine),
                      0.0f, 1.0f);
}

btScalar combinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    auto* ra = recordOf(a);
    auto* rb = recordOf(b);
    if (!ra || !rb || !ra->collider || !rb->collider)
        return 0;
    const auto& ma = ra->collider->material();
    const auto& mb = rb->collider->material();
    return std::clamp(combinePhysicsValues(ma.friction, ma.frictionCombine, mb.friction, mb.frictionCombine),
                      0.0f, 10.0f);
}

// Rolling is the cloth model's business; Bullet's rolling and spinning friction stay off.
btScalar noFriction(const btCollisionObject*, const btCollisionObject*) {
    return 0;
}

Vec3 clampLength(Vec3 v, float max) {
    float l2 = v.sqrLength();
    if (max >= 0 && l2 > max * max)
        return v * (max / std::sqrt(l2));
    return v;
}

Vec3 linearFactor(RigidbodyConstraints c) {
    return {hasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            hasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            hasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

Vec3 angularFactor(RigidbodyConstraints c) {
    return {hasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            hasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            hasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Local offset of a collider's shape from its object's origin (in the object's rotated frame).
btTransform shapeOffset(const Collider& c) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(toBt(scale(c.object().lossyScale(), c.center())));
    return t;
}

btTransform poseOf(const Object& o) {
    return btTransform(toBt(o.rotation()), toBt(o.position()));
}

// A body off the cloth (a ball in the net) that comes to rest is held fixed while it sleeps: Bullet would
// wake a sleeping body whenever a body it touches is awake, and the first step after each wake nudged it
// again, so a stack of balls never came to rest. Held, it has no mass for the solver (it stops the bodies
// that meet it and is never woken by them); only game code (a push, a wake, a move) sets it free.
void putToSleep(btRigidBody& rb, bool onCloth) {
    rb.setLinearVelocity({0, 0, 0});
    rb.setAngularVelocity({0, 0, 0});
    if (!onCloth) {
        rb.setMassProps(0, btVector3(0, 0, 0)); // marks it static
        rb.updateInertiaTensor();
        rb.setCompanionId(-1); // no solver body left over from its last island
    }
    rb.forceActivationState(ISLAND_SLEEPING);
}

void wake(btRigidBody& rb) {
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
}

bool heldAtRest(const btCollisionObject& o) {
    return (o.getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) && btRigidBody::upcast(&o);
}

bool asleep(const btCollisionObject& o) {
    return o.getActivationState() == ISLAND_SLEEPING;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------

class PhysicsDispatcher : public btCollisionDispatcher {
public:
    PhysicsDispatcher(btCollisionConfiguration* config, WorldState& impl)
        : btCollisionDispatcher(config), impl_(impl) {
        setNearCallback(&PhysicsDispatcher::nearCallback);
    }

private:
    // Layers and trigger rules are checked on every pass, so a layer change acts at once (the broadphase
    // only filters pairs when they first overlap). A pair that may not touch loses its old contact points.
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        auto& self = static_cast<PhysicsDispatcher&>(dispatcher);
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!self.mayTouch(recordOf(a), recordOf(b))) {
            if (pair.m_algorithm) {
                btManifoldArray& manifolds = self.manifolds_;
                manifolds.resize(0); // keeps its capacity
                pair.m_algorithm->getAllContactManifolds(manifolds);
                for (int i = 0; i < manifolds.size(); ++i)
                    manifolds[i]->clearManifold();
            }
            return;
        }
        self.releaseIfStruck(recordOf(a), recordOf(b));
        self.releaseIfStruck(recordOf(b), recordOf(a));
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }

    bool mayTouch(const ColliderRecord* a, const ColliderRecord* b) const;
    // A body held at rest that a moving body comes to is set free before the contact is solved, so the
    // impact moves it as it would any sleeping body.
    void releaseIfStruck(const ColliderRecord* held, const ColliderRecord* other) const;

    WorldState& impl_;
    btManifoldArray manifolds_; // scratch for nearCallback
};

// Bullet's world with three passes trimmed to what this table needs; each gives the same result as
// Bullet's own.
class TableDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Bullet refreshes the bounds of every active object before each collision pass, and a static object
    // stays active for good: the table's walls and pockets had their bounds recomputed and re-entered in
    // the broadphase every substep. Static objects only move when game code moves them (teleport updates
    // their bounds there), so the pass leaves them out.
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            bool staticObject = o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT &&
                                (o->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT);
            if (o->isActive() && !staticObject)
                updateSingleAabb(o);
        }
    }

protected:
    // Without continuous collision detection the predictive pass only resets each body's hit fraction
    // (it predicts every body's motion to throw it away).
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
                btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
                return;
            }
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            m_nonStaticRigidBodies[i]->setHitFraction(1);
    }

    // The balls on the cloth stand still while Bullet steps (the ball solver moved them already): damping
    // leaves a still body still, and a still sphere's predicted pose has the bounds it has now, which is
    // all the collision pass reads of it (the integration pass writes its pose afresh).
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || stillSphere(*body))
                continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }

private:
    static bool stillSphere(const btRigidBody& body) {
        const btVector3 zero(0, 0, 0);
        return body.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
               body.getLinearVelocity() == zero && body.getAngularVelocity() == zero;
    }
};

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, 4.2 MiB touched up front.
// A table with sixteen balls, its walls, pockets and net needs at most about forty of each (41 seen over
// 200 matches against the computer); a pool that runs out hands further ones to the heap.
btDefaultCollisionConstructionInfo tablePools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct physics_detail::WorldState::Bullet {
    explicit Bullet(WorldState& impl)
        : config(tablePools()), dispatcher(&config, impl), world(&dispatcher, &broadphase, &solver, &config) {
    }
    btDefaultCollisionConfiguration config;
    PhysicsDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    TableDynamicsWorld world;
};

namespace {

// 0: static, 1: kinematic body, 2: dynamic body.
int bodyKind(const ColliderRecord& r) {
    const Entry* e = r.entry;
    if (!e || !e->rigid)
        return 0;
    return e->builtKinematic ? 1 : 2;
}

} // namespace

bool PhysicsDispatcher::mayTouch(const ColliderRecord* a, const ColliderRecord* b) const {
    if (!a || !b || !a->collider || !b->collider || a->entry == b->entry)
        return false;
    // Balls on the cloth meet each other and the walls in their own solver, at the moment of impact (the
    // most common pair here, so it is looked at first).
    auto clothBall = [](const ColliderRecord* r) { return r->inBody && r->entry->clothBall; };
    if ((clothBall(a) && (clothBall(b) || b->solverWall >= 0)) || (clothBall(b) && a->solverWall >= 0))
        return false;
    if (!impl_.layersCollide(a->entry->layer, b->entry->layer))
        return false;
    int ka = bodyKind(*a), kb = bodyKind(*b);
    // A body held at rest stays where it is: the solid world around it need not hold it.
    auto heldStill = [](const ColliderRecord* r) { return r->entry->rigid && heldAtRest(*r->entry->rigid); };
    if ((heldStill(a) && kb == 0 && !b->builtTrigger) || (heldStill(b) && ka == 0 && !a->builtTrigger))
        return false;
    if (a->builtTrigger || b->builtTrigger)
        return ka > 0 || kb > 0; // triggers need a body on one side
    return ka == 2 || kb == 2;   // contacts need a dynamic body on one side
}

// ---------------------------------------------------------------------------------------------------------

namespace physics_detail {

struct Builder {
    WorldState& w;
    btDiscreteDynamicsWorld& world;

    btCollisionShape* makeShape(const Collider& c) const {
        if (c.shape() == ColliderShape::Sphere)
            return new btSphereShape(std::max(static_cast<const SphereCollider&>(c).worldRadius(), 1e-6f));
        Vec3 h = static_cast<const BoxCollider&>(c).worldHalfExtents();
        h = {std::max(h.x, 1e-6f), std::max(h.y, 1e-6f), std::max(h.z, 1e-6f)};
        auto* box = new btBoxShape(toBt(h));
        box->setMargin(std::min({w.settings.boxMargin, h.x, h.y, h.z})); // the queries use the same rounding
        return box;
    }

    void destroyBullet(Entry& e) const {
        w.wallsDirty = true;
        for (auto* r : e.colliders) {
            if (r->object) {
                world.removeCollisionObject(r->object);
                delete r->object;
                r->object = nullptr;
            }
        }
        if (e.rigid) {
            world.removeRigidBody(e.rigid);
            delete e.rigid;
            e.rigid = nullptr;
        }
        delete e.compound;
        e.compound = nullptr;
        for (auto* r : e.colliders) {
            delete r->shape;
            r->shape = nullptr;
            r->inBody = false;
            r->childIndex = -1;
        }
        e.clothBall = false;
    }

    void applyBodySettings(Entry& e) const {
        Rigidbody& b = *e.body;
        btRigidBody& rb = *e.rigid;
        rb.setLinearFactor(toBt(linearFactor(b.constraints())));
        rb.setAngularFactor(toBt(angularFactor(b.constraints())));
        if (!e.builtKinematic) {
            btVector3 inertia(0, 0, 0);
            float mass = std::max(b.mass(), 1e-6f);
            rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
            rb.setMassProps(mass, inertia);
            rb.updateInertiaTensor();
            b.inertia_ = toVec(inertia);
        }
        // A sphere's inertia is the same about every axis: the gyroscopic term is always zero.
        rb.setFlags((rb.getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        rb.setGravity(b.useGravity() && !e.builtKinematic ? toBt(w.settings.gravity) : btVector3(0, 0, 0));
        // A sphere whose depth is locked lies on the cloth.
        e.clothBall = false;
        if (!e.builtKinematic && b.rollsOnCloth() &&
            hasFlag(b.constraints(), RigidbodyConstraints::FreezePositionZ)) {
            ColliderRecord* only = nullptr;
            int solid = 0;
            for (auto* r : e.colliders)
                if (r->inBody) {
                    only = r;
                    ++solid;
                }
            if (solid == 1 && only->collider->shape() == ColliderShape::Sphere) {
                e.clothBall = true;
                e.ballRadius = static_cast<const SphereCollider*>(only->collider)->worldRadius();
            }
        }
    }

    void build(Entry& e) const {
        Object& o = *e.object;
        e.dirty = false;
        e.builtTemplate = o.isTemplate();
        e.layer = o.layer();
        e.builtScale = o.lossyScale();
        e.version = o.transformVersion();
        if (o.isTemplate())
            return;
        btTransform pose = poseOf(o);
        std::vector<ColliderRecord*> solid, triggers;
        for (auto* r : e.colliders) {
            if (!r->collider || !r->collider->isActiveAndEnabled())
                continue;
            r->builtTrigger = r->collider->isTrigger();
            r->shape = makeShape(*r->collider);
            (r->builtTrigger ? triggers : solid).push_back(r);
        }

        Rigidbody* b = e.body && e.body->isActiveAndEnabled() ? e.body : nullptr;
        if (b) {
            bool kinematic = b->isKinematic();
            e.builtKinematic = kinematic;
            btCollisionShape* shape = nullptr;
            if (solid.size() == 1 && solid[0]->collider->center() == Vec3{}) {
                shape = solid[0]->shape;
            } else {
                e.compound = new btCompoundShape(solid.size() > 1);
                for (std::size_t i = 0; i < solid.size(); ++i) {
                    e.compound->addChildShape(shapeOffset(*solid[i]->collider), solid[i]->shape);
                    solid[i]->childIndex = int(i);
                }
                shape = e.compound;
            }
            float mass = kinematic ? 0.0f : std::max(b->mass(), 1e-6f);
            btVector3 inertia(0, 0, 0);
            if (!kinematic)
                shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
            info.m_startWorldTransform = pose;
            e.rigid = new btRigidBody(info);
            e.rigid->setUserPointer(solid.empty() ? nullptr : solid[0]);
            if (kinematic)
                e.rigid->setCollisionFlags(e.rigid->getCollisionFlags() |
                                           btCollisionObject::CF_KINEMATIC_OBJECT);
            // No speculative contacts and no Bullet sleeping: both skew rebounds of small fast balls.
            e.rigid->setContactProcessingThreshold(0);
            e.rigid->setSleepingThresholds(0, 0);
            e.rigid->setDamping(0, 0);
            for (auto* r : solid)
                r->inBody = true;
            world.addRigidBody(e.rigid, 1, -1);
            applyBodySettings(e);
            b->settingsDirty_ = false;
            if (!kinematic) {
                e.rigid->setLinearVelocity(toBt(scale(b->velocity_, linearFactor(b->constraints()))));
                e.rigid->setAngularVelocity(
                    toBt(scale(b->angularVelocity_, angularFactor(b->constraints()))));
            }
            b->velocityDirty_ = false;
            if (kinematic)
                e.rigid->forceActivationState(DISABLE_DEACTIVATION);
            else if (b->sleeping_)
                putToSleep(*e.rigid, e.clothBall);
            else
                wake(*e.rigid);
        } else {
            for (auto* r : solid) {
                r->object = new btCollisionObject();
                r->object->setCollisionShape(r->shape);
                r->object->setWorldTransform(pose * shapeOffset(*r->collider));
                r->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                r->object->setUserPointer(r);
                r->object->setContactProcessingThreshold(0);
                world.addCollisionObject(r->object, 1, -1);
            }
        }
        for (auto* r : triggers) {
            r->object = new btCollisionObject();
            r->object->setCollisionShape(r->shape);
            r->object->setWorldTransform(pose * shapeOffset(*r->collider));
            int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
            flags |= e.rigid ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            r->object->setCollisionFlags(flags);
            if (e.rigid)
                r->object->forceActivationState(DISABLE_DEACTIVATION);
            r->object->setUserPointer(r);
            r->object->setContactProcessingThreshold(0);
            world.addCollisionObject(r->object, 1, -1);
        }
    }
};

} // namespace physics_detail

void PhysicsDispatcher::releaseIfStruck(const ColliderRecord* held, const ColliderRecord* other) const {
    // Slower than this a touch is a neighbour settling (its speed flickers by about g per substep), not an
    // impact.
    constexpr float kStrikeSpeed = 0.5f;
    btRigidBody* rb = held->entry->rigid;
    const btRigidBody* mover = other->entry->rigid;
    if (!rb || !heldAtRest(*rb) || !mover || asleep(*mover) || heldAtRest(*mover) ||
        mover->getLinearVelocity().length2() < kStrikeSpeed * kStrikeSpeed)
        return;
    physics_detail::Builder{impl_, impl_.bt->world}.applyBodySettings(*held->entry); // its mass back
    wake(*rb);
}

// ---------------------------------------------------------------------------------------------------------

physics_detail::WorldState::WorldState(const TablePhysics& s)
    : settings(s), queriesHitTriggers(s.queriesHitTriggers) {
    collideMask.fill(~0u);
    bt = std::make_unique<Bullet>(*this);
    gCalculateCombinedRestitutionCallback = &combinedRestitution;
    gCalculateCombinedFrictionCallback = &combinedFriction;
    gCalculateCombinedRollingFrictionCallback = &noFriction;
    gCalculateCombinedSpinningFrictionCallback = &noFriction;
    configureBullet(*this);
}

physics_detail::WorldState::~WorldState() {
    physics_detail::Builder builder{*this, bt->world};
    for (auto& e : entries)
        builder.destroyBullet(*e);
}

namespace physics_detail {

void configureBullet(WorldState& w) {
    const TablePhysics& s = w.settings;
    btDiscreteDynamicsWorld& world = w.bt->world;
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = std::max(1, s.solverIterations);
    // Always split position correction from velocity: Bullet's default (-0.04) pushes shallow overlaps
    // apart through the velocity, which adds energy to every ball contact.
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = 0;
    info.m_restitutionVelocityThreshold = s.bounceThreshold;
    world.setGravity(toBt(s.gravity));
    // Static colliders only move when game code moves them, and then their bounds are updated there.
    world.setForceUpdateAllAabbs(false);
}

} // namespace physics_detail

namespace physics_detail {

struct Stepper {
    WorldState& w;
    btDiscreteDynamicsWorld& world;
    Builder builder;

    void rebuild(Entry& e) {
        builder.destroyBullet(e);
        auto& recs = e.colliders;
        for (auto it = recs.begin(); it != recs.end();) {
            if (!(*it)->collider) {
                w.tracker.forget((*it)->serial);
                ColliderRecord* dead = *it;
                it = recs.erase(it);
                auto& all = w.records;
                all.erase(std::remove_if(all.begin(), all.end(), [&](auto& p) { return p.get() == dead; }),
                          all.end());
            } else {
                ++it;
            }
        }
        if (e.object)
            builder.build(e);
    }

    void teleport(Entry& e) {
        Object& o = *e.object;
        btTransform pose = poseOf(o);
        if (e.rigid) {
            e.rigid->setWorldTransform(pose);
            e.rigid->setInterpolationWorldTransform(pose);
            e.rigid->updateInertiaTensor();
            world.updateSingleAabb(e.rigid);
        }
        for (auto* r : e.colliders)
            if (r->object && r->collider) {
                r->object->setWorldTransform(pose * shapeOffset(*r->collider));
                r->object->setInterpolationWorldTransform(r->object->getWorldTransform());
                world.updateSingleAabb(r->object);
                w.wallsDirty = true;
            }
        e.version = o.transformVersion();
    }

    void syncIn() {
        for (std::size_t i = 0; i < w.entries.size();) {
            Entry& e = *w.entries[i];
            if (e.object && !e.dirty) {
                Object& o = *e.object;
                bool kinematicChanged = e.body && e.rigid && e.body->isKinematic() != e.builtKinematic;
                bool bodyChanged = !e.builtTemplate && (e.body != nullptr) != (e.rigid != nullptr);
                if (kinematicChanged || bodyChanged || !(o.lossyScale() == e.builtScale) ||
                    o.isTemplate() != e.builtTemplate)
                    e.dirty = true;
            }
            if (e.dirty)
                rebuild(e);
            if (e.colliders.empty() && !e.body) { // nothing of this object is left in the world
                if (e.object)
                    w.byObject.erase(e.object);
                w.entries.erase(w.entries.begin() + std::ptrdiff_t(i));
                continue;
            }
            ++i;
        }
        for (auto& ep : w.entries) {
            Entry& e = *ep;
            if (!e.object || e.object->isTemplate())
                continue;
            Object& o = *e.object;
            e.layer = o.layer();
            if (o.transformVersion() != e.version)
                teleport(e);
            e.moving = false;
            Rigidbody* b = e.body;
            if (!b || !e.rigid)
                continue;
            btRigidBody& rb = *e.rigid;
            if (b->settingsDirty_) {
                builder.applyBodySettings(e);
                b->settingsDirty_ = false;
            }
            if (b->sleepRequested_) {
                rb.setLinearVelocity({0, 0, 0});
                rb.setAngularVelocity({0, 0, 0});
                if (!e.builtKinematic)
                    putToSleep(rb, e.clothBall);
                b->sleepRequested_ = false;
            }
            if (b->wakeRequested_) {
                if (heldAtRest(rb))
                    builder.applyBodySettings(e); // its mass back
                if (e.builtKinematic)
                    rb.forceActivationState(DISABLE_DEACTIVATION);
                else
                    wake(rb);
                b->wakeRequested_ = false;
            }
            if (b->velocityDirty_) {
                if (!e.builtKinematic) {
                    rb.setLinearVelocity(toBt(scale(b->velocity_, linearFactor(b->constraints()))));
                    rb.setAngularVelocity(toBt(scale(b->angularVelocity_, angularFactor(b->constraints()))));
                }
                b->velocityDirty_ = false;
            }
            if (b->movePosition_ || b->moveRotation_) {
                Vec3 to = b->movePosition_.value_or(o.position());
                Quat rot = b->moveRotation_.value_or(o.rotation());
                b->movePosition_.reset();
                b->moveRotation_.reset();
                if (e.builtKinematic) {
                    e.moving = true;
                    e.moveFrom = o.position();
                    e.rotateFrom = o.rotation();
                    e.moveTo = to;
                    e.rotateTo = rot;
                } else {
                    o.setPosition(to);
                    o.setRotation(rot);
                    teleport(e);
                }
            }
        }
    }

    physics_detail::ClothParams cloth() const {
        const auto& s = w.settings;
        return {s.clothDirection.normalized(), s.clothGravity, s.slidingFriction, s.rollingResistance,
                s.spinDeceleration};
    }

    // Velocities the game asked for, forces, drag and the cloth, before one substep.
    void prepare(Entry& e, bool first, float h, const physics_detail::ClothParams& clothParams) {
        btRigidBody& rb = *e.rigid;
        Rigidbody& b = *e.body;
        if (asleep(rb)) {
            e.velocityBefore = {};
            e.angularVelocityBefore = {};
            return;
        }
        Vec3 lf = linearFactor(b.constraints());
        Vec3 af = angularFactor(b.constraints());
        Vec3 v = toVec(rb.getLinearVelocity());
        Vec3 wv = toVec(rb.getAngularVelocity());
        float invMass = 1.0f / std::max(b.mass(), 1e-6f);
        auto invInertia = [&](Vec3 l) { return toVec(rb.getInvInertiaTensorWorld() * toBt(l)); };
        if (first) {
            v += scale(b.impulse_ * invMass + b.velocityChange_, lf);
            wv += scale(invInertia(b.angularImpulse_) + b.angularVelocityChange_, af);
        }
        v += scale((b.force_ * invMass + b.acceleration_) * h, lf);
        wv += scale((invInertia(b.torque_) + b.angularAcceleration_) * h, af);
        v *= std::max(0.0f, 1.0f - b.drag() * h);
        wv *= std::max(0.0f, 1.0f - b.angularDrag() * h);
        if (e.clothBall) {
            physics_detail::BallMotion ball{v, wv};
            physics_detail::applyCloth(ball, e.ballRadius, clothParams, h);
            v = ball.velocity;
            wv = scale(ball.angularVelocity, af);
        }
        wv = clampLength(wv, b.maxAngularVelocity());
        rb.setLinearVelocity(toBt(v));
        rb.setAngularVelocity(toBt(wv));
        e.velocityBefore = v;
        e.angularVelocityBefore = wv;
    }

    // The static walls the ball solver meets: upright boxes (turned about z only) and spheres.
    void buildWalls() {
        w.wallsDirty = false;
        for (auto& r : w.records) // (the old list may name records freed since)
            r->solverWall = -1;
        w.walls.clear();
        w.wallRecords.clear();
        for (auto& rec : w.records) {
            ColliderRecord& r = *rec;
            if (!r.collider || !r.object || r.builtTrigger || (r.entry && r.entry->rigid))
                continue;
            const btTransform& t = r.object->getWorldTransform();
            SolverWall wall;
            wall.centre = toVec(t.getOrigin());
            wall.material = r.collider->material();
            wall.layer = r.entry ? r.entry->layer : 0;
            if (r.collider->shape() == ColliderShape::Sphere) {
                wall.isBox = false;
                wall.radius = static_cast<const btSphereShape*>(r.shape)->getRadius();
                wall.zMin = wall.centre.z - wall.radius;
                wall.zMax = wall.centre.z + wall.radius;
                wall.boundsMin = {wall.centre.x - wall.radius, wall.centre.y - wall.radius};
                wall.boundsMax = {wall.centre.x + wall.radius, wall.centre.y + wall.radius};
            } else {
                const btMatrix3x3& m = t.getBasis();
                if (std::abs(m[2][2] - 1) > 1e-5f) // tilted out of the table plane: Bullet keeps it
                    continue;
                auto* box = static_cast<const btBoxShape*>(r.shape);
                Vec3 half = toVec(box->getHalfExtentsWithMargin());
                float rounding = float(box->getMargin());
                wall.axisX = Vec2{float(m[0][0]), float(m[1][0])}.normalized();
                wall.inner = {std::max(0.0f, half.x - rounding), std::max(0.0f, half.y - rounding)};
                wall.rounding = rounding;
                wall.zMin = wall.centre.z - half.z;
                wall.zMax = wall.centre.z + half.z;
                float ex = std::abs(wall.axisX.x) * half.x + std::abs(wall.axisX.y) * half.y;
                float ey = std::abs(wall.axisX.y) * half.x + std::abs(wall.axisX.x) * half.y;
                wall.boundsMin = {wall.centre.x - ex, wall.centre.y - ey};
                wall.boundsMax = {wall.centre.x + ex, wall.centre.y + ey};
            }
            r.solverWall = int(w.walls.size());
            w.walls.push_back(wall);
            w.wallRecords.push_back(&r);
        }
    }

    static ColliderRecord* ballRecord(const Entry& e) {
        for (auto* r : e.colliders)
            if (r->inBody)
                return r;
        return nullptr;
    }

    // What the ball solver keeps of each ball on the cloth for a whole step: its size, mass, locks,
    // material and layer (only syncIn, before the step, changes them).
    void loadBalls(const std::vector<Entry*>& balls) {
        auto& sb = w.solverBalls;
        sb.resize(balls.size());
        for (std::size_t i = 0; i < balls.size(); ++i) {
            const Entry& e = *balls[i];
            const btRigidBody& rb = *e.rigid;
            SolverBall& b = sb[i];
            b.radius = e.ballRadius;
            b.invMass = float(rb.getInvMass());
            b.invInertia = float(rb.getInvInertiaDiagLocal().x());
            b.linearFactor = toVec(rb.getLinearFactor());
            b.angularFactor = toVec(rb.getAngularFactor());
            b.maxAngularVelocity = e.body->maxAngularVelocity();
            ColliderRecord* r = ballRecord(e);
            b.material = r && r->collider ? r->collider->material() : PhysicsMaterial{};
            b.layer = e.layer;
        }
        const auto& s = w.settings;
        solverParams.bounceThreshold = s.bounceThreshold;
        solverParams.speedDependentBallFriction = s.speedDependentBallFriction;
        solverParams.unitsPerMetre = s.unitsPerMetre;
        solverParams.proximity = s.contactOffset;
    }

    // One substep of the balls on the cloth: moved and their impacts resolved by the ball solver. Bullet
    // then steps the rest of the world with those balls held still where the solver left them.
    void solveBalls(const std::vector<Entry*>& balls, float h) {
        auto& sb = w.solverBalls;
        for (std::size_t i = 0; i < balls.size(); ++i) {
            const btRigidBody& rb = *balls[i]->rigid;
            SolverBall& b = sb[i];
            const btTransform& t = rb.getWorldTransform();
            b.position = toVec(t.getOrigin());
            b.rotation = toQuat(t.getRotation());
            bool resting = asleep(rb);
            b.velocity = resting ? Vec3{} : toVec(rb.getLinearVelocity());
            b.angularVelocity = resting ? Vec3{} : toVec(rb.getAngularVelocity());
            b.woken = b.moved = false;
        }
        w.solverContacts.clear();
        w.solverNear.clear();
        w.ballSolver.advance(sb, w.walls, h, solverParams, w.solverContacts, w.solverNear);
        for (std::size_t i = 0; i < balls.size(); ++i) {
            btRigidBody& rb = *balls[i]->rigid;
            const SolverBall& b = sb[i];
            bool resting = asleep(rb);
            if (resting && !b.woken && b.velocity.sqrLength() == 0 && !b.moved)
                continue; // still where it was, and still asleep
            btTransform t(toBt(b.rotation), toBt(b.position));
            rb.setWorldTransform(t);
            rb.setInterpolationWorldTransform(t);
            rb.setLinearVelocity({0, 0, 0});
            rb.setAngularVelocity({0, 0, 0});
            if (b.woken && resting)
                wake(rb);
        }
    }

    SolverParams solverParams;

    // After Bullet's step: the balls take back their velocities, plus whatever Bullet's own contacts (with
    // bodies off the cloth) gave them.
    void restoreBalls(const std::vector<Entry*>& balls) {
        for (std::size_t i = 0; i < balls.size(); ++i) {
            btRigidBody& rb = *balls[i]->rigid;
            if (asleep(rb))
                continue;
            rb.setLinearVelocity(rb.getLinearVelocity() + toBt(w.solverBalls[i].velocity));
            rb.setAngularVelocity(rb.getAngularVelocity() + toBt(w.solverBalls[i].angularVelocity));
        }
    }

    // The solver's impacts and ongoing touches as samples for the contact tracker.
    void addSolverSamples(const std::vector<Entry*>& balls, float h) {
        auto add = [&](int ballA, int ballB, int wall, float distance, float time, float closing, Vec3 point,
                       Vec3 normal, float impulse, Vec3 beforeA, Vec3 beforeB, Vec3 afterA, Vec3 afterB) {
            ColliderRecord* ra = ballRecord(*balls[std::size_t(ballA)]);
            ColliderRecord* rb =
                ballB >= 0 ? ballRecord(*balls[std::size_t(ballB)]) : w.wallRecords[std::size_t(wall)];
            if (!ra || !rb || !ra->collider || !rb->collider)
                return;
            bool swap = ra->serial > rb->serial;
            TouchSample t;
            t.a = swap ? rb : ra;
            t.b = swap ? ra : rb;
            t.serialA = t.a->serial;
            t.serialB = t.b->serial;
            t.distance = distance;
            t.touchTime = std::min(time, h);
            t.closingSpeed = closing;
            t.point = point;
            t.normal = swap ? -normal : normal; // from b toward a
            t.impulse = impulse;
            t.velocityBeforeA = swap ? beforeB : beforeA;
            t.velocityBeforeB = swap ? beforeA : beforeB;
            t.velocityA = swap ? afterB : afterA;
            t.velocityB = swap ? afterA : afterB;
            w.samples.push_back(t);
        };
        for (const auto& c : w.solverContacts)
            add(c.ballA, c.ballB, c.wall, 0, c.time, c.closingSpeed, c.point, c.normal, c.impulse,
                c.velocityBeforeA, c.velocityBeforeB, c.velocityAfterA, c.velocityAfterB);
        for (const auto& p : w.solverNear) {
            Vec3 va = w.solverBalls[std::size_t(p.ballA)].velocity;
            Vec3 vb = p.ballB >= 0 ? w.solverBalls[std::size_t(p.ballB)].velocity : Vec3{};
            add(p.ballA, p.ballB, p.wall, p.distance, 0, p.closingSpeed, p.point, p.normal, 0, va, vb, va,
                vb);
        }
    }

    Vec3 velocityNow(const Entry* e) const {
        if (!e || !e->rigid || asleep(*e->rigid))
            return {};
        return toVec(e->rigid->getLinearVelocity());
    }

    ColliderRecord* recordFor(const btCollisionObject* o, int childIndex) const {
        ColliderRecord* r = recordOf(o);
        if (!r || !r->entry)
            return r;
        Entry& e = *r->entry;
        if (e.compound && o == e.rigid) {
            for (auto* c : e.colliders)
                if (c->inBody && c->childIndex == childIndex)
                    return c;
        }
        return r;
    }

    void scanContacts(int substep, float h) {
        auto& samples = w.samples;
        samples.clear();
        btDispatcher& dispatcher = *world.getDispatcher();
        int count = dispatcher.getNumManifolds();
        for (int k = 0; k < count; ++k) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(k);
            int points = m->getNumContacts();
            if (points == 0)
                continue;
            std::size_t firstOfManifold = samples.size();
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                ColliderRecord* r0 = recordFor(m->getBody0(), pt.m_index0);
                ColliderRecord* r1 = recordFor(m->getBody1(), pt.m_index1);
                if (!r0 || !r1 || !r0->collider || !r1->collider || r0 == r1)
                    continue;
                bool swap = r0->serial > r1->serial;
                ColliderRecord* a = swap ? r1 : r0;
                ColliderRecord* b = swap ? r0 : r1;
                Vec3 normal = toVec(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f); // from b toward a
                float distance = float(pt.getDistance());
                Vec3 point = (toVec(pt.getPositionWorldOnA()) + toVec(pt.getPositionWorldOnB())) * 0.5f;
                TouchSample* s = nullptr;
                for (std::size_t i = firstOfManifold; i < samples.size(); ++i)
                    if (samples[i].a == a && samples[i].b == b)
                        s = &samples[i];
                if (!s) {
                    samples.push_back({});
                    s = &samples.back();
                    s->a = a;
                    s->b = b;
                    s->serialA = a->serial;
                    s->serialB = b->serial;
                    s->trigger = a->builtTrigger || b->builtTrigger;
                    s->distance = distance;
                    s->point = point;
                    s->normal = normal;
                } else if (distance < s->distance) {
                    s->distance = distance;
                    s->point = point;
                    s->normal = normal;
                }
                s->impulse += float(pt.getAppliedImpulse());
            }
        }
        for (auto& s : samples) {
            const Entry* ea = s.a->entry;
            const Entry* eb = s.b->entry;
            bool bodyA = ea->rigid && (s.a->inBody || s.a->builtTrigger);
            bool bodyB = eb->rigid && (s.b->inBody || s.b->builtTrigger);
            s.velocityBeforeA = bodyA ? ea->velocityBefore : Vec3{};
            s.velocityBeforeB = bodyB ? eb->velocityBefore : Vec3{};
            s.velocityA = bodyA ? velocityNow(ea) : Vec3{};
            s.velocityB = bodyB ? velocityNow(eb) : Vec3{};
            float depth = std::max(0.0f, -s.distance);
            float closing = dot(s.velocityBeforeB - s.velocityBeforeA, s.normal);
            s.closingSpeed = closing;
            float since = closing > 1e-6f ? std::min(h, depth / closing) : 0.0f;
            s.touchTime = h - since;
        }
        addSolverSamples(w.stepBodies.clothBalls, h);
        w.tracker.update(substep, samples, w.settings.contactOffset, w.events);
    }

    void followBodies(Entry& e) {
        if (!e.rigid)
            return;
        for (auto* r : e.colliders)
            if (r->object && r->collider)
                r->object->setWorldTransform(e.rigid->getWorldTransform() * shapeOffset(*r->collider));
    }

    void syncOut(float dt) {
        for (auto& ep : w.entries) {
            Entry& e = *ep;
            if (!e.object || !e.rigid || !e.body)
                continue;
            Rigidbody& b = *e.body;
            btRigidBody& rb = *e.rigid;
            b.impulse_ = b.velocityChange_ = b.angularImpulse_ = b.angularVelocityChange_ = {};
            b.force_ = b.acceleration_ = b.torque_ = b.angularAcceleration_ = {};
            bool sleeping = asleep(rb);
            if (e.builtKinematic) {
                b.velocity_ = e.moving ? (e.moveTo - e.moveFrom) / dt : Vec3{};
                b.angularVelocity_ = {};
                b.sleeping_ = false;
                if (e.moving) {
                    e.object->setPosition(e.moveTo);
                    e.object->setRotation(e.rotateTo);
                    e.version = e.object->transformVersion();
                }
                e.moving = false;
                continue;
            }
            b.sleeping_ = sleeping;
            if (sleeping) {
                b.velocity_ = b.angularVelocity_ = {};
                b.sleepTimer_ = 0;
                continue;
            }
            Vec3 wv = clampLength(toVec(rb.getAngularVelocity()), b.maxAngularVelocity());
            b.velocity_ = toVec(rb.getLinearVelocity());
            b.angularVelocity_ = wv;
            const btTransform& t = rb.getWorldTransform();
            Vec3 stepFrom = e.object->position();
            Quat turnedFrom = e.object->rotation();
            e.object->setPosition(toVec(t.getOrigin()));
            e.object->setRotation(toQuat(t.getRotation()));
            e.version = e.object->transformVersion();
            // Falling asleep by itself: mass-normalised kinetic energy below the threshold for a while.
            float m = std::max(b.mass(), 1e-6f);
            float energy = 0;
            if (e.clothBall) {
                Vec3 wl = e.object->rotation().inverse() * wv;
                energy = 0.5f * b.velocity_.sqrLength() +
                         0.5f *
                             (b.inertia_.x * wl.x * wl.x + b.inertia_.y * wl.y * wl.y +
                              b.inertia_.z * wl.z * wl.z) /
                             m;
            } else {
                // Off the cloth a ball resting on others or in a corner sees its velocity flicker between
                // substeps (each contact forms only once it touches), so the motion over the whole step
                // is what counts.
                Vec3 moved = (e.object->position() - stepFrom) / dt;
                Quat turn = e.object->rotation() * turnedFrom.inverse();
                float turned = 2 * std::acos(std::min(1.0f, std::abs(turn.w))) / dt;
                float inertia = std::max({b.inertia_.x, b.inertia_.y, b.inertia_.z});
                energy = 0.5f * moved.sqrLength() + 0.5f * inertia * turned * turned / m;
            }
            if (energy < b.sleepThreshold()) {
                b.sleepTimer_ += dt;
                if (b.sleepTimer_ >= w.settings.sleepDelay) {
                    putToSleep(rb, e.clothBall);
                    b.velocity_ = b.angularVelocity_ = {};
                    b.sleeping_ = true;
                    b.sleepTimer_ = 0;
                }
            } else {
                b.sleepTimer_ = 0;
            }
        }
    }
};

} // namespace physics_detail

void physics_detail::runStep(WorldState& w, float dt, int n) {
    btDiscreteDynamicsWorld& world = w.bt->world;
    physics_detail::Stepper stepper{w, world, physics_detail::Builder{w, world}};
    stepper.syncIn();

    float h = dt / float(n);
    auto clothParams = stepper.cloth();
    if (w.wallsDirty)
        stepper.buildWalls();
    w.stepBodies.clear();
    auto& [dynamic, kinematic, followers, clothBalls] = w.stepBodies;
    for (auto& e : w.entries) {
        if (!e->rigid || !e->body)
            continue;
        (e->builtKinematic ? kinematic : dynamic).push_back(e.get());
        if (e->clothBall && !e->builtKinematic && Stepper::ballRecord(*e))
            clothBalls.push_back(e.get());
        for (auto* r : e->colliders)
            if (r->object) {
                followers.push_back(e.get());
                break;
            }
    }
    // Nothing awake and nothing moved by game code (syncIn woke whatever was touched): the step would
    // change nothing, so it is skipped.
    bool anyAwake = false;
    for (auto* e : kinematic)
        anyAwake = anyAwake || e->moving;
    for (auto* e : dynamic)
        anyAwake = anyAwake || !asleep(*e->rigid);
    if (!anyAwake) {
        stepper.syncOut(dt);
        w.deliverEvents();
        return;
    }
    // Bullet steps bodies only when some body off the cloth moves (a potted ball falling, a kinematic
    // body); the balls on the cloth are the ball solver's.
    bool bulletBodies = false;
    for (auto* e : kinematic)
        bulletBodies = bulletBodies || e->moving;
    for (auto* e : dynamic)
        bulletBodies = bulletBodies || (!e->clothBall && !asleep(*e->rigid));
    stepper.loadBalls(clothBalls);
    for (int i = 0; i < n; ++i) {
        for (auto* e : dynamic)
            stepper.prepare(*e, i == 0, h, clothParams);
        stepper.solveBalls(clothBalls, h);
        for (auto* e : kinematic) {
            if (e->moving) {
                float f = float(i + 1) / float(n);
                Vec3 p = lerp(e->moveFrom, e->moveTo, f);
                Quat q = slerp(e->rotateFrom, e->rotateTo, f);
                e->rigid->setWorldTransform(btTransform(toBt(q), toBt(p)));
                e->velocityBefore = (e->moveTo - e->moveFrom) / dt;
            } else {
                e->velocityBefore = {};
            }
        }
        if (bulletBodies)
            world.stepSimulation(h, 0, h);
        else // only the triggers to look at: no solver, no integration
            world.performDiscreteCollisionDetection();
        stepper.restoreBalls(clothBalls);
        for (auto* e : followers)
            stepper.followBodies(*e);
        stepper.scanContacts(i, h);
    }
    stepper.syncOut(dt);
    w.deliverEvents();
}

} // namespace zb
