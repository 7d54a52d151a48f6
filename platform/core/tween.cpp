/*
 * Animates values over time: each tween turns its elapsed time into a progress from 0 to 1, bends
 * it with an easing curve and hands it to an apply function. The factory methods differ only in
 * the begin and apply functions they pass to add; update then drives them all through step once
 * per call. Handles hold an id, not a pointer, and look the tween up on each use, so a setter on a
 * finished tween does nothing. Ending a tween only marks it done, and update erases the marked
 * ones after its loop.
 */
#include "platform/core/tween.h"

#include "platform/core/object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zb {

// Input is clamped to 0..1, but the result may leave that range: OutBack gives about 1.09 at t =
// 0.5, so apply functions must accept overshoot. Curves end at 1, except Punch, which swings
// around 0 and returns there.
float ease(Ease e, float t) {
    constexpr float pi = std::numbers::pi_v<float>;
    t = clamp01(t);
    // Four parabolic arcs that meet at height 1. As n is d squared, the first arc reaches 1 at x =
    // 1/d, about 0.364; the second dips to 0.75 at 1.5/d and is back at 1 at 2/d. Changing one
    // constant alone breaks the joins.
    auto bounceOut = [](float x) {
        const float n = 7.5625f, d = 2.75f;
        if (x < 1 / d)
            return n * x * x;
        if (x < 2 / d) {
            x -= 1.5f / d;
            return n * x * x + 0.75f;
        }
        if (x < 2.5f / d) {
            x -= 2.25f / d;
            return n * x * x + 0.9375f;
        }
        x -= 2.625f / d;
        return n * x * x + 0.984375f;
    };
    const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1, c4 = 2 * pi / 3, c5 = 2 * pi / 4.5f;
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
        return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InSine:
        return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
        return std::sin(t * pi / 2);
    case Ease::InOutSine:
        return -(std::cos(pi * t) - 1) / 2;
    case Ease::InExpo:
        // The power alone would give 2^-10, about 0.001, at t = 0, so the end is pinned to land
        // exactly. The other exponential and elastic curves pin their ends for the same reason.
        return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
        return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        if (t <= 0 || t >= 1)
            return t;
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InBack:
        return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
        return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                        : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InElastic:
        if (t <= 0 || t >= 1)
            return t;
        return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic:
        if (t <= 0 || t >= 1)
            return t;
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
        if (t <= 0 || t >= 1)
            return t;
        return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                        : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    case Ease::InBounce:
        // The in-bounce is the out-bounce run backwards and upside down; InOutBounce joins a
        // half-size copy of each at 0.5.
        return 1 - bounceOut(1 - t);
    case Ease::OutBounce:
        return bounceOut(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
    case Ease::Punch:
        return t >= 1 ? 0 : std::sin(t * pi * 4) * (1 - t);
    case Ease::Spring:
        return (std::sin(t * pi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
               (1 + 1.2f * (1 - t));
    }
    return t;
}

TweenData* TweenHandle::data() const {
    return owner_ ? owner_->find(id_) : nullptr;
}

// Tweens marked done are hidden here even while they still wait to be erased.
TweenData* Tweens::find(TweenId id) const {
    for (auto& t : tweens_)
        if (t->id == id && !t->done)
            return t.get();
    return nullptr;
}

TweenHandle& TweenHandle::setEase(Ease e) {
    if (auto* d = data())
        d->easing = e;
    return *this;
}
// Negative delays become 0. step looks at the delay first, so setting one on a tween already under
// way pauses it for that long.
TweenHandle& TweenHandle::setDelay(float seconds) {
    if (auto* d = data())
        d->delay = std::max(0.0f, seconds);
    return *this;
}
TweenHandle& TweenHandle::setIgnoreTimeScale(bool ignore) {
    if (auto* d = data())
        d->ignoreTimeScale = ignore;
    return *this;
}
// Counts runs after the first: 2 gives three runs in all, and a negative number repeats until
// cancelled. With pingPong every other run goes backwards, so one extra run means there and back.
TweenHandle& TweenHandle::setLoops(int extraRuns, bool pingPong) {
    if (auto* d = data()) {
        d->loops = extraRuns;
        d->pingPong = pingPong;
    }
    return *this;
}
// A value tween keeps its own callback in this same field, so this replaces it. There the callback
// gets the interpolated value; on other tweens it gets the eased progress.
TweenHandle& TweenHandle::setOnUpdate(std::function<void(float)> onValue) {
    if (auto* d = data())
        d->onUpdate = std::move(onValue);
    return *this;
}
TweenHandle& TweenHandle::setOnComplete(std::function<void()> onComplete) {
    if (auto* d = data())
        d->onComplete = std::move(onComplete);
    return *this;
}

TweenHandle Tweens::add(Object* target, float duration, std::function<void()> begin,
                        std::function<void(float)> apply) {
    auto t = std::make_unique<TweenData>();
    t->id = nextId_++;
    t->target = target;
    t->duration = std::max(0.0f, duration);
    t->begin = std::move(begin);
    t->apply = std::move(apply);
    TweenData* raw = t.get();
    tweens_.push_back(std::move(t));
    return {this, raw->id};
}

// With no target object, cancelAll(o) and objectDestroyed pass this tween by; it has to be
// cancelled through its id or by cancelAll().
TweenHandle Tweens::value(float from, float to, float duration, std::function<void(float)> onValue) {
    auto h = add(nullptr, duration, {}, {});
    TweenData* d = tweens_.back().get();
    d->from = from;
    d->to = to;
    d->onUpdate = std::move(onValue);
    // The raw pointer holds because the data is a heap object that owns this function. Reading
    // from, to and onUpdate through it picks up later changes made by a handle.
    d->apply = [d](float p) {
        if (d->onUpdate)
            d->onUpdate(lerp(d->from, d->to, p));
    };
    d->isValue = true;
    return h;
}

// The start position is read by begin at the first step after any delay, not when the tween is
// made, so chained moves start where the object then is. The shared pointer carries it from begin
// to apply. The object is held by reference, so objectDestroyed must be told before it goes.
TweenHandle Tweens::move(Object& o, Vec3 to, float duration) {
    auto start = std::make_shared<Vec3>();
    return add(
        &o, duration, [&o, start] { *start = o.position(); },
        [&o, start, to](float p) { o.setPosition(lerp(*start, to, p)); });
}

TweenHandle Tweens::moveLocal(Object& o, Vec3 to, float duration) {
    auto start = std::make_shared<Vec3>();
    return add(
        &o, duration, [&o, start] { *start = o.localPosition(); },
        [&o, start, to](float p) { o.setLocalPosition(lerp(*start, to, p)); });
}

TweenHandle Tweens::rotate(Object& o, Vec3 eulerTo, float duration) {
    auto start = std::make_shared<Vec3>();
    // Euler angles are interpolated so that turns of more than 180 degrees keep their direction.
    return add(
        &o, duration, [&o, start] { *start = o.eulerAngles(); },
        [&o, start, eulerTo](float p) { o.setEulerAngles(lerp(*start, eulerTo, p)); });
}

TweenHandle Tweens::rotateLocal(Object& o, Vec3 eulerTo, float duration) {
    auto start = std::make_shared<Vec3>();
    return add(
        &o, duration, [&o, start] { *start = o.localEulerAngles(); },
        [&o, start, eulerTo](float p) { o.setLocalEulerAngles(lerp(*start, eulerTo, p)); });
}

TweenHandle Tweens::rotateAround(Object& o, Vec3 axis, float degrees, float duration) {
    auto start = std::make_shared<Quat>();
    return add(
        &o, duration, [&o, start] { *start = o.localRotation(); },
        [&o, start, axis, degrees](float p) {
            o.setLocalRotation(Quat::axisAngle(axis, degrees * p) * *start);
        });
}

TweenHandle Tweens::scale(Object& o, Vec3 to, float duration) {
    auto start = std::make_shared<Vec3>();
    return add(
        &o, duration, [&o, start] { *start = o.localScale(); },
        [&o, start, to](float p) { o.setLocalScale(lerp(*start, to, p)); });
}

// The owner ties the tween to an object's lifetime, so it should be the object that holds the
// target; the target itself is only held by reference.
TweenHandle Tweens::alpha(AlphaTarget& target, Object* owner, float to, float duration) {
    auto start = std::make_shared<float>();
    return add(
        owner, duration, [&target, start] { *start = target.alpha(); },
        [&target, start, to](float p) { target.setAlpha(lerp(*start, to, p)); });
}

// Uses the first component that has an alpha. Without one, an empty tween still runs for the
// duration, so a completion set on the handle fires on time.
TweenHandle Tweens::fade(Object& o, float to, float duration) {
    for (auto& c : o.components())
        if (auto* a = dynamic_cast<AlphaTarget*>(c.get()))
            return alpha(*a, &o, to, duration);
    return add(&o, duration, {}, {});
}

void Tweens::cancel(TweenId id, bool callComplete) {
    for (auto& t : tweens_)
        if (t->id == id && !t->done) {
            t->done = true;
            if (callComplete && t->onComplete)
                t->onComplete();
        }
}

void Tweens::cancelAll(const Object& o, bool callComplete) {
    for (auto& t : tweens_)
        if (t->target == &o && !t->done) {
            t->done = true;
            if (callComplete && t->onComplete)
                t->onComplete();
        }
}

// Completion callbacks are not called. Marking instead of erasing keeps the list intact when a
// callback inside update calls this.
void Tweens::cancelAll() {
    for (auto& t : tweens_)
        t->done = true;
}

bool Tweens::isTweening(TweenId id) const {
    for (auto& t : tweens_)
        if (t->id == id && !t->done)
            return true;
    return false;
}

bool Tweens::isTweening(const Object& o) const {
    for (auto& t : tweens_)
        if (t->target == &o && !t->done)
            return true;
    return false;
}

std::size_t Tweens::count() const {
    return std::size_t(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->done; }));
}

