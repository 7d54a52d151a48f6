/*
 * Creates and runs tweens that each move one property of an object. The first Play binds the
 * target and shows the start value; update then feeds frame time to Advance, which turns it into
 * linear progress, shapes that with Eased and hands the result to Set, which writes the property.
 * The state gates this: None means the target is not bound yet, only Active moves, and Destroyed
 * turns the control calls into no-ops. The type picks the record that holds from and to, and the
 * creators at the end all come down to CreateUIAnimation plus filling in that record.
 */
#include "ui_anim/ui_animation.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_graphic.h"

#include <algorithm>
#include <utility>

using zb::Color;
using zb::Object;
using zb::Vec3;

namespace {

// Relies on the numeric order of Type, in groups of three from 0: RotationY is 7, and 7 % 3 = 1
// gives y. Inserting or reordering transform types would drive the wrong axis. Colour and Alpha
// have no axis, so callers get here only after RecordFor has found a record.
int axisOf(UIAnimation::Type t) {
    return int(t) % 3; // x for 0, 3, 6, 9; y for 1, 4, 7, 10; z for 2, 5, 8
}

// Returns a reference into the caller's vector, so Set can assign through it.
float& axis(Vec3& v, int a) {
    return a == 0 ? v.x : a == 1 ? v.y : v.z;
}

} // namespace

// State, times and the reverse flag are left out of the list and take their defaults, so the
// copy's first Play initialises it. The two signals are left out as well: listeners of the
// original do not hear the copy.
UIAnimation::UIAnimation(const UIAnimation& other)
    : Component(other), id(other.id), type(other.type), duration(other.duration), style(other.style),
      animationCurve(other.animationCurve), startDelay(other.startDelay), playOnStart(other.playOnStart),
      loop(other.loop), loopDelay(other.loopDelay), positionAnim(other.positionAnim),
      scaleAnim(other.scaleAnim), rotationAnim(other.rotationAnim), sizeAnim(other.sizeAnim),
      colourAnim(other.colourAnim), alphaAnim(other.alphaAnim), destroyOnFinished(other.destroyOnFinished) {
    // The copy animates its own object: the targets are found again when it first plays.
    positionAnim.transform = scaleAnim.transform = rotationAnim.transform = sizeAnim.transform = nullptr;
    colourAnim.graphic = nullptr;
    alphaAnim.canvasGroup = nullptr;
    // A copy of a tween caught on its way back plays forward from the original from and to.
    if (other.isLoopInReverse_)
        SwapFromTo();
}

// The pointer leads into this component and is valid only as long as it lives. Callers use null to
// tell that the type is not a transform one.
UIAnimation::TransformAnimation* UIAnimation::RecordFor(Type t) {
    switch (t) {
    case Type::PositionX:
    case Type::PositionY:
    case Type::PositionZ:
        return &positionAnim;
    case Type::ScaleX:
    case Type::ScaleY:
    case Type::ScaleZ:
        return &scaleAnim;
    case Type::RotationX:
    case Type::RotationY:
    case Type::RotationZ:
        return &rotationAnim;
    case Type::SizeWidth:
    case Type::SizeHeight:
        return &sizeAnim;
    case Type::Colour:
    case Type::Alpha:
        return nullptr;
    }
    // Reached only when t holds a number outside the enumerators.
    return nullptr;
}

// Leaves fromCurrent alone: where that flag is set, the from given here is overwritten when the
// animation is initialised.
void UIAnimation::SetRange(float from, float to, CoordinateSpace space) {
    if (TransformAnimation* record = RecordFor(type)) {
        record->from = from;
        record->to = to;
        record->coordinateSpace = space;
    } else if (type == Type::Alpha) {
        alphaAnim.from = from;
        alphaAnim.to = to;
    }
}

// ---- lifecycle ----

void UIAnimation::start() {
    if (playOnStart)
        Play();
}

// Idle and paused animations keep their times untouched, because no frame time reaches them.
void UIAnimation::update() {
    if (state_ == State::Active)
        Advance(engine().time().deltaTime);
}

void UIAnimation::onDestroy() {
    state_ = State::Destroyed;
}

