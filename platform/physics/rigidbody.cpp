/*
 * Keeps a body's settings, its motion state and the requests made between physics steps. Setters
 * and force calls only change fields and raise flags; nothing here calls Bullet. Registration
 * follows the component's life: enabling hands the body to the engine's PhysicsWorld, which sets
 * world_, and disabling or destroying takes it out again. Pushes pass through wakeForPush, so a
 * sleeping body reacts to them, while zero pushes leave it asleep.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

#include <algorithm>

namespace zb {

// A copy (a template's instance) keeps the settings, starts at rest and awake.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), mass_(other.mass_), drag_(other.drag_), angularDrag_(other.angularDrag_),
      maxAngularVelocity_(other.maxAngularVelocity_), sleepThreshold_(other.sleepThreshold_),
      constraints_(other.constraints_), isKinematic_(other.isKinematic_), useGravity_(other.useGravity_),
      rollsOnCloth_(other.rollsOnCloth_) {}

// bodyDisabled clears world_, so whichever of onDisable, onDestroy and this destructor runs first
// unregisters the body and the others do nothing.
Rigidbody::~Rigidbody() {
    if (world_)
        world_->bodyDisabled(*this);
}

void Rigidbody::settingsChanged() {
    settingsDirty_ = true;
}

// Cancels a sleep request that is still pending, so a push after sleep() wins. The timer restarts
// even for an awake body, which keeps a body that is pushed repeatedly from counting as resting.
void Rigidbody::wakeForPush() {
    if (sleeping_ || sleepRequested_) {
        sleeping_ = false;
        sleepRequested_ = false;
        wakeRequested_ = true;
    }
    sleepTimer_ = 0;
}

void Rigidbody::setMass(float mass) {
    // Mass must stay above zero: Bullet treats a mass of zero as a static body, and an impulse is
    // divided by the mass.
    mass_ = std::max(mass, 1e-7f);
    settingsChanged();
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
}
void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
}
void Rigidbody::setMaxAngularVelocity(float max) {
    maxAngularVelocity_ = std::max(max, 0.0f);
}

void Rigidbody::setVelocity(Vec3 v) {
    velocity_ = v;
    velocityDirty_ = true;
    // Setting zero on a sleeping body does not wake it, though the new value is still flagged.
    if (v != Vec3{})
        wakeForPush();
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    velocityDirty_ = true;
    if (w != Vec3{})
        wakeForPush();
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    settingsChanged();
    // A resting body may be free to move once a lock is lifted, so it has to be simulated again.
    wakeForPush();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    settingsChanged();
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    settingsChanged();
    wakeForPush();
}

void Rigidbody::setRollsOnCloth(bool rolls) {
    rollsOnCloth_ = rolls;
    settingsChanged();
}

void Rigidbody::sleep() {
    sleeping_ = true;
    sleepRequested_ = true;
    wakeRequested_ = false;
    velocity_ = angularVelocity_ = {};
    // Drops a velocity set earlier but not yet taken over, which would otherwise contradict the
    // rest state.
    velocityDirty_ = false;
    sleepTimer_ = 0;
}

// Raises the wake request even if the body is already awake, unlike wakeForPush.
void Rigidbody::wakeUp() {
    sleeping_ = false;
    sleepRequested_ = false;
    wakeRequested_ = true;
    sleepTimer_ = 0;
}

void Rigidbody::setSleepThreshold(float threshold) {
    sleepThreshold_ = std::max(threshold, 0.0f);
}

Vec3 Rigidbody::position() const {
    return object().position();
}
Quat Rigidbody::rotation() const {
    return object().rotation();
}

// Stores a target only; the object does not move during this call, and a later call replaces the
// target.
void Rigidbody::movePosition(Vec3 position) {
    movePosition_ = position;
}
void Rigidbody::moveRotation(Quat rotation) {
    moveRotation_ = rotation.normalized();
}

// Each mode has its own accumulator, so calls add up and their order does not matter. Two opposite
// pushes sum to zero but still wake the body.
void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force:
        force_ += force;
        break;
    case ForceMode::Acceleration:
        acceleration_ += force;
        break;
    case ForceMode::Impulse:
        impulse_ += force;
        break;
    case ForceMode::VelocityChange:
        velocityChange_ += force;
        break;
    }
    if (force != Vec3{})
        wakeForPush();
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    addForce(force, mode);
    // The lever arm runs from the object's position, so a force aimed through that point adds no
    // torque. An offset of (0, 0.5, 0) with force (2, 0, 0) gives (0, 0, -1). Waking was already
    // handled by addForce.
    Vec3 torque = cross(position - object().position(), force);
    switch (mode) {
    case ForceMode::Force:
        torque_ += torque;
        break;
    case ForceMode::Impulse:
        angularImpulse_ += torque;
        break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange:
        // Mass-independent modes act on the body as if it were a unit-mass sphere of its own inertia.
        (mode == ForceMode::Acceleration ? torque_ : angularImpulse_) += torque * mass_;
        break;
    }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force:
        torque_ += torque;
        break;
    case ForceMode::Acceleration:
        angularAcceleration_ += torque;
        break;
    case ForceMode::Impulse:
        angularImpulse_ += torque;
        break;
    case ForceMode::VelocityChange:
        angularVelocityChange_ += torque;
        break;
    }
    if (torque != Vec3{})
        wakeForPush();
}

float Rigidbody::kineticEnergy() const {
    // inertia_ holds one value per local axis, so the world-space spin is turned into the body's
    // frame first. With mass 2, speed 3 and no spin the result is 9.
    Vec3 wl = object().rotation().inverse() * angularVelocity_;
    return 0.5f * mass_ * velocity_.sqrLength() +
           0.5f * (inertia_.x * wl.x * wl.x + inertia_.y * wl.y * wl.y + inertia_.z * wl.z * wl.z);
}

void Rigidbody::onEnable() {
    // Without a PhysicsWorld in the engine world_ stays null, and the body is picked up at the
    // first step of a world added later.
    if (auto* w = engine().system<PhysicsWorld>())
        w->bodyEnabled(*this);
}

void Rigidbody::onDisable() {
    if (world_)
        world_->bodyDisabled(*this);
}

void Rigidbody::onDestroy() {
    if (world_)
        world_->bodyDisabled(*this);
}

} // namespace zb
