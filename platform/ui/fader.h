#pragma once
// Fades a branch of the interface in and out through its canvas group (added when missing); touches are
// taken only while it is showing.
#include "platform/core/component.h"
#include "platform/core/tween.h"

#include <functional>

namespace zb {

class CanvasGroup;

class Fader : public Component {
public:
    float duration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    // Runs `done` when the fade ends (at once for a zero duration).
    void fadeIn(std::function<void()> done = {});
    void fadeOut(std::function<void()> done = {});
    bool isFading() const;
    CanvasGroup& group();

protected:
    void onDisable() override;

private:
    void fadeTo(float alpha, std::function<void()> done);
    float duration_ = 0.25f;
    TweenId tween_ = 0;
};

} // namespace zb
