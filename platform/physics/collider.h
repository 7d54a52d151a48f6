#pragma once
// Base of the collider components. A collider on an object with a Rigidbody is part of that body;
// without one it is static and follows its object's transform. Disabling the component takes it out of
// the world. Layer and tag come from the object.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_material.h"

namespace zb {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderRecord;
}

enum class ColliderShape { Sphere, Box };

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    virtual ColliderShape shape() const = 0;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    const PhysicsMaterial& material() const { return material_; }
    void setMaterial(const PhysicsMaterial& material);
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);

    // The body this collider belongs to: an enabled Rigidbody on the same object, else null.
    Rigidbody* attachedRigidbody() const;
    // Centre of the shape in world space.
    Vec3 worldCenter() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // Size or shape changed: the world rebuilds the shape before its next step.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    PhysicsMaterial material_;
    Vec3 center_;
    PhysicsWorld* world_ = nullptr;
    physics_detail::ColliderRecord* record_ = nullptr;
};

} // namespace zb
