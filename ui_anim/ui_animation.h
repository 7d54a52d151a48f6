#pragma once
// UIAnimation: a small tween component on an interface object. One instance animates one property of
// its own object (a position, scale, rotation or size axis, the graphic's colour, or the canvas group's
// alpha) from `from` to `to` over `duration` seconds, with an easing style, a start delay, and looping
// (restart, or back and forth) with a delay between passes. Motion follows the engine's frame time.
//
// Scene-configured instances set the public fields and play at start when `playOnStart` is set. Run-time
// tweens come from the static creators below: they add a component that plays when the engine starts it
// (before its first update) and removes itself when its pass ends, unless it loops; a new run-time tween
// replaces a running one of the same type on the same object.
//
//   UIAnimation::ScaleX(badge, UIAnimation::Style::EaseOut, 0.2f, 1.0f, 0.4f);
//   auto* slide = UIAnimation::PositionY(panel, Style::Linear, -600, 0, 0.5f, CoordinateSpace::Anchored);
//   keepConnected(slide->onAnimationFinished.connect([](const std::string& id) { ... }));
//
// Per frame (while Active): the start delay is used up first (the rest of the frame counts), then the
// pass advances; at its end the value is set exactly to `to`, then the pass stops (Idle), or a Reset
// loop starts again from `from`, or a Reverse loop turns back (swapping from and to). The time a frame
// runs past the end of a pass goes into the loop delay first and then into the next pass, so loops keep
// their rhythm whatever the frame rate; a frame completes at most one pass and carries at most one pass.
//
// Notifications are sent after the animation has settled its own state, so a listener may Stop, Play,
// Pause or Destroy it (or any other) safely.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/signal.h"
#include "ui_anim/animation_curve.h"

#include <string>
#include <string_view>
#include <vector>

namespace zb {
class CanvasGroup;
class Object;
class RectTransform;
class UiGraphic;
} // namespace zb

class UIAnimation : public zb::Component {
public:
    // The animated property (values as stored in scenes).
    enum class Type {
        PositionX = 0,
        PositionY = 1,
        PositionZ = 2,
        ScaleX = 3,
        ScaleY = 4,
        ScaleZ = 5,
        RotationX = 6,
        RotationY = 7,
        RotationZ = 8,
        SizeWidth = 9,
        SizeHeight = 10,
        Colour = 11,
        Alpha = 12,
    };
    // Eased t for linear progress p: p; p³; 1 − (1 − p)³; animationCurve(p).
    enum class Style { Linear = 0, EaseIn = 1, EaseOut = 2, CustomCurve = 3 };
    enum class LoopType { None = 0, Reset = 1, Reverse = 2 };
    enum class CoordinateSpace { World = 0, Local = 1, Anchored = 2 };
    enum class State { None = 0, Idle = 1, Active = 2, Paused = 3, Destroyed = 4 };

    // Base of the position, scale, rotation and size records: the property's value as a vector, of which
    // the animation's axis is driven.
    class TransformAnimation {
    public:
        virtual ~TransformAnimation() = default;
        bool fromCurrent = false; // take `from` from the object when the animation first plays
        float from = 0;
        float to = 0;
        CoordinateSpace coordinateSpace = CoordinateSpace::Local;
        zb::Object* transform = nullptr; // the animated object, set when the animation first plays

