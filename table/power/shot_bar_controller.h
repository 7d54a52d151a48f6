#pragma once
// The power bar (one per table): the player pulls its handle down and lets go; the release turns the pull
// into power steps (1 to 50) on the shot controller and requests the shot. While pulling, the cue on the
// table retreats with the pull, the handle turns grey and the steps are shown beside the bar. On the
// two-player table the bar also shows the opponent's pull-back, on the table cue and on the bar itself with
// its steps, without taking input (GhostPull).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/input/pointer.h"

#include <vector>

namespace zb {
class Object;
class SpriteRenderer;
class TextLabel;
} // namespace zb
class ShotController;
class Solo_CueController;
class CueController;

class ShotBarController : public zb::Component, public zb::PointerHandler {
public:
    // The controller on the object named "CueBall", by table kind (found when created).
    Solo_CueController* soloCueControllerScript = nullptr;
    CueController* onlineCueControllerScript = nullptr;

    zb::Object* cuePowerIndicator = nullptr;  // the handle the player pulls
    zb::Object* shotBarBottom = nullptr;      // lowest handle position (full power)
    zb::Vec3 init_Pos;                        // handle's rest position (zero power), taken when created
    zb::Color init_Color;                     // handle colour at rest
    zb::Object* shotColorIndicator = nullptr; // the sprite tinted while pulling
    zb::Object* cueOnTable = nullptr;         // the cue stick shown on the table
    zb::Object* cueOnTablePositionDetector = nullptr; // the point it retreats toward
    zb::Vec3 cueOnTable_StartPos, cueOnTablePosDetector_StartPos;
    zb::Vec3 init_down_Pos;
    zb::Object* shotbar = nullptr; // plays "MakeVisible" / "MakeHide"
    std::vector<zb::SpriteRenderer*> images_viz;
    zb::Vec3 HITPOINT;
    float init_mouseY = 0;
    bool mouseDown = false;
    bool tableActive = false;
    bool shotBarActive = false;
    // Shows the power as steps while pulling (may be unset).
    zb::TextLabel* powerText = nullptr;

    void ShowShotBar();
    void HideShotBar();
    void OnTouchDown(zb::Vec3 hitpoint);
    void OnTouchMoved(zb::Vec3 hitpoint);
    void OnTouchExit(zb::Vec3 hitpoint);
    void OnTouchUp();
    void ShotCue();
    void ResetCue();
    void MouseDeactive();
    void SetShotPowerPos();
    void GhostPull();
    void setIndicatorColor();

    // The steps the handle stands for now (what a release would give).
    [[nodiscard]] int CurrentSteps() const;
    // The controller of this table.
    [[nodiscard]] ShotController* controller() const;

    // A release on the bar itself.
    void onPointerUp(const zb::PointerEvent&) override;

protected:
    void awake() override;
    void start() override;
    // The pull follows the finger after the touch messages of the frame, so it shows in the same frame.
    void lateUpdate() override;

private:
    // "Once when created": the rest position and colour, the controller; run at the first of awake,
    // start or any operation, so a bar made outside a scene build (tests) is set up once its fields are.
    void ensureInit();
    void findController();
    void placeTableCue(float retreat);
    void restoreIndicatorColor();
    void showSteps(bool show);
    float restY() const { return init_Pos.y; }
    [[nodiscard]] float bottomY() const;
    bool initialised_ = false;
    bool shownOnce_ = false;
    bool ghostShown_ = false; // the bar shows the opponent's pull (read only)
    void endGhostPull();
};
