#pragma once
// On every ball: puts slow balls to sleep so that a shot can end, records the shot's contacts into the
// match controller (the cue ball's first contact, cushion contacts, object balls that reached a cushion),
// and turns a ball's entry into a pocket into a pot: it judges the pot for the shooter's hand, takes the
// ball out of play and parks it until the net takes it.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/physics/collision_handler.h"
#include "platform/physics/physics_material.h"

#include <string>
#include <vector>

namespace zb {
class AudioSource;
class Object;
class Rigidbody;
class Renderer;
} // namespace zb

class LockZPosition : public zb::Component, public zb::CollisionHandler {
public:
    zb::Rigidbody* rigid = nullptr;
    float minVelocity = 0.05f;        // sleep threshold, against the squared linear speed
    float minAngularVelocity = 0.25f; // sleep threshold, against the angular speed
    bool ballActive = true;           // in play; false from its pot until it is re-spotted
    bool MovedOnNet = false;          // rolling in the net
    bool enableAudio = false;         // the net rolling sound has been stopped
    bool isNetBallPending = false;    // the last holding-spot check found a ball waiting there
    int ballNumber = 0;               // on the cue ball: the first ball it touched in this shot
    zb::PhysicsMaterial DropMaterial; // the net's material, taken when created
    bool ballInactivePlayedAudio = false;
    float DisableMeshTime = 0.5f; // delay before a potted ball is hidden and parked
    // [0] ball-on-ball click, [1] pocket drop, [2] cushion knock, [3] rolling in the net (own sources). The
    // first three play through the table's voice pool; only the rolling loop uses the ball's own source.
    std::vector<zb::AudioSource*> audioSources;

    // Out of play: a numbered ball goes to the net queue and the potted list.
    void DisableBall(const std::string& tag);
    void DisableWhiteBall();
    void DisableJokerBall();
    // Hides the ball's picture if it is still out of play.
    void DisableMeshRenderer();
    // Waits DisableMeshTime, hides the ball and parks it on the holding spot.
    zb::Routine HoldBallAwhile(bool isjoker);
    // True (and isNetBallPending) when one of the balls lies within 0.5 of the holding spot.
    [[nodiscard]] bool IsBallsInPos(const std::vector<zb::Object*>& balls);
    // The ball rolls down the net (the net's release calls it): its rolling loop plays until it settles.
    void StartNetMovingSound();

    // Engine events.
    void onCollisionEnter(const zb::Collision& collision) override;
    void onTriggerEnter(zb::Collider& other) override;

    // Shows or hides the ball's pictures (ball and number label).
    void setMeshVisible(bool visible);

protected:
    void awake() override;
    void update() override;
    void onCloned(const zb::CloneMap& map) override;

private:
    void playSource(int index, float volume);
    void cueBallPot();
    void jokerPot(int n);
    void soloHandCheck(int n);
    void twoHandCheck(int n);
    void park();
    void parkAt(zb::Vec3 place);
};
