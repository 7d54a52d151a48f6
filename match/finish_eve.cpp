/*
 * Plays the solo ending as a chain of routines. The failure path draws its frame and text, waits,
 * and starts the wipe itself; the congratulation path ends by calling the given continuation,
 * which has to bring on the wipe. Three flags guard the drawing, the wipe and the scene change,
 * and none is reset here, so each stage runs once per component.
 */
#include "match/finish_eve.h"

#include "game/game_manager.h"
#include "match/match_sounds.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

#include <algorithm>

float FinishEve::Widen(float width, float step, float target) {
    if (step <= 0 || width >= target)
        return target;
    // The clamp makes the last step land exactly: 7.98 plus 0.05 with a target of 8 gives 8.
    return std::min(width + step, target);
}

float FinishEve::width(const zb::Object* picture, float target) const {
    // A missing picture counts as fully drawn.
    return picture ? picture->localScale().x * target : target;
}

// Records the widths the scene was built with, before a drawing alters them; congratulation
// returns its two pictures to these.
void FinishEve::start() {
    startCon_ = width(Congraulation, Con_Tile_Width);
    startStk_ = width(StrokeLine, Stk_Tile_Width);
    startFailTxt_ = width(FailText, Failtxt_Tile_Width);
    startFailFrm_ = width(FailTextFrame, FailFrm_Tile_Width);
}

zb::Routine FinishEve::widen(zb::Object* picture, float step, float target) {
    // A target of 0 is refused because the scale below divides by it.
    if (!picture || target <= 0)
        co_return;
    picture->setActive(true);
    float w = width(picture, target);
    // The body runs before the test, so the picture gets its final scale even if it starts at full
    // width. At 30 frames per second the step doubles; the factor of 4 caps the jump after a long
    // frame.
    do {
        // The growth is given per frame of a 60 Hz display, so a slow machine draws in the same time.
        w = Widen(w, step * std::min(engine().time().deltaTime * 60.0f, 4.0f), target);
        zb::Vec3 s = picture->localScale();
        picture->setLocalScale({w / target, s.y, s.z});
        co_await zb::nextFrame();
    } while (w < target);
}

void FinishEve::DrawCongratulation(std::function<void()> then) {
    // A drawing asked for after the wipe has begun is dropped, along with its continuation.
    if (drawing_ || wipeStarted_)
        return;
    drawing_ = true;
    startRoutine(congratulation(std::move(then)), "Congratulation");
}

zb::Routine FinishEve::congratulation(std::function<void()> then) {
    auto restart = [](zb::Object* o, float start, float target) {
        if (o && target > 0)
            o->setLocalScale({start / target, o->localScale().y, o->localScale().z});
    };
    restart(Congraulation, startCon_, Con_Tile_Width);
    restart(StrokeLine, startStk_, Stk_Tile_Width);
    co_await widen(Congraulation, conStep, Con_Tile_Width);
    co_await widen(StrokeLine, strokeStep, Stk_Tile_Width);
    if (then)
        then();
}

void FinishEve::DrawFail() {
    if (drawing_ || wipeStarted_)
        return;
    drawing_ = true;
    MatchSounds::PlayThen(&SoundController::SoundPlayOhhFail);
    startRoutine(fail(), "Fail");
}

zb::Routine FinishEve::fail() {
    co_await widen(FailTextFrame, failStep, FailFrm_Tile_Width);
    co_await widen(FailText, failStep, Failtxt_Tile_Width);
    co_await zb::seconds(failWipeDelay);
    ScreenWipeOut();
}

void FinishEve::ScreenWipeOut() {
    if (wipeStarted_)
        return;
    wipeStarted_ = true;
    startRoutine(wipe(), "ScreenWipe");
}

zb::Routine FinishEve::wipe() {
    if (ScreenWipeImage)
        ScreenWipeImage->object().setActive(true);
    float fill = ScreenWipeImage ? ScreenWipeImage->fillAmount() : 0;
    // The lower bound keeps the divisions by w below from dividing by zero.
    float e = 0, w = std::max(0.01f, wipeWaitTime);
    while (e < w) {
        float dt = engine().time().deltaTime;
        if (fill < 1) {
            e += dt;
            wipeSeconds = e;
        } else {
            // wipeSeconds is left at the real elapsed time, and the wait below still gives the
            // full cover one more frame before the scene changes.
            e = w + 1; // covered: the loop ends
        }
        // Fast up to 0.7, then slow: with w = 5 the fill grows by 2 per second for 0.35 s, then by
        // 0.2 per second for 1.5 s, so an empty image is covered after about 1.85 s.
        fill = std::min(1.0f, fill + (fill < 0.7f ? 10 / w : 1 / w) * dt);
        if (ScreenWipeImage)
            ScreenWipeImage->setFillAmount(fill);
        co_await zb::nextFrame();
    }
    ChangeScene();
}

void FinishEve::ChangeScene() {
    if (sceneChanged_)
        return;
    // Set before the callback, so a callback that leads back here returns at once.
    sceneChanged_ = true;
    if (beforeSceneChange)
        beforeSceneChange();
    const std::string& menu = GameManager::Instance().menuScene;
    if (!engine().loadScene(menu))
        zb::log::error("FinishEve: there is no scene named " + menu);
}