// Binds the target and, with fromCurrent, samples the start value. Play calls it only in state
// None, so replays reuse the value sampled the first time. On failure the state stays None, and
// the next Play tries again.
bool UIAnimation::Initialise() {
    if (type == Type::Colour) {
        colourAnim.graphic = object().getComponent<zb::UiGraphic>();
        if (!colourAnim.graphic) {
            zb::log::info("UIAnimation '" + id + "': no graphic on " + object().name() + " to colour");
            return false;
        }
        if (colourAnim.fromCurrent)
            colourAnim.from = colourAnim.graphic->color();
    } else if (type == Type::Alpha) {
        alphaAnim.canvasGroup = object().getComponent<zb::CanvasGroup>();
        // Unlike a missing graphic, a missing canvas group is no failure: one is added.
        if (!alphaAnim.canvasGroup)
            alphaAnim.canvasGroup = &object().addComponent<zb::CanvasGroup>();
        if (alphaAnim.fromCurrent)
            alphaAnim.from = alphaAnim.canvasGroup->alpha();
    } else if (TransformAnimation* record = RecordFor(type)) {
        // Must come before ReadCurrent, which has no other way to know the object.
        record->transform = &object();
        if (record->fromCurrent) {
            Vec3 current = record->ReadCurrent();
            record->from = axis(current, axisOf(type));
        }
    }
    state_ = State::Idle;
    return true;
}

// ---- control ----

void UIAnimation::Play() {
    if (state_ == State::Destroyed)
        return;
    // Binding comes before Set(0) below, which needs the target and the sampled from.
    if (state_ == State::None && !Initialise())
        return;
    // Restarting from the beginning means from the original direction too.
    RestoreDirection();
    time_ = 0;
    // Shows the from value at once, so the object already holds it during the start delay.
    Set(0);
    state_ = State::Active;
    delayTime_ = startDelay;
}

void UIAnimation::Stop() {
    if (state_ == State::Destroyed)
        return;
    RestoreDirection();
    // None is kept so that the next Play still initialises; Active and Paused both become Idle.
    state_ = state_ == State::None ? State::None : State::Idle;
    delayTime_ = 0;
}

void UIAnimation::Pause() {
    // An animation that never played has nothing to hold (and must still initialise at its first Play).
    if (state_ != State::Destroyed && state_ != State::None)
        state_ = State::Paused;
}

void UIAnimation::Destroy() {
    if (state_ == State::Destroyed)
        return;
    // Set before the engine call, so that a repeated Destroy returns early and GetUIAnimations
    // skips this one while it awaits removal.
    state_ = State::Destroyed;
    engine().destroy(*this);
}

// Can be called at any time: the flag is cleared along with the swap, so a second call changes
// nothing.
void UIAnimation::RestoreDirection() {
    if (isLoopInReverse_)
        SwapFromTo();
    isLoopInReverse_ = false;
}

// A way back is an ordinary pass with its ends exchanged, so easing starts afresh. With 0 to 10
// and EaseOut, half time gives 8.75 on the way out and 1.25 on the way back.
void UIAnimation::SwapFromTo() {
    if (type == Type::Colour)
        std::swap(colourAnim.from, colourAnim.to);
    else if (type == Type::Alpha)
        std::swap(alphaAnim.from, alphaAnim.to);
    else if (TransformAnimation* record = RecordFor(type))
        std::swap(record->from, record->to);
}

// ---- motion ----

float UIAnimation::Eased(float p) const {
    // At p = 0.5, EaseIn gives 0.125 and EaseOut 0.875. Advance passes p within 0..1; only a
    // custom curve can then return a value outside that range.
    switch (style) {
    case Style::Linear:
        return p;
    case Style::EaseIn:
        return p * p * p;
    case Style::EaseOut: {
        float q = 1 - p;
        return 1 - q * q * q;
    }
    case Style::CustomCurve:
        return animationCurve.Evaluate(p);
    }
    return p;
}

