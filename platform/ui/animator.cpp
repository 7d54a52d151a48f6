/*
 * Plays named keyframe states on an object. addState() sorts the keys, play() leaves the current
 * state and enters the new one, and update() feeds frame time to advance(), which moves the clock,
 * poses the object through apply() and follows the link to a next state. The current state is kept
 * by name and looked up when needed, since adding a state can move the stored ones. Relative
 * positions build on a rest position captured at the first successful play.
 */
#include "platform/ui/animator.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>

namespace zb {

namespace {

// Needs at least one key, sorted by time; times outside the keys take the nearest end value. With
// linear keys 0 at 0 s and 10 at 2 s, t = 0.5 gives k = 0.25 and the value 2.5.
template <class T> T sample(const std::vector<Keyframe<T>>& keys, float t) {
    if (t <= keys.front().time)
        return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            float span = b.time - a.time;
            // Nearly coincident keys jump to the later value instead of dividing by a tiny span.
            float k = span > 1e-6f ? ease(b.ease, (t - a.time) / span) : 1.0f;
            return a.value + (b.value - a.value) * k;
        }
    }
    return keys.back().value;
}

template <class T> float lastTime(const std::vector<Keyframe<T>>& keys) {
    return keys.empty() ? 0 : keys.back().time;
}

} // namespace

// A positive length wins over the keys: a shorter one cuts them off, a longer one holds their last
// values.
float AnimatorState::duration() const {
    if (length > 0)
        return length;
    return std::max({lastTime(position), lastTime(scale), lastTime(rotation), lastTime(alpha)});
}

// sample() relies on this sorting. It is stable, so keys with equal times keep their given order
// and the last of them starts the following segment. A state with a known name replaces the old
// one in its place.
void Animator::addState(AnimatorState state) {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    std::stable_sort(state.position.begin(), state.position.end(), byTime);
    std::stable_sort(state.scale.begin(), state.scale.end(), byTime);
    std::stable_sort(state.rotation.begin(), state.rotation.end(), byTime);
    std::stable_sort(state.alpha.begin(), state.alpha.end(), byTime);
    for (auto& s : states_)
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    states_.push_back(std::move(state));
}

const AnimatorState* Animator::findState(std::string_view name) const {
    for (const auto& s : states_)
        if (s.name == name)
            return &s;
    return nullptr;
}

// A state played before waking is kept; the default does not override it.
void Animator::awake() {
    if (!default_.empty() && current_.empty())
        play(default_);
}

// Captured once only: taking it again in mid-animation would add the current offset to the rest
// position, and the object would drift with each play.
void Animator::captureRest() {
    if (restKnown_)
        return;
    if (auto* rt = object().getComponent<RectTransform>())
        restPosition_ = Vec3(rt->anchoredPosition(), object().localPosition().z);
    else
        restPosition_ = object().localPosition();
    restKnown_ = true;
}

bool Animator::play(std::string_view state) {
    const AnimatorState* s = findState(state);
    if (!s) {
        log::error("Animator on \"" + object().name() + "\": no state \"" + std::string(state) + "\"");
        return false;
    }
    captureRest();
    std::string name = s->name; // `s` stays valid: states are not changed while playing
    // Exit hooks run while currentState() still names the old state, though isPlaying() is already
    // false. Playing the current state again also leaves and restarts it.
    leave();
    current_ = name;
    enter(*findState(name));
    return true;
}

void Animator::enter(const AnimatorState& s) {
    time_ = 0;
    playing_ = true;
    // Posed at time 0 before the hooks run, so they see the object in its new state.
    apply(s, 0);
    if (s.onEnter)
        s.onEnter(*this);
    for (const auto& b : s.behaviours)
        b->onStateEnter(*this);
}

void Animator::leave() {
    if (current_.empty())
        return;
    const AnimatorState* s = findState(current_);
    std::string leaving = current_;
    playing_ = false;
    if (!s)
        return;
    // Copies, so a behaviour that plays another state cannot pull the list from under us.
    auto behaviours = s->behaviours;
    auto onExit = s->onExit;
    if (onExit)
        onExit(*this);
    for (const auto& b : behaviours)
        b->onStateExit(*this);
}

float Animator::normalizedTime() const {
    const AnimatorState* s = findState(current_);
    if (!s)
        return 0;
    float d = s->duration();
    // The clock is not cut at the end: a 2 s state that stopped at 2.1 s reports 1.05.
    return d > 0 ? time_ / d : 1;
}

void Animator::update() {
    advance(unscaled_ ? engine().time().unscaledDeltaTime : engine().time().deltaTime);
}

void Animator::advance(float seconds) {
    if (!playing_ || current_.empty())
        return;
    const AnimatorState* s = findState(current_);
    if (!s)
        return;
    time_ += seconds * speed_;
    float d = s->duration();
    // Wrapping keeps the remainder: at 3.25 s a 1.5 s loop shows 0.25 s. A zero length could never
    // be wrapped, so such a loop takes the ending path below.
    if (s->loop && d > 0) {
        while (time_ >= d)
            time_ -= d;
        apply(*s, time_);
        return;
    }
    if (time_ < d) {
        apply(*s, time_);
        return;
    }
    // Posed exactly at the end, however far the frame overshot it. The excess is not carried over,
    // as enter() restarts the clock at 0.
    apply(*s, d);
    // The state is over: move on, or hold its last frame (still the current state, no longer playing).
    if (!s->next.empty() && findState(s->next)) {
        std::string next = s->next;
        leave();
        current_ = next;
        enter(*findState(next));
    } else {
        playing_ = false;
        if (!s->next.empty())
            log::error("Animator on \"" + object().name() + "\": no state \"" + s->next + "\"");
    }
}

// A track without keys leaves its property untouched. For interface objects only x and y of the
// position are used.
void Animator::apply(const AnimatorState& s, float t) {
    Object& o = object();
    if (!s.position.empty()) {
        Vec3 p = sample(s.position, t);
        if (s.relativePosition)
            p = restPosition_ + p;
        if (auto* rt = o.getComponent<RectTransform>()) {
            rt->setAnchoredPosition(p.xy());
        } else {
            o.setLocalPosition(p);
        }
    }
    if (!s.scale.empty())
        o.setLocalScale(sample(s.scale, t));
    if (!s.rotation.empty())
        o.setLocalEulerAngles(sample(s.rotation, t));
    if (!s.alpha.empty())
        for (const auto& c : o.components())
            if (auto* a = dynamic_cast<AlphaTarget*>(c.get())) {
                a->setAlpha(std::clamp(sample(s.alpha, t), 0.0f, 1.0f));
                break;
            }
}

} // namespace zb
