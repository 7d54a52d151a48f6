// Scene queries: exact casts and overlaps against the colliders where their objects are now.
#include "platform/physics/box_collider.h"
#include "platform/physics/collision_handler.h"
#include "platform/physics/physics_records.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace zb {

using physics_detail::ColliderRecord;
using physics_detail::QueryShape;
using physics_detail::WorldState;

// Gives null both for a hit without a collider and for whatever collider has no attached body, so
// callers must test the result.
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
// Needs a collider, unlike rigidbody(): a default-constructed hit has none to dereference. Hits
// returned by the casts below carry one, because records without a collider are skipped.
Object& RaycastHit::object() const {
    return collider->object();
}
Object& Collision::object() const {
    return collider->object();
}

namespace physics_detail {

// Describes a collider as a core box plus a rounding radius around it, placed at the object's
// present pose rather than the pose of the last step. A sphere sets only the rounding and leaves
// the core at its default. The casts rely on the shape() tag matching the real class.
QueryShape queryShapeOf(const Collider& collider, float boxMargin) {
    const Object& o = collider.object();
    QueryShape s;
    s.rotation = o.rotation();
    s.center = collider.worldCenter();
    if (collider.shape() == ColliderShape::Sphere) {
        s.rounding = static_cast<const SphereCollider&>(collider).worldRadius();
    } else {
        Vec3 h = static_cast<const BoxCollider&>(collider).worldHalfExtents();
        // The margin is capped by the thinnest half extent so that the core never gets a negative
        // size. With half extents (1, 0.5, 0.02) and a margin of 0.04, m becomes 0.02, the core is
        // (0.98, 0.48, 0) and the rounding 0.02. Core plus rounding still reaches the full
        // extents; only edges and corners are rounded off.
        float m = std::min({boxMargin, h.x, h.y, h.z});
        s.core = {h.x - m, h.y - m, h.z - m};
        s.rounding = m;
    }
    return s;
}

} // namespace physics_detail

// The null test must come first, since a disabled collider's record stays in the list until the
// next step. Objects that are templates are invisible to queries.
bool physics_detail::WorldState::queryable(const ColliderRecord& r, int layerMask, bool triggers) const {
    const Collider* c = r.collider;
    if (!c || !c->isActiveAndEnabled() || c->object().isTemplate())
        return false;
    if (c->isTrigger() && !triggers)
        return false;
    // layerBit gives 0 for a layer outside 0..31, so such an object matches no mask, not even
    // kAllLayers.
    return (layerMask & layerBit(c->object().layer())) != 0;
}

namespace {

// Shared loop of all four casts; a ray is a cast with radius 0. Hits are visited in record order,
// not by distance, so the visitor has to pick or sort.
template <class Visit>
void forEachCastHit(const WorldState& w, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                    int layerMask, QueryTriggerInteraction q, Visit visit) {
    Vec3 d = direction.normalized();
    // A zero direction finds nothing. The negated comparison turns away NaN as well as negative
    // lengths, while 0 and infinity pass.
    if (d == Vec3{} || !(maxDistance >= 0))
        return;
    bool triggers = w.wantsTriggers(q);
    for (auto& r : w.records) {
        if (!w.queryable(*r, layerMask, triggers))
            continue;
        auto hit = physics_detail::castAgainst(
            physics_detail::queryShapeOf(*r->collider, w.settings.boxMargin), origin, d, radius, maxDistance);
        if (hit)
            visit(RaycastHit{hit->point, hit->normal, hit->distance, r->collider});
    }
}

std::optional<RaycastHit> nearest(const WorldState& w, Vec3 origin, float radius, Vec3 direction,
                                  float maxDistance, int layerMask, QueryTriggerInteraction q) {
    std::optional<RaycastHit> best;
    forEachCastHit(w, origin, radius, direction, maxDistance, layerMask, q, [&](const RaycastHit& h) {
        // The strict comparison keeps the earlier record when two hits are equally far, so the
        // answer to a tie does not change from call to call.
        if (!best || h.distance < best->distance)
            best = h;
    });
    return best;
}

std::vector<RaycastHit> all(const WorldState& w, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                            int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    forEachCastHit(w, origin, radius, direction, maxDistance, layerMask, q,
                   [&](const RaycastHit& h) { hits.push_back(h); });
    // A stable sort keeps equally distant hits in record order, which makes the first element
    // agree with what nearest() picks.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

} // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers) const {
    return nearest(*impl_, origin, 0, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) const {
    return all(*impl_, origin, 0, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, int layerMask,
                                                   QueryTriggerInteraction triggers) const {
    // A negative radius is raised to 0, which turns the sweep into a plain ray cast.
    return nearest(*impl_, origin, std::max(radius, 0.0f), direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                    float maxDistance, int layerMask,
                                                    QueryTriggerInteraction triggers) const {
    return all(*impl_, origin, std::max(radius, 0.0f), direction, maxDistance, layerMask, triggers);
}

// Tests each queryable collider's present shape and keeps record order. Re-enabling a collider
// creates a new record, so it then moves to the end of the result.
std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) const {
    std::vector<Collider*> out;
    bool withTriggers = impl_->wantsTriggers(triggers);
    for (auto& r : impl_->records)
        if (impl_->queryable(*r, layerMask, withTriggers) &&
            physics_detail::overlapsSphere(
                physics_detail::queryShapeOf(*r->collider, impl_->settings.boxMargin), center, radius))
            out.push_back(r->collider);
    return out;
}

// Same test as overlapSphere, but it stops at the first match and builds no list.
bool PhysicsWorld::checkSphere(Vec3 center, float radius, int layerMask,
                               QueryTriggerInteraction triggers) const {
    bool withTriggers = impl_->wantsTriggers(triggers);
    for (auto& r : impl_->records)
        if (impl_->queryable(*r, layerMask, withTriggers) &&
            physics_detail::overlapsSphere(
                physics_detail::queryShapeOf(*r->collider, impl_->settings.boxMargin), center, radius))
            return true;
    return false;
}

} // namespace zb
