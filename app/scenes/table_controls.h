#pragma once
// The player's controls of a table scene: the power bar (with its step read-out), the spin button and
// selector, the accuracy bar (solo), the cue's touch areas (drag and tap), the ghost circle's outline, the
// hint rings, the aim and placement components on the cue ball, and the touch dispatcher. The table scene
// builders call addTableControls once their objects exist.
#include "platform/core/math.h"

#include <string>

namespace zb {
class Engine;
class Object;
class SpriteRenderer;
class TextLabel;
} // namespace zb
class ShotController;
class GameController;
class ShotBarController;
class SpinController;
class CueSpinShow;
class AccuracyBar;
class TouchController;
class ClickToPoint;
class CueAiming;
class CueBallPlacement;

// What the scene has made that the controls fill in.
struct TableControlRefs {
    bool solo = true;
    zb::Object* cueBall = nullptr;        // "CueBall", with the shot controller
    ShotController* controller = nullptr; // its shot controller (cue, ShotBar, cueSpinObject, ... set)
    GameController* game = nullptr;       // CueCanvas and ClickCanvas set
    zb::Object* cueStick = nullptr; // the cue's picture (a child of controller->cue); retreats with a pull
    zb::Object* ballTemplate = nullptr;           // the object balls' template (hint rings; TestMode)
    zb::SpriteRenderer* powerIndicator = nullptr; // the cue picture in the power bar (drawn behind the scale)
    // Layout.
    zb::Vec3 fieldCentre{0, -1.6f, 0}; // the cloth
    zb::Vec2 fieldHalfSize{5.42f, 2.71f};
    zb::Vec3 powerBarTop{-7.45f, 0.8f, -1}; // the bar's ends
    zb::Vec3 powerBarBottom{-7.45f, -3.8f, -1};
    zb::Vec3 spinButton{-7.45f, -4.6f, -1};
    float ballRadius = 0.24f;
};

// What was made (tests and the end-to-end driver reach the controls through it).
struct TableControls {
    ShotBarController* shotBar = nullptr;
    zb::Object* handle = nullptr; // the bar's handle (cuePowerIndicator)
    zb::TextLabel* powerText = nullptr;
    SpinController* spin = nullptr;
    CueSpinShow* spinButton = nullptr;
    AccuracyBar* accuracyBar = nullptr;
    TouchController* dispatcher = nullptr;
    ClickToPoint* tap = nullptr;
    CueAiming* aim = nullptr;
    CueBallPlacement* placement = nullptr;
};

// Physics layers of the touch areas: the cue's drag area, and the controls beside the table. The tap area
// lies on "Ignore Raycast" so that neither the dispatcher nor pointer events stop on it.
namespace TouchLayers {
inline constexpr int Controls = 5;   // "UI"
inline constexpr int CueCanvas = 14; // "CueCanvas"
} // namespace TouchLayers

TableControls addTableControls(zb::Engine& engine, const TableControlRefs& refs);

// The scripted input of the end-to-end run on the solo table (the app's --script format): waits for the
// deal, takes a screenshot, turns the cue by a drag, aims by a tap at the rack, pulls the power bar to
// full and lets go, waits for the balls to stop and takes a second screenshot. `before` and `after` are
// the screenshot paths.
std::string soloTableScript(const std::string& before, const std::string& after);