        virtual zb::Vec3 ReadCurrent() const = 0;
        virtual void WriteCurrent(zb::Vec3 value) = 0;
    };
    // World, local or anchored position (anchored: x and y of the layout rectangle; z reads 0 and is
    // not written).
    class PositionAnimation : public TransformAnimation {
    public:
        zb::Vec3 ReadCurrent() const override;
        void WriteCurrent(zb::Vec3 value) override;
    };
    // Local scale.
    class ScaleAnimation : public TransformAnimation {
    public:
        zb::Vec3 ReadCurrent() const override;
        void WriteCurrent(zb::Vec3 value) override;
    };
    // World or local Euler angles in degrees; anchored space reads zero and writes nothing.
    class RotationAnimation : public TransformAnimation {
    public:
        zb::Vec3 ReadCurrent() const override;
        void WriteCurrent(zb::Vec3 value) override;
    };
    // Width and height of the layout rectangle (z reads 0).
    class SizeAnimation : public TransformAnimation {
    public:
        zb::Vec3 ReadCurrent() const override;
        void WriteCurrent(zb::Vec3 value) override;
    };
    struct ColourAnimation {
        bool fromCurrent = false;
        zb::Color from = zb::Color::white();
        zb::Color to = zb::Color::white();
        zb::UiGraphic* graphic = nullptr;
    };
    struct AlphaAnimation {
        bool fromCurrent = false;
        float from = 0;
        float to = 0;
        zb::CanvasGroup* canvasGroup = nullptr;
    };

    UIAnimation() = default;
    // A copy (an instanced template) keeps the configuration and starts its own life, uninitialised.
    UIAnimation(const UIAnimation& other);

    // ---- Configuration (scene values) ----
    std::string id;
    Type type = Type::PositionX;
    float duration = 1;
    Style style = Style::Linear;
    AnimationCurve animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    float startDelay = 0;
    bool playOnStart = false;
    LoopType loop = LoopType::None;
    float loopDelay = 0; // before each new pass of a Reset loop, before each new cycle of a Reverse one
    PositionAnimation positionAnim;
    ScaleAnimation scaleAnim;
    RotationAnimation rotationAnim;
    SizeAnimation sizeAnim;
    ColourAnimation colourAnim;
    AlphaAnimation alphaAnim;
    bool destroyOnFinished = false; // remove the component when a non-looping pass ends

    // End of a pass (for a Reverse loop: of a whole cycle, back at the start); carries `id`.
    zb::Signal<const std::string&> onAnimationFinished;
    // A Reverse loop turns back at the far end; carries `id`.
    zb::Signal<const std::string&> onLoopReversing;

    // ---- Control ----
    // Plays from the beginning (a playing or paused animation restarts). Does nothing once destroyed, or
    // when a Colour animation's object has no graphic.
    void Play();
    // Stops where it is (the property keeps its value); a Reverse loop on its way back gets its from and
    // to back as they were.
    void Stop();
    // Holds the animation until the next Play (which restarts it).
    void Pause();
    // Removes the component at the end of the frame; final.
    void Destroy();

    const std::string& Id() const { return id; }
    Type AnimationType() const { return type; }
    bool IsPlaying() const { return state_ == State::Active; }
    State state() const { return state_; }
    float time() const { return time_; }           // seconds into the current pass
    float delayTime() const { return delayTime_; } // delay left before the pass moves on
    bool isLoopInReverse() const { return isLoopInReverse_; }

    // Sets the property for eased progress t (position, scale, rotation and size are not clamped, so a
    // custom curve may overshoot; colour and alpha clamp t to 0..1).
    void Set(float t);
    // The eased t of the style for linear progress p.
    float Eased(float p) const;
    // The record that holds a transform type's from and to; none for Colour and Alpha.
    TransformAnimation* RecordFor(Type t);
    // Sets from and to of a property held in a float: a transform type's record (with its space) or the
    // alpha (which has none); a Colour animation is left as it is.
    void SetRange(float from, float to, CoordinateSpace space);

    // ---- The object's animations ----
    // The object's live animations with this id, in component order.
    static std::vector<UIAnimation*> GetUIAnimations(const zb::Object& object, std::string_view id);
    // Destroys every animation of the object.
    static void DestroyAllUIAnimations(const zb::Object& object);
    // Destroys the object's run-time animations of this type (scene-configured ones stay) and adds a
    // new run-time one: playOnStart and destroyOnFinished set.
    static UIAnimation& CreateUIAnimation(zb::Object& object, Type type);

