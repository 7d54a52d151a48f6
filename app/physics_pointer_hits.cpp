/*
 * Casts the query's ray into the physics world and turns the result into a pointer hit; no ray or
 * no collider gives nullopt.
 */
#include "app/physics_pointer_hits.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace zb::app {

std::optional<PointerHit> PhysicsPointerHits::hit(const PointerQuery& query) {
    if (!query.ray)
        return std::nullopt;
    auto h = world_.raycast(query.ray->origin, query.ray->direction, kInfinity, kDefaultRaycastLayers);
    if (!h)
        return std::nullopt;
    return PointerHit{&h->object(), h->point, h->distance, false};
}

} // namespace zb::app
