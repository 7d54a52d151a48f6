#pragma once
// The tween service: moves, turns, scales, fades and interpolates values over a duration with easing,
// update and completion notifications, and cancellation by id (with or without the completion).
#include "platform/core/math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zb {

class Object;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Punch,
    Spring
};
float ease(Ease e, float t);

// Anything whose transparency a fade can drive (sprites, images, texts, canvas groups).
class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    virtual float alpha() const = 0;
    virtual void setAlpha(float alpha) = 0;
};

using TweenId = std::uint64_t;

struct TweenData {
    TweenId id = 0;
    Object* target = nullptr; // cancelled when it is destroyed
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    Ease easing = Ease::Linear;
    bool ignoreTimeScale = false;
    int loops = 0; // extra runs; -1 forever
    bool pingPong = false;
    bool forward = true;
    bool done = false;
    bool started = false;
    bool isValue = false;
    std::function<void(float)> apply;    // eased progress 0..1 to the target
    std::function<void()> begin;         // reads the start values when the delay is over
    std::function<void(float)> onUpdate; // eased progress
    std::function<void()> onComplete;
    float from = 0, to = 0;
};

// Fluent access to a tween just made. Holding it past the tween's end is harmless.
class Tweens;
class TweenHandle {
public:
    TweenHandle(Tweens* owner, TweenId id) : owner_(owner), id_(id) {}
    TweenHandle& setEase(Ease e);
    TweenHandle& setDelay(float seconds);
    TweenHandle& setIgnoreTimeScale(bool ignore = true);
    TweenHandle& setLoops(int extraRuns, bool pingPong = false);
    TweenHandle& setOnUpdate(std::function<void(float)> onValue); // value tweens: the value; others: progress
    TweenHandle& setOnComplete(std::function<void()> onComplete);
    TweenId id() const { return id_; }
    operator TweenId() const { return id_; }

private:
    TweenData* data() const;
    Tweens* owner_;
    TweenId id_;
};

class Tweens {
public:
    Tweens() = default;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    TweenHandle value(float from, float to, float duration, std::function<void(float)> onValue = {});
    TweenHandle move(Object& o, Vec3 to, float duration);
    TweenHandle moveLocal(Object& o, Vec3 to, float duration);
    TweenHandle rotate(Object& o, Vec3 eulerTo, float duration); // world rotation to these Euler angles
    TweenHandle rotateLocal(Object& o, Vec3 eulerTo, float duration);
    TweenHandle rotateAround(Object& o, Vec3 axis, float degrees, float duration); // adds a turn
    TweenHandle scale(Object& o, Vec3 to, float duration);
    // Fades the object's first AlphaTarget component; without one it only waits and completes.
    TweenHandle fade(Object& o, float to, float duration);
    TweenHandle alpha(AlphaTarget& target, Object* owner, float to, float duration);

    void cancel(TweenId id, bool callComplete = false);
    void cancelAll(const Object& o, bool callComplete = false);
    void cancelAll();
    bool isTweening(TweenId id) const;
    bool isTweening(const Object& o) const;
    std::size_t count() const;

    // Advances every tween; the engine calls it once a frame.
    void update(float deltaTime, float unscaledDeltaTime);
    void objectDestroyed(const Object& o);
    TweenData* find(TweenId id) const;

private:
    TweenHandle add(Object* target, float duration, std::function<void()> begin,
                    std::function<void(float)> apply);
    void step(TweenData& t, float dt);
    std::vector<std::unique_ptr<TweenData>> tweens_;
    TweenId nextId_ = 1;
};

} // namespace zb