    // ---- Run-time creators ----
    // Each form without `from` starts from the property's current value. Position Z and every rotation
    // in Anchored space make nothing and return null.
    static UIAnimation* PositionX(zb::Object& target, Style style, float to, float duration,
                                  CoordinateSpace space);
    static UIAnimation* PositionX(zb::Object& target, Style style, float from, float to, float duration,
                                  CoordinateSpace space);
    static UIAnimation* PositionY(zb::Object& target, Style style, float to, float duration,
                                  CoordinateSpace space);
    static UIAnimation* PositionY(zb::Object& target, Style style, float from, float to, float duration,
                                  CoordinateSpace space);
    static UIAnimation* PositionZ(zb::Object& target, Style style, float to, float duration,
                                  CoordinateSpace space);
    static UIAnimation* PositionZ(zb::Object& target, Style style, float from, float to, float duration,
                                  CoordinateSpace space);
    static UIAnimation& ScaleX(zb::Object& target, Style style, float to, float duration);
    static UIAnimation& ScaleX(zb::Object& target, Style style, float from, float to, float duration);
    static UIAnimation& ScaleY(zb::Object& target, Style style, float to, float duration);
    static UIAnimation& ScaleY(zb::Object& target, Style style, float from, float to, float duration);
    static UIAnimation& ScaleZ(zb::Object& target, Style style, float to, float duration);
    static UIAnimation& ScaleZ(zb::Object& target, Style style, float from, float to, float duration);
    static UIAnimation* RotateX(zb::Object& target, Style style, float to, float duration,
                                CoordinateSpace space);
    static UIAnimation* RotateX(zb::Object& target, Style style, float from, float to, float duration,
                                CoordinateSpace space);
    static UIAnimation* RotateY(zb::Object& target, Style style, float to, float duration,
                                CoordinateSpace space);
    static UIAnimation* RotateY(zb::Object& target, Style style, float from, float to, float duration,
                                CoordinateSpace space);
    static UIAnimation* RotateZ(zb::Object& target, Style style, float to, float duration,
                                CoordinateSpace space);
    static UIAnimation* RotateZ(zb::Object& target, Style style, float from, float to, float duration,
                                CoordinateSpace space);
    static UIAnimation& SizeWidth(zb::RectTransform& target, Style style, float to, float duration);
    static UIAnimation& SizeWidth(zb::RectTransform& target, Style style, float from, float to,
                                  float duration);
    static UIAnimation& SizeHeight(zb::RectTransform& target, Style style, float to, float duration);
    static UIAnimation& SizeHeight(zb::RectTransform& target, Style style, float from, float to,
                                   float duration);
    static UIAnimation& Colour(zb::UiGraphic& target, Style style, zb::Color to, float duration);
    static UIAnimation& Colour(zb::UiGraphic& target, Style style, zb::Color from, zb::Color to,
                               float duration);
    static UIAnimation& Alpha(zb::Object& target, Style style, float to, float duration);
    static UIAnimation& Alpha(zb::Object& target, Style style, float from, float to, float duration);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    bool Initialise();
    // Undoes the swap of a Reverse loop on its way back.
    void RestoreDirection();
    // Swaps from and to of the animated record.
    void SwapFromTo();
    void Advance(float dt);
    // Makes a run-time transform tween; `from` is used unless null.
    // The same for position and rotation: none where the space cannot hold the axis.
    static UIAnimation* MakeSpatial(zb::Object& target, Type type, Style style, const float* from, float to,
                                    float duration, CoordinateSpace space);
    static UIAnimation& MakeTransform(zb::Object& target, Type type, Style style, const float* from, float to,
                                      float duration, CoordinateSpace space);

    State state_ = State::None;
    float time_ = 0;
    float delayTime_ = 0;
    bool isLoopInReverse_ = false;
};
