#pragma once
// The solo table's end drawings and the screen wipe, on the object named "FinishEvent": the
// congratulation writing and its line, or the failure frame and writing, each drawn by widening its
// picture every frame up to its final width; then the wipe covers the screen and the menu scene loads.
//
// A picture's width is its local x scale times its final width: the scene builds each picture at its
// full size with a local x scale of 0. The wipe and the scene change each run once, whoever asks twice
// (the coin chains, the in-match menu's exit during a wipe).
#include "match/alive_token.h"
#include "platform/core/component.h"

#include <functional>
#include <string>

namespace zb {
class Object;
class Image;
} // namespace zb

class FinishEve : public zb::Component {
public:
    zb::Object* Congraulation = nullptr;
    zb::Object* StrokeLine = nullptr;
    zb::Object* FailText = nullptr;
    zb::Object* FailTextFrame = nullptr;
    zb::Image* ScreenWipeImage = nullptr;
    // Final widths (world units) and the growth of each drawing per frame (of a 60 Hz display).
    float Con_Tile_Width = 8, Stk_Tile_Width = 9, Failtxt_Tile_Width = 6, FailFrm_Tile_Width = 8;
    float conStep = 0.05f, strokeStep = 0.1f, failStep = 0.5f;
    float failWipeDelay = 2.5f; // from the failure drawing's end to the wipe
    float wipeWaitTime = 5;     // w: the wipe's longest run
    // Runs just before the scene changes (the match controller stops what still plays).
    std::function<void()> beforeSceneChange;

    // The congratulation drawing, then `then` (the coin transfer).
    void DrawCongratulation(std::function<void()> then);
    // The failure drawing, then the wipe.
    void DrawFail();
    void ScreenWipeOut();
    void ChangeScene();

    bool wipeStarted() const { return wipeStarted_; }
    bool sceneChanged() const { return sceneChanged_; }
    // Elapsed seconds of the wipe when the scene changed (tests).
    float wipeSeconds = 0;

    // One drawing step: the width grows by `step` and stops at `target` exactly (a step of 0 or less
    // reaches it at once), so no widening loop can run forever.
    [[nodiscard]] static float Widen(float width, float step, float target);

protected:
    void start() override;

private:
    zb::Routine congratulation(std::function<void()> then);
    zb::Routine fail();
    zb::Routine wipe();
    zb::Routine widen(zb::Object* picture, float step, float target);
    float width(const zb::Object* picture, float target) const;
    bool drawing_ = false;
    bool wipeStarted_ = false;
    bool sceneChanged_ = false;
    float startCon_ = 0, startStk_ = 0, startFailTxt_ = 0, startFailFrm_ = 0;
};
