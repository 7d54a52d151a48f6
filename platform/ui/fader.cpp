/*
 * Fades a canvas group with one tween at a time, whose id is kept in tween_ (0 when idle).
 * fadeIn() and fadeOut() both end in fadeTo(), which replaces a running fade.
 */
#include "platform/ui/fader.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"

namespace zb {

CanvasGroup& Fader::group() {
    if (auto* g = object().getComponent<CanvasGroup>())
        return *g;
    return object().addComponent<CanvasGroup>();
}

bool Fader::isFading() const {
    return tween_ != 0 && engine().tweens().isTweening(tween_);
}

void Fader::fadeTo(float alpha, std::function<void()> done) {
    CanvasGroup& g = group();
    if (tween_)
        engine().tweens().cancel(tween_);
    tween_ = 0;
    // Set from the target before the fade starts, so a fade-out lets touches through at once.
    g.setBlocksRaycasts(alpha > 0);
    if (duration_ <= 0) {
        g.setAlpha(alpha);
        if (done)
            done();
        return;
    }
    // Interface fades run on real time, so a paused game still fades its menus.
    tween_ = engine()
                 .tweens()
                 .alpha(g, &object(), alpha, duration_)
                 .setIgnoreTimeScale()
                 .setOnComplete([this, done = std::move(done)] {
                     // Cleared before the callback, so a fade started from `done` keeps its own
                     // id.
                     tween_ = 0;
                     if (done)
                         done();
                 });
}

void Fader::fadeIn(std::function<void()> done) {
    // Starts from fully transparent, even when the group was partly visible.
    group().setAlpha(0);
    fadeTo(1, std::move(done));
}

void Fader::fadeOut(std::function<void()> done) {
    fadeTo(0, std::move(done));
}

void Fader::onDisable() {
    if (tween_)
        engine().tweens().cancel(tween_);
    tween_ = 0;
}

} // namespace zb
