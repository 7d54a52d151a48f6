#pragma once
// The player's aim, on the cue ball next to its shot controller (either table): every frame the drag turn
// of the cue (RotateCueII), the fine turn by wheel and arrow keys, then the aim guides (DrawTargetLines),
// then, on the two-player table, the touch tracking that starts a drag. It handles the cue stick's
// "OnMouseDownCueMotor" / "OnMouseUpCueMotor" messages, runs the tap turn (StartCueRot) and lifts the cards
// of the aimed rank.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/physics/physics_types.h"
#include "table/aiming/aim_rules.h"
#include "table/aiming/cue_key_aim.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace zb {
class Camera;
class Object;
class LineRenderer;
} // namespace zb
class ShotController;
class CueController;

class CueAiming : public zb::Component {
public:
    // The shot controller on the same object (found when created if unset).
    ShotController* controller = nullptr;
    // Seconds the tap turn keeps turning the cue toward the tapped point.
    float tapTurnSeconds = 1.0f;
    // Solo hand row: heights of a card at rest and lifted (the row's scene coordinates; taken from the
    // card component's rows when the scene has one).
    float soloCardRestY = 3.19f, soloCardLiftY = 3.3f;
    float soloJokerRestY = 3.19f, soloJokerLiftY = 3.3f;
    // The wheel and arrow-key turn.
    CueKeyAim keyAim;

    // ---- the operations ----
    void RotateCueII();
    void DrawTargetLines();
    void DrawHeadLine(zb::Vec3 linePos);
    void OnMouseDownCueMotor(zb::Vec3 hitpoint);
    void OnMouseUpCueMotor();
    // The tap turn: RotateTouchPoint runs for tapTurnSeconds, then is stopped by name.
    zb::Routine StartCueRot();
    zb::Routine RotateTouchPoint();
    void RubCardUp(int ballNumber);
    void RubbedCardDown();
    void RubJokerUp();
    void RubJokerDown();
    [[nodiscard]] static float MakeDecimalNosForCueAim(int dec) {
        return aiming::MakeDecimalNosForCueAim(dec);
    }
    static float AngleBetweenThreePoints(zb::Vec3 A, zb::Vec3 B, zb::Vec3 C) {
        return aiming::AngleBetweenThreePoints(A, B, C);
    }

    // The local player aims now (always on the solo table).
    [[nodiscard]] bool playersTurn() const;
    [[nodiscard]] bool isSolo() const;
    // What the last sweep decided (tests and tools).
    const aiming::AimGuides& lastGuides() const { return guides_; }
    // Frame in which the cue last turned by a drag, a key or a tap (latency checks).
    std::uint64_t lastTurnFrame() const { return lastTurnFrame_; }

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    zb::Camera* camera() const;
    zb::Vec3 pointerWorld(zb::Vec2 screen) const;
    void touchTracking();
    void beginDrag(zb::Vec3 worldPoint);
    void turnCue(zb::Quat rotation);
    [[nodiscard]] bool cueInHand() const;
    [[nodiscard]] bool ballsRolling() const;
    [[nodiscard]] bool lineVisible() const;
    void showLines(bool show);
    void applyGuides(const aiming::AimGuides& g, zb::Object* hitBall);

    aiming::AimGuides guides_;
    int liftedRank_ = 0;                // rank of the lifted cards (0: none)
    zb::Object* liftedJoker_ = nullptr; // the joker card lifted
    zb::Vec3 jokerRest_;
    zb::Object* lastHitBall_ = nullptr; // the ball the sweep hit, while DrawHeadLine runs
    std::uint64_t lastTurnFrame_ = 0;
    // The last aim sweep, and what it depended on (the cue ball, the aim, every ball, the live set).
    std::optional<std::uint64_t> sweepKey_;
    std::optional<zb::RaycastHit> sweep_;
};
