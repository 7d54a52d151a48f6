#pragma once
// An animation state machine played by state name. Each state is a small scripted effect written in
// the scene's content: keyframes of position, scale, rotation and alpha over a length, played once (then
// holding its last frame or moving on to a next state) or looped. A state may carry behaviours that run
// when it is entered and when it is left (the red-card state deals the extra card when it ends).
// Playing an unknown state logs an error and changes nothing.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/tween.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

class Animator;

template <class T> struct Keyframe {
    float time = 0; // seconds from the state's start
    T value{};
    Ease ease = Ease::Linear; // of the segment that ends at this key
};

// Runs on a state's entry and exit (override either).
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void onStateEnter(Animator&) {}
    virtual void onStateExit(Animator&) {}
};

struct AnimatorState {
    std::string name;
    float length = 0; // seconds; 0 = the last key's time
    bool loop = false;
    // Played when a non-looping state reaches its end (empty: hold the last frame).
    std::string next;
    // Positions are offsets from where the object rests when true, else places in its parent.
    bool relativePosition = true;
    std::vector<Keyframe<Vec3>> position; // anchored position for interface objects, else local position
    std::vector<Keyframe<Vec3>> scale;
    std::vector<Keyframe<Vec3>> rotation; // local Euler angles, degrees
    std::vector<Keyframe<float>> alpha;   // the object's first fade target (canvas group, image, ...)
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;
    // Shorthands for a behaviour's two calls.
    std::function<void(Animator&)> onEnter, onExit;

    float duration() const;
};

class Animator : public Component {
public:
    void addState(AnimatorState state);
    const AnimatorState* findState(std::string_view name) const;
    bool hasState(std::string_view name) const { return findState(name) != nullptr; }
    // The state to start in when the object wakes (none: rest until play).
    void setDefaultState(std::string name) { default_ = std::move(name); }

    // Starts the state from its beginning (leaving the current one). False for an unknown name.
    bool play(std::string_view state);
    const std::string& currentState() const { return current_; }
    bool isPlaying(std::string_view state) const {
        return !current_.empty() && current_ == state && playing_;
    }
    // Time in the state over its length (past 1 while holding the last frame of a finished state).
    float normalizedTime() const;
    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    // Real time instead of game time (menus that animate while the game is paused).
    void setUnscaledTime(bool on) { unscaled_ = on; }
    // Advances by hand (tests, or an animator driven by something else); update() calls it every frame.
    void advance(float seconds);

protected:
    void awake() override;
    void update() override;

private:
    void enter(const AnimatorState& s);
    void leave();
    void apply(const AnimatorState& s, float t);
    void captureRest();

    std::vector<AnimatorState> states_;
    std::string default_;
    std::string current_;
    float time_ = 0;
    float speed_ = 1;
    bool playing_ = false;
    bool unscaled_ = false;
    bool restKnown_ = false;
    Vec3 restPosition_;
};

} // namespace zb
