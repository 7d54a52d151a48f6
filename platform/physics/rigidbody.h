#pragma once
// A simulated body. Its shape is made of the enabled, non-trigger colliders on the same object.
//
// Values set here take effect at the start of the next physics step; forces and impulses are applied in
// that step. Between steps the getters return the body's state after the last step (or the value just set).
// A body whose object is moved by game code (Object::setPosition) is teleported there, keeping its velocity.
// A sphere whose depth is locked (FreezePositionZ) rolls on the table's cloth (see TablePhysics).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

#include <optional>

namespace zb {

class PhysicsWorld;
namespace physics_detail {
struct Builder;
struct Stepper;
} // namespace physics_detail

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    // Damping per second, applied each substep as v *= max(0, 1 - drag * dt).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    // Angular speed is clamped to this before every substep (radians per second).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float max);

    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(Vec3 w);

    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints c);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // Whether a depth-locked sphere feels the cloth (on by default; off for e.g. a ball in a net).
    bool rollsOnCloth() const { return rollsOnCloth_; }
    void setRollsOnCloth(bool rolls);

    // Sleeping: a sleeping body has zero velocity and is not simulated until touched, pushed or woken.
    void sleep();
    void wakeUp();
    bool isSleeping() const { return sleeping_; }
    // A body whose mass-normalised kinetic energy stays below this for TablePhysics::sleepDelay sleeps.
    float sleepThreshold() const { return sleepThreshold_; }
    void setSleepThreshold(float threshold);

    Vec3 position() const;
    Quat rotation() const;
    // Teleport (dynamic body) or move over the next step with the matching velocity (kinematic body).
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // Kinetic energy (translation and rotation) after the last step; used by tests and tools.
    float kineticEnergy() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Builder;
    friend struct physics_detail::Stepper;
    void settingsChanged();
    void wakeForPush();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    float sleepThreshold_ = 0.005f;
    Vec3 velocity_;
    Vec3 angularVelocity_;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool rollsOnCloth_ = true;
    bool sleeping_ = false;

    // Requests for the next step.
    bool velocityDirty_ = false;
    bool settingsDirty_ = true;
    bool sleepRequested_ = false;
    bool wakeRequested_ = false;
    std::optional<Vec3> movePosition_;
    std::optional<Quat> moveRotation_;
    Vec3 impulse_;               // mass-dependent, applied once
    Vec3 velocityChange_;        // applied once
    Vec3 angularImpulse_;        // about the centre of mass, applied once
    Vec3 angularVelocityChange_; // applied once
    Vec3 force_;                 // per second
    Vec3 acceleration_;
    Vec3 torque_;
    Vec3 angularAcceleration_;
    Vec3 inertia_; // principal moments in object space, filled by the world
    float sleepTimer_ = 0.0f;

    PhysicsWorld* world_ = nullptr;
};

} // namespace zb
