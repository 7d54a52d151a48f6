// Delivery of the contact and trigger events gathered during a step.
#include "platform/core/log.h"
#include "platform/physics/collision_handler.h"
#include "platform/physics/physics_records.h"
#include "platform/physics/rigidbody.h"

#include <array>
#include <exception>
#include <string>

namespace zb {

using physics_detail::ColliderRecord;
using physics_detail::TouchEvent;
using physics_detail::WorldState;

namespace {

struct Target {
    Component* component;
    CollisionHandler* handler;
};

// Handlers are gathered first: a handler may add components to its object while we call it. An object
// rarely has more than a few, so they are gathered on the stack.
template <class Call> void callHandlers(Object& object, Call call) {
    constexpr std::size_t kOnStack = 8;
    std::array<Target, kOnStack> onStack{};
    std::vector<Target> more;
    std::size_t count = 0;
    for (auto& c : object.components())
        if (!c->isDestroyed() && c->enabled())
            if (auto* h = dynamic_cast<CollisionHandler*>(c.get())) {
                if (count < kOnStack)
                    onStack[count] = {c.get(), h};
                else
                    more.push_back({c.get(), h});
                ++count;
            }
    for (std::size_t i = 0; i < count; ++i) {
        const Target& t = i < kOnStack ? onStack[i] : more[i - kOnStack];
        if (t.component->isDestroyed())
            continue;
        try {
            call(*t.handler);
        } catch (const std::exception& e) {
            log::error(std::string("collision handler on \"") + object.name() + "\" failed: " + e.what());
        } catch (...) {
            log::error("collision handler on \"" + object.name() + "\" failed");
        }
    }
}

Rigidbody* bodyOf(const ColliderRecord& r) {
    return r.entry && r.inBody ? r.entry->body : nullptr;
}

Collision collisionFor(const TouchEvent& e, bool forA) {
    const auto& s = e.sample;
    Collision c;
    if (forA) {
        c.thisCollider = s.a->collider;
        c.collider = s.b->collider;
        c.rigidbody = bodyOf(*s.b);
        c.normal = s.normal;
        c.velocityBefore = s.velocityBeforeA;
        c.otherVelocityBefore = s.velocityBeforeB;
        c.velocity = s.velocityA;
        c.otherVelocity = s.velocityB;
    } else {
        c.thisCollider = s.b->collider;
        c.collider = s.a->collider;
        c.rigidbody = bodyOf(*s.a);
        c.normal = -s.normal;
        c.velocityBefore = s.velocityBeforeB;
        c.otherVelocityBefore = s.velocityBeforeA;
        c.velocity = s.velocityB;
        c.otherVelocity = s.velocityA;
    }
    c.point = s.point;
    c.relativeVelocity = c.otherVelocityBefore - c.velocityBefore;
    c.impulse = s.impulse;
    return c;
}

} // namespace

void physics_detail::WorldState::deliverEvents() {
    // The events of this step move to a buffer of their own (a handler may step the world again); that
    // buffer's capacity is handed back afterwards.
    std::vector<TouchEvent> pending = std::move(spareEvents);
    pending.clear();
    pending.swap(events);
    for (auto& e : pending) {
        // A handler earlier in the list may have taken a collider out of the world.
        auto alive = [&] { return e.sample.a->collider && e.sample.b->collider; };
        if (!alive())
            continue;
        Object& a = e.sample.a->collider->object();
        Object& b = e.sample.b->collider->object();
        if (e.sample.trigger) {
            callHandlers(a, [&](CollisionHandler& h) {
                if (alive())
                    e.begin ? h.onTriggerEnter(*e.sample.b->collider)
                            : h.onTriggerExit(*e.sample.b->collider);
            });
            callHandlers(b, [&](CollisionHandler& h) {
                if (alive())
                    e.begin ? h.onTriggerEnter(*e.sample.a->collider)
                            : h.onTriggerExit(*e.sample.a->collider);
            });
        } else {
            Collision forA = collisionFor(e, true);
            Collision forB = collisionFor(e, false);
            callHandlers(a, [&](CollisionHandler& h) {
                if (alive())
                    e.begin ? h.onCollisionEnter(forA) : h.onCollisionExit(forA);
            });
            callHandlers(b, [&](CollisionHandler& h) {
                if (alive())
                    e.begin ? h.onCollisionEnter(forB) : h.onCollisionExit(forB);
            });
        }
    }
    pending.clear();
    spareEvents = std::move(pending);
}

} // namespace zb