void UIAnimation::Set(float t) {
    if (type == Type::Colour) {
        if (!colourAnim.graphic)
            return;
        colourAnim.graphic->setColor(lerp(colourAnim.from, colourAnim.to, zb::clamp01(t)));
    } else if (type == Type::Alpha) {
        if (!alphaAnim.canvasGroup)
            return;
        alphaAnim.canvasGroup->setAlpha(zb::lerp(alphaAnim.from, alphaAnim.to, zb::clamp01(t)));
    } else if (TransformAnimation* record = RecordFor(type)) {
        // The whole vector is read afresh and one axis replaced, so tweens on other axes of the
        // same object can run alongside. From 2 to 6 with t = 1.25 writes 7.
        Vec3 v = record->ReadCurrent();
        axis(v, axisOf(type)) = record->from + (record->to - record->from) * t;
        record->WriteCurrent(v);
    }
}

void UIAnimation::Advance(float dt) {
    if (delayTime_ > 0) {
        // A frame that exactly uses up the delay also stops here; the pass begins on the next one.
        if (delayTime_ - dt >= 0) {
            delayTime_ -= dt;
            return;
        }
        // With 0.1 s of delay left and a 0.25 s frame, 0.15 s goes into the pass.
        dt -= delayTime_;
        delayTime_ = 0;
    }
    // A negative duration counts as 0.
    const float length = std::max(duration, 0.0f);
    time_ += dt;
    // A pass of length 0 ends on its first frame: never divided by.
    if (time_ < length) {
        Set(Eased(time_ / length));
        return;
    }
    float overshoot = time_ - length;
    // Bypasses Eased, so the pass ends on its to value even if a custom curve does not end at 1.
    Set(1);

    if (loop == LoopType::None) {
        state_ = State::Idle;
        time_ = length;
        if (destroyOnFinished)
            Destroy();
        // The id can still be read after Destroy because removal waits for the end of the frame. A
        // listener may call Play here to run it again, but with destroyOnFinished that has no
        // effect.
        onAnimationFinished.invoke(id);
        return;
    }

    bool cycleEnded = true; // a Reset pass, or a Reverse loop back at its start
    if (loop == LoopType::Reverse) {
        // Read before the flag is flipped: false at the end of the way out, true at the end of the
        // way back.
        cycleEnded = isLoopInReverse_;
        isLoopInReverse_ = !isLoopInReverse_;
        SwapFromTo();
    }
    // The loop delay comes before each new cycle (a Reverse loop turns back at once), and the frame's
    // overshoot is spent on it first, then on the next pass, of which at most one pass is carried.
    delayTime_ = cycleEnded ? loopDelay : 0;
    // With length 1, loopDelay 0.3 and an overshoot of 0.5, the delay is used up and the next pass
    // starts at 0.2. With an overshoot of 0.1, 0.2 of delay remains and the pass waits at 0.
    float spare = std::min(overshoot, delayTime_);
    delayTime_ -= spare;
    overshoot -= spare;
    time_ = std::min(overshoot, length);
    // Replaces the end value in the same frame, so a Reset loop waits out its delay at the start
    // of the new pass, not at the end of the old one.
    if (length > 0) // a pass of length 0 shows its end value
        Set(Eased(time_ / length));

    // Sent last, so nothing here overwrites what a listener does with Stop or Play.
    if (cycleEnded)
        onAnimationFinished.invoke(id);
    else
        onLoopReversing.invoke(id);
}

// ---- the object's animations ----

std::vector<UIAnimation*> UIAnimation::GetUIAnimations(const Object& object, std::string_view id) {
    std::vector<UIAnimation*> out;
    for (UIAnimation* a : object.getComponents<UIAnimation>())
        if (a->state_ != State::Destroyed && a->id == id)
            out.push_back(a);
    return out;
}

void UIAnimation::DestroyAllUIAnimations(const Object& object) {
    // Animations already destroyed are passed over by the check in Destroy.
    for (UIAnimation* a : object.getComponents<UIAnimation>())
        a->Destroy();
}

