/*
 * Shows the result stamp once, waits for its animation and then loads the finish scene. Show()
 * starts afterStamp(), which ends in loadWinnerScene(); a win with a template goes through
 * confetti(), which loads the scene itself. shown_ and loading_ keep a repeated call from running
 * a stage twice.
 */
#include "match/you_win_message_change_sprite.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/animator.h"

namespace {
constexpr const char* kStampState = "uWinStamp";
}

void YouWinMessageChangeSprite::Show(bool win) {
    if (shown_)
        return;
    shown_ = true;
    won_ = win;
    object().setActive(true);
    zb::SpriteRenderer* picture = stamp ? stamp : object().getComponent<zb::SpriteRenderer>();
    if (!win && picture && other)
        picture->setPicture(other);
    startRoutine(afterStamp(), "Stamp");
}

zb::Routine YouWinMessageChangeSprite::afterStamp() {
    auto* animator = object().getComponent<zb::Animator>();
    if (animator && animator->play(kStampState)) {
        // A looping or stalled state still ends the wait.
        float waited = 0;
        // The loop waits before it tests, so at least one frame passes between play() and the
        // first isPlaying().
        do {
            co_await zb::nextFrame();
            waited += engine().time().deltaTime;
        } while (animator->isPlaying(kStampState) && waited < maxStampSeconds);
    } else {
        co_await zb::seconds(stampSeconds);
    }
    loadWinnerScene();
}

void YouWinMessageChangeSprite::loadWinnerScene() {
    if (loading_)
        return;
    // Set before either way on, so a second call during the shower neither starts more confetti
    // nor loads the scene early.
    loading_ = true;
    // A win without a template takes the direct way, like a loss.
    if (won_ && ConfettiTemplate) {
        startRoutine(confetti(), "Confetti");
        return;
    }
    if (!engine().loadScene(finishScene))
        zb::log::error("YouWinMessageChangeSprite: there is no scene named " + finishScene);
}

zb::Routine YouWinMessageChangeSprite::confetti() {
    zb::Object& shower = engine().instantiate(*ConfettiTemplate, ConfettiTemplate->position(),
                                              ConfettiTemplate->rotation(), nullptr);
    shower.setActive(true);
    co_await zb::seconds(confettiSeconds);
    engine().destroy(shower);
    if (!engine().loadScene(finishScene))
        zb::log::error("YouWinMessageChangeSprite: there is no scene named " + finishScene);
}
