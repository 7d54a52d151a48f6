#pragma once
// The ball registry of a table scene: the balls and their bodies by number (0 the cue ball, 1 to 13 the
// ranks, 14 and 15 the jokers), the motion flags of the shot and the ball-in-hand flags. The rack owner
// fills it; everything else reads it. The first registry of a scene stays in charge.
#include "platform/core/component.h"
#include "platform/core/instance.h"
#include "platform/core/math.h"
#include "platform/physics/physics_material.h"
#include "platform/render/ball_renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zb {
class Object;
class Rigidbody;
} // namespace zb

class BallsManager : public zb::Component, public zb::FirstInstanceStays<BallsManager> {
public:
    std::vector<zb::BallFace> BallTextures; // index N-1: the face of ball N
    zb::PhysicsMaterial NETMAT;             // given to balls released into the net
    zb::Object* DROP_NETPOS = nullptr;      // where a potted ball is released into the net
    zb::Vec3 DROP_ON_HOLD;                  // holding spot where potted balls wait before the net
    float DROP_VELO = 5.0f;                 // z velocity of a ball falling through a pocket or into the net
    bool if_CUEONHAND = false;              // the player is dragging the cue ball
    zb::Object* BREAK_POINT = nullptr;      // centre of the re-spot arc of the cue ball
    int DROP_ON_HOLD_GAP = 0;               // z offset added for each ball stacked on the holding spot
    std::vector<zb::Object*> BALLS;         // 16 entries, index = ball number
    std::vector<zb::Rigidbody*> RIGIDBODIES;
    zb::Object* WHITEBALL = nullptr;
    bool BALLS_IN_MOTION = false; // a shot is running
    bool OPP_BALLS_IN_MOTION = false;
    bool BALLS_ACTING = false;
    bool CUE_DROP = false; // the cue ball may be placed by hand
    // Physics step of the last strike: until the next step has applied it, the balls still read as resting.
    std::uint64_t strikeStep = 0;

    void ResetBallsMotion();
    // Balls whose number is listed, in ball-index order (a number listed twice yields its ball twice).
    [[nodiscard]] std::vector<zb::Object*> GetBallsByNumberList(const std::vector<int>& numberlist) const;

    // A ball's number read back from its tag ("Ball7" -> 7, "CueBall" -> 0); -1 when it is not a ball.
    [[nodiscard]] static int BallNumberFromTag(const std::string& tag);

protected:
    void awake() override;
    void onDestroy() override;
};