UIAnimation& UIAnimation::CreateUIAnimation(Object& object, Type type) {
    // Runs before the new component is added, so it cannot hit that one. The match is on type and
    // destroyOnFinished, whatever the space, and tweens of other types go on. A replaced tween
    // sends no finished signal and leaves the property where it was.
    for (UIAnimation* a : object.getComponents<UIAnimation>())
        if (a->type == type && a->destroyOnFinished)
            a->Destroy();
    auto& a = object.addComponent<UIAnimation>();
    a.type = type;
    a.playOnStart = true;
    a.destroyOnFinished = true;
    return a;
}

// ---- run-time creators ----

UIAnimation& UIAnimation::MakeTransform(Object& target, Type type, Style style, const float* from, float to,
                                        float duration, CoordinateSpace space) {
    // The type must be a transform one, because the record is used below without a null check.
    UIAnimation& a = CreateUIAnimation(target, type);
    a.style = style;
    a.duration = duration;
    // Without a from, the 0 is a placeholder: the current value is read at the first Play, not at
    // creation.
    a.SetRange(from ? *from : 0, to, space);
    a.RecordFor(type)->fromCurrent = from == nullptr;
    return a;
}

UIAnimation* UIAnimation::MakeSpatial(Object& target, Type type, Style style, const float* from, float to,
                                      float duration, CoordinateSpace space) {
    // An anchored position has no z, and a layout rectangle no anchored rotation.
    bool rotation = type >= Type::RotationX && type <= Type::RotationZ;
    // Refused before anything is created, so a running tween of this type is not replaced.
    if (space == CoordinateSpace::Anchored && (type == Type::PositionZ || rotation))
        return nullptr;
    return &MakeTransform(target, type, style, from, to, duration, space);
}

UIAnimation* UIAnimation::PositionX(Object& target, Style style, float to, float duration,
                                    CoordinateSpace space) {
    return MakeSpatial(target, Type::PositionX, style, nullptr, to, duration, space);
}
UIAnimation* UIAnimation::PositionX(Object& target, Style style, float from, float to, float duration,
                                    CoordinateSpace space) {
    // The address of the parameter is good only during this call, and MakeTransform copies the
    // value.
    return MakeSpatial(target, Type::PositionX, style, &from, to, duration, space);
}
UIAnimation* UIAnimation::PositionY(Object& target, Style style, float to, float duration,
                                    CoordinateSpace space) {
    return MakeSpatial(target, Type::PositionY, style, nullptr, to, duration, space);
}
UIAnimation* UIAnimation::PositionY(Object& target, Style style, float from, float to, float duration,
                                    CoordinateSpace space) {
    return MakeSpatial(target, Type::PositionY, style, &from, to, duration, space);
}
UIAnimation* UIAnimation::PositionZ(Object& target, Style style, float to, float duration,
                                    CoordinateSpace space) {
    return MakeSpatial(target, Type::PositionZ, style, nullptr, to, duration, space);
}
UIAnimation* UIAnimation::PositionZ(Object& target, Style style, float from, float to, float duration,
                                    CoordinateSpace space) {
    return MakeSpatial(target, Type::PositionZ, style, &from, to, duration, space);
}

UIAnimation& UIAnimation::ScaleX(Object& target, Style style, float to, float duration) {
    // Scale has no choice of space and nothing to refuse, hence a reference where position and
    // rotation return a pointer.
    return MakeTransform(target, Type::ScaleX, style, nullptr, to, duration, CoordinateSpace::Local);
}
UIAnimation& UIAnimation::ScaleX(Object& target, Style style, float from, float to, float duration) {
    return MakeTransform(target, Type::ScaleX, style, &from, to, duration, CoordinateSpace::Local);
}
UIAnimation& UIAnimation::ScaleY(Object& target, Style style, float to, float duration) {
    return MakeTransform(target, Type::ScaleY, style, nullptr, to, duration, CoordinateSpace::Local);
}
UIAnimation& UIAnimation::ScaleY(Object& target, Style style, float from, float to, float duration) {
    return MakeTransform(target, Type::ScaleY, style, &from, to, duration, CoordinateSpace::Local);
}
UIAnimation& UIAnimation::ScaleZ(Object& target, Style style, float to, float duration) {
    return MakeTransform(target, Type::ScaleZ, style, nullptr, to, duration, CoordinateSpace::Local);
}
UIAnimation& UIAnimation::ScaleZ(Object& target, Style style, float from, float to, float duration) {
    return MakeTransform(target, Type::ScaleZ, style, &from, to, duration, CoordinateSpace::Local);
}

