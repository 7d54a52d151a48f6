// PhysicsWorld's own face: settings, the collision matrix, registration of the components, stepping.
#include "platform/physics/physics_world.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_records.h"
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace zb {

using physics_detail::ColliderRecord;
using physics_detail::Entry;
using physics_detail::WorldState;

// Finds or creates the one Entry of an object. Entries live on the heap behind unique_ptr, so the
// raw pointers held by the map and the records stay valid when the vector grows.
physics_detail::Entry& physics_detail::WorldState::entryFor(Object& object) {
    auto it = byObject.find(&object);
    if (it != byObject.end())
        return *it->second;
    auto e = std::make_unique<Entry>();
    e->object = &object;
    Entry* raw = e.get();
    entries.push_back(std::move(e));
    byObject[&object] = raw;
    return *raw;
}

PhysicsWorld::PhysicsWorld(const TablePhysics& settings) : impl_(std::make_unique<WorldState>(settings)) {}

// Components may outlive the world. Clearing their back pointers keeps their later disable or
// destroy calls from reaching a dead world, and it has to happen while impl_ still exists.
PhysicsWorld::~PhysicsWorld() {
    for (auto& r : impl_->records)
        if (r->collider) {
            r->collider->world_ = nullptr;
            r->collider->record_ = nullptr;
        }
    for (auto& e : impl_->entries)
        if (e->body && e->body->world_ == this)
            e->body->world_ = nullptr;
}

const TablePhysics& PhysicsWorld::settings() const {
    return impl_->settings;
}

// Settings are stored first because configureBullet reads them from the state. The trigger flag is
// overwritten too, so a value given earlier through setQueriesHitTriggers is lost.
void PhysicsWorld::setSettings(const TablePhysics& settings) {
    impl_->settings = settings;
    impl_->queriesHitTriggers = settings.queriesHitTriggers;
    physics_detail::configureBullet(*impl_);
    for (auto& e : impl_->entries)
        e->dirty = true; // margins, gravity and the cloth may have changed
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->settings.gravity;
}

// Lighter than setSettings: shapes do not depend on gravity, so bodies are only flagged to have
// their settings applied again and no entry is marked for rebuilding.
void PhysicsWorld::setGravity(Vec3 gravity) {
    impl_->settings.gravity = gravity;
    physics_detail::configureBullet(*impl_);
    for (auto& e : impl_->entries)
        if (e->body)
            e->body->settingsDirty_ = true;
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return;
    // The matrix is kept symmetric because layersCollide reads just one row. For layers 3 and 5
    // this changes bit 5 of row 3 and bit 3 of row 5.
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->collideMask[std::size_t(x)] &= ~(1u << unsigned(y));
        else
            impl_->collideMask[std::size_t(x)] |= 1u << unsigned(y);
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    // Without this range test layersCollide would wrap the index, and layer 35 would answer for
    // layer 3.
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return !impl_->layersCollide(a, b);
}

int layerMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (auto name : layerNames)
        mask |= layerBit(Engine::nameToLayer(name)); // unknown names (-1) add nothing
    return mask;
}

bool PhysicsWorld::queriesHitTriggers() const {
    return impl_->queriesHitTriggers;
}
void PhysicsWorld::setQueriesHitTriggers(bool hit) {
    impl_->queriesHitTriggers = hit;
}

// ---- registration ----

void PhysicsWorld::colliderEnabled(Collider& collider) {
    // Enabling twice must not create a second record, or queries would report the collider twice.
    if (collider.world_ == this && collider.record_)
        return;
    Entry& e = impl_->entryFor(collider.object());
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &collider;
    rec->entry = &e;
    rec->serial = impl_->nextSerial++;
    e.colliders.push_back(rec.get());
    e.dirty = true;
    collider.world_ = this;
    collider.record_ = rec.get();
    // The entry and the collider took their raw pointers before this move; the record itself stays
    // where it is on the heap. Appending with a rising serial keeps the list in serial order.
    impl_->records.push_back(std::move(rec));
}

// The record is only emptied here, not removed, since the entry and the list still point to it.
// Queries skip it, and the dirty entry is rebuilt before the next step.
void PhysicsWorld::colliderDisabled(Collider& collider) {
    if (collider.record_) {
        collider.record_->collider = nullptr;
        if (collider.record_->entry)
            collider.record_->entry->dirty = true;
    }
    collider.record_ = nullptr;
    collider.world_ = nullptr;
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    if (collider.record_ && collider.record_->entry)
        collider.record_->entry->dirty = true;
}

void PhysicsWorld::bodyEnabled(Rigidbody& body) {
    Entry& e = impl_->entryFor(body.object());
    e.body = &body;
    e.dirty = true;
    body.world_ = this;
}

void PhysicsWorld::bodyDisabled(Rigidbody& body) {
    auto it = impl_->byObject.find(&body.object());
    // Another body may have taken over the entry, and that one must stay registered. The entry
    // itself is kept, as the object's colliders still use it.
    if (it != impl_->byObject.end() && it->second->body == &body) {
        it->second->body = nullptr;
        it->second->dirty = true;
    }
    body.world_ = nullptr;
}

// Cuts the links in both directions, so the components' own teardown finds no world to report to.
// The emptied entry stays in the list, marked dirty for the next step.
void PhysicsWorld::objectDestroyed(Object& object) {
    auto it = impl_->byObject.find(&object);
    if (it == impl_->byObject.end())
        return;
    Entry* e = it->second;
    for (auto* r : e->colliders)
        if (r->collider) {
            r->collider->record_ = nullptr;
            r->collider->world_ = nullptr;
            r->collider = nullptr;
        }
    if (e->body)
        e->body->world_ = nullptr;
    e->body = nullptr;
    e->object = nullptr;
    e->dirty = true;
    // The key is an address that a new object may reuse. Erasing it makes entryFor create a fresh
    // entry instead of returning the dead one.
    impl_->byObject.erase(it);
}

// ---- stepping ----

int PhysicsWorld::substepsPerStep(float dt) const {
    float h = impl_->settings.maxSubstepSeconds;
    if (!(dt > 0) || !(h > 0))
        return 1;
    // The small allowance stops float error from adding a substep: a ratio of 4.0004 becomes
    // 3.9996 at most after rounding down and gives 4, not 5. A ratio of 3.33 also gives 4.
    return std::max(1, int(std::ceil(dt / h - 1e-3f)));
}

void PhysicsWorld::physicsStep(Engine& engine, float stepSeconds) {
    if (!impl_->adopted) {
        // Components enabled before this world joined the engine.
        impl_->adopted = true;
        // Components that already have a world registered themselves through their enable hook and
        // are skipped. The search runs once; later components register on their own.
        for (auto* b : engine.findComponents<Rigidbody>())
            if (!b->world_ && b->isActiveAndEnabled())
                bodyEnabled(*b);
        for (auto* c : engine.findComponents<Collider>())
            if (!c->world_ && c->isActiveAndEnabled())
                colliderEnabled(*c);
    }
    step(stepSeconds);
}

void PhysicsWorld::step(float dt) {
    // A zero, negative or NaN step does nothing at all, so no events are delivered for it.
    if (dt > 0)
        physics_detail::runStep(*impl_, dt, substepsPerStep(dt));
}

} // namespace zb
