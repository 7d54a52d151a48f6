/*
 * Keeps a collider's settings and tells the physics world when they or its enabled state change.
 * onEnable finds the world through the engine, while later notices go through world_, which is
 * only read here. With no world_ set, a setter just stores its value.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace zb {

// A copy (a template's instance) keeps the settings and joins the world on its own.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), material_(other.material_), center_(other.center_) {}

Collider::~Collider() {
    if (world_)
        world_->colliderDisabled(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger)
        return;
    isTrigger_ = trigger;
    shapeChanged();
}

// Unlike the trigger flag and centre, a new material is stored without calling shapeChanged.
void Collider::setMaterial(const PhysicsMaterial& material) {
    material_ = material;
}

void Collider::setCenter(Vec3 center) {
    if (center_ == center)
        return;
    center_ = center;
    shapeChanged();
}

// A disabled Rigidbody counts as none, so callers get null for it too.
Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* b = object().getComponent<Rigidbody>();
    return b && b->enabled() ? b : nullptr;
}

Vec3 Collider::worldCenter() const {
    return object().transformPoint(center_);
}

void Collider::onEnable() {
    if (auto* w = engine().system<PhysicsWorld>())
        w->colliderEnabled(*this);
}

void Collider::onDisable() {
    if (world_)
        world_->colliderDisabled(*this);
}

void Collider::onDestroy() {
    if (world_)
        world_->colliderDisabled(*this);
}

void Collider::shapeChanged() {
    if (world_)
        world_->colliderChanged(*this);
}

} // namespace zb