UIAnimation* UIAnimation::RotateX(Object& target, Style style, float to, float duration,
                                  CoordinateSpace space) {
    return MakeSpatial(target, Type::RotationX, style, nullptr, to, duration, space);
}
UIAnimation* UIAnimation::RotateX(Object& target, Style style, float from, float to, float duration,
                                  CoordinateSpace space) {
    // Angles are blended as plain numbers, not by the shortest turn: from 350 to 10 passes through
    // 180.
    return MakeSpatial(target, Type::RotationX, style, &from, to, duration, space);
}
UIAnimation* UIAnimation::RotateY(Object& target, Style style, float to, float duration,
                                  CoordinateSpace space) {
    return MakeSpatial(target, Type::RotationY, style, nullptr, to, duration, space);
}
UIAnimation* UIAnimation::RotateY(Object& target, Style style, float from, float to, float duration,
                                  CoordinateSpace space) {
    return MakeSpatial(target, Type::RotationY, style, &from, to, duration, space);
}
UIAnimation* UIAnimation::RotateZ(Object& target, Style style, float to, float duration,
                                  CoordinateSpace space) {
    return MakeSpatial(target, Type::RotationZ, style, nullptr, to, duration, space);
}
UIAnimation* UIAnimation::RotateZ(Object& target, Style style, float from, float to, float duration,
                                  CoordinateSpace space) {
    return MakeSpatial(target, Type::RotationZ, style, &from, to, duration, space);
}

UIAnimation& UIAnimation::SizeWidth(zb::RectTransform& target, Style style, float to, float duration) {
    // The component is added to the rectangle's object, so it also replaces a width tween started
    // there earlier.
    return MakeTransform(target.object(), Type::SizeWidth, style, nullptr, to, duration,
                         CoordinateSpace::Local);
}
UIAnimation& UIAnimation::SizeWidth(zb::RectTransform& target, Style style, float from, float to,
                                    float duration) {
    return MakeTransform(target.object(), Type::SizeWidth, style, &from, to, duration,
                         CoordinateSpace::Local);
}
UIAnimation& UIAnimation::SizeHeight(zb::RectTransform& target, Style style, float to, float duration) {
    return MakeTransform(target.object(), Type::SizeHeight, style, nullptr, to, duration,
                         CoordinateSpace::Local);
}
UIAnimation& UIAnimation::SizeHeight(zb::RectTransform& target, Style style, float from, float to,
                                     float duration) {
    return MakeTransform(target.object(), Type::SizeHeight, style, &from, to, duration,
                         CoordinateSpace::Local);
}

UIAnimation& UIAnimation::Colour(zb::UiGraphic& target, Style style, Color to, float duration) {
    UIAnimation& a = Colour(target, style, Color::white(), to, duration);
    a.colourAnim.fromCurrent = true; // the white is replaced when it first plays
    return a;
}
UIAnimation& UIAnimation::Colour(zb::UiGraphic& target, Style style, Color from, Color to, float duration) {
    // Only the graphic's object is used here; the graphic itself is looked up on it at the first
    // Play.
    UIAnimation& a = CreateUIAnimation(target.object(), Type::Colour);
    a.style = style;
    a.duration = duration;
    a.colourAnim.from = from;
    a.colourAnim.to = to;
    return a;
}

UIAnimation& UIAnimation::Alpha(Object& target, Style style, float to, float duration) {
    UIAnimation& a = Alpha(target, style, 0, to, duration);
    a.alphaAnim.fromCurrent = true; // the 0 is replaced when it first plays
    return a;
}
UIAnimation& UIAnimation::Alpha(Object& target, Style style, float from, float to, float duration) {
    UIAnimation& a = CreateUIAnimation(target, Type::Alpha);
    a.style = style;
    a.duration = duration;
    // The space is ignored for alpha.
    a.SetRange(from, to, CoordinateSpace::Local);
    return a;
}
