#pragma once
// Moving the cue ball outside the physics, on the cue ball next to its shot controller (either table):
// taking it in hand and dragging it in the half disc beside the break marker (the messages of its touch
// target, "OnMouseDownCueBall", "OnMouseDragCueBall", "OnMouseUpCueBall"), dropping it (back where the
// drag began when it lands on a ball), and putting a potted cue ball back on the re-spot arc.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "table/placement/placement_rules.h"

#include <vector>

class ShotController;

class CueBallPlacement : public zb::Component {
public:
    // The shot controller on the same object (found when created if unset).
    ShotController* controller = nullptr;
    // The cloth, for the last-resort re-spot when the whole arc is blocked.
    placement::TableBounds tableBounds;

    void OnMouseDownCueBall();
    void OnMouseDragCueBall();
    void OnMouseUpCueBall();
    void HoldWhiteBallRelease();
    // Puts the cue ball at `position` at rest.
    void RessetPosition(zb::Vec3 position);
    // Re-spots a potted cue ball on the first free point of the arc (the controller's hook).
    void WhiteBallPosition();
    zb::Vec2 OneOnOneGabPoint(int ballradius) const;
    zb::Vec2 GetRightMostAnglePoint() const;

    // The last re-spot (tests and tools).
    const placement::RespotResult& lastRespot() const { return lastRespot_; }

protected:
    void awake() override;
    void start() override;

private:
    placement::BreakArea area() const;
    zb::Object* breakMarker() const;
    std::vector<zb::Vec3> objectBallPositions() const;
    void showHighlight(bool show, zb::Vec3 at);
    placement::RespotResult lastRespot_;
};