// Ends the object's tweens without their completion callbacks, since their apply functions hold a
// reference to it.
void Tweens::objectDestroyed(const Object& o) {
    for (auto& t : tweens_)
        if (t->target == &o)
            t->done = true;
}

void Tweens::step(TweenData& t, float dt) {
    if (t.delay > 0) {
        t.delay -= dt;
        if (t.delay > 0)
            return;
        // Time left over after the delay goes to the animation: a delay of 0.1 with a step of 0.25
        // starts it 0.15 seconds in.
        dt = -t.delay;
        t.delay = 0;
    }
    if (!t.started) {
        t.started = true;
        if (t.begin)
            t.begin();
    }
    t.elapsed += dt;
    // A duration of 0 counts as complete, so such a tween applies its end value in its first step.
    float raw = t.duration > 0 ? std::min(1.0f, t.elapsed / t.duration) : 1.0f;
    // Backward runs feed the curve 1 - raw, which replays the forward motion in reverse.
    float p = ease(t.easing, t.forward ? raw : 1 - raw);
    if (t.apply)
        t.apply(p);
    // A value tween has already called onUpdate inside apply, so it is left out here.
    if (!t.isValue && t.onUpdate)
        t.onUpdate(p);
    // The callbacks above may have cancelled this tween, in which case it must neither loop nor
    // complete.
    if (raw < 1.0f || t.done)
        return;
    if (t.loops != 0) {
        if (t.loops > 0)
            --t.loops;
        // Time past the end of a run is not carried into the next one.
        t.elapsed = 0;
        if (t.pingPong)
            t.forward = !t.forward;
        return;
    }
    // Marked before the callback, so that code asking isTweening from inside it already sees the
    // tween as over.
    t.done = true;
    if (t.onComplete)
        t.onComplete();
}

void Tweens::update(float deltaTime, float unscaledDeltaTime) {
    // Tweens made by a completion run from the next frame on.
    std::size_t n = tweens_.size();
    // Goes by index because callbacks may add tweens and make the vector reallocate; the reference
    // below stays valid, as each tween is its own heap object.
    for (std::size_t i = 0; i < n; ++i) {
        TweenData& t = *tweens_[i];
        if (!t.done)
            step(t, t.ignoreTimeScale ? unscaledDeltaTime : deltaTime);
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->done; }),
                  tweens_.end());
}

} // namespace zb
