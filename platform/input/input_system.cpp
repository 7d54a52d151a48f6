/*
 * Turns queued raw events into button, key, touch and pointer state for one frame, then hit tests
 * the pointer and sends hover, press, drag, click and scroll events to components. input() runs
 * the frame in a fixed order: clear the old edges, gather held, polled and injected events, apply
 * them, build the touches, dispatch. An event that would put a press and its release in one frame
 * waits for the next, with all that follow it. The left mouse button is tracked as a finger, so
 * mouse and touch share one path.
 */
#include "platform/input/input_system.h"

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

#include <algorithm>

namespace zb {
namespace {

// Device number of the finger made by the left mouse button; other fingers carry the number from
// their touch event.
constexpr std::int64_t kMouse = -1;

} // namespace

InputSystem::InputSystem(InputEventSource* source) : source_(source) {}

InputSystem::~InputSystem() = default;

// --- injection ---

void InputSystem::inject(RawInputEvent event) {
    injected_.push_back(std::move(event));
}

void InputSystem::injectMouseMove(Vec2 screen) {
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::MouseMove;
    e.position = screen;
    inject(std::move(e));
}

void InputSystem::injectMouseDown(Vec2 screen, MouseButton button) {
    // The move comes first because MouseDown sets the pointer without adding to pointerDelta_;
    // this way the jump to the press point is counted.
    injectMouseMove(screen);
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::MouseDown;
    e.position = screen;
    e.button = button;
    inject(std::move(e));
}

void InputSystem::injectMouseUp(Vec2 screen, MouseButton button) {
    injectMouseMove(screen);
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::MouseUp;
    e.position = screen;
    e.button = button;
    inject(std::move(e));
}

// Press and release are queued together but seen a frame apart: the release finds buttonsDown_ set
// by the press, and conflicts holds it until the next input().
void InputSystem::injectClick(Vec2 screen) {
    injectMouseDown(screen);
    injectMouseUp(screen);
}

void InputSystem::injectWheel(Vec2 notches) {
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::Wheel;
    e.delta = notches;
    inject(std::move(e));
}

void InputSystem::injectKeyDown(Key key, KeyModifiers modifiers) {
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::KeyDown;
    e.key = key;
    e.modifiers = modifiers;
    inject(std::move(e));
}

void InputSystem::injectKeyUp(Key key, KeyModifiers modifiers) {
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::KeyUp;
    e.key = key;
    e.modifiers = modifiers;
    inject(std::move(e));
}

void InputSystem::injectKeyPress(Key key, KeyModifiers modifiers) {
    injectKeyDown(key, modifiers);
    injectKeyUp(key, modifiers);
}

void InputSystem::injectText(std::string utf8) {
    RawInputEvent e;
    e.kind = RawInputEvent::Kind::Text;
    e.text = std::move(utf8);
    inject(std::move(e));
}

void InputSystem::injectTouch(std::int64_t finger, TouchPhase phase, Vec2 screen) {
    RawInputEvent e;
    e.finger = finger;
    e.position = screen;
    switch (phase) {
    case TouchPhase::Began:
        e.kind = RawInputEvent::Kind::TouchDown;
        break;
    // Both send a move: the phase a touch reports is worked out in buildTouches from whether its
    // position changed.
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        e.kind = RawInputEvent::Kind::TouchMove;
        break;
    case TouchPhase::Ended:
        e.kind = RawInputEvent::Kind::TouchUp;
        break;
    case TouchPhase::Cancelled:
        e.kind = RawInputEvent::Kind::TouchCancel;
        break;
    }
    inject(std::move(e));
}

// --- queries ---

bool InputSystem::getMouseButton(int b) const {
    return b >= 0 && b < 3 && buttons_[std::size_t(b)];
}
bool InputSystem::getMouseButtonDown(int b) const {
    return b >= 0 && b < 3 && buttonsDown_[std::size_t(b)];
}
bool InputSystem::getMouseButtonUp(int b) const {
    return b >= 0 && b < 3 && buttonsUp_[std::size_t(b)];
}

// The values are this frame's sums scaled by sensitivity_. An unknown name yields 0 and is logged
// the first time only, so a query repeated every frame does not flood the log.
float InputSystem::getAxis(std::string_view name) const {
    if (name == "Mouse X")
        return pointerDelta_.x * sensitivity_;
    if (name == "Mouse Y")
        return pointerDelta_.y * sensitivity_;
    if (name == "Mouse ScrollWheel")
        return wheel_.y * sensitivity_;
    if (!unknownAxesLogged_.count(name)) {
        unknownAxesLogged_.emplace(std::string(name), true);
        log::error("input: unknown axis " + std::string(name));
    }
    return 0;
}

bool InputSystem::getKey(Key k) const {
    return keys_[std::size_t(k)];
}
bool InputSystem::getKeyDown(Key k) const {
    return keysDown_[std::size_t(k)];
}
bool InputSystem::getKeyUp(Key k) const {
    return keysUp_[std::size_t(k)];
}

bool InputSystem::anyKeyDown() const {
    return std::any_of(keysDown_.begin(), keysDown_.end(), [](bool b) { return b; }) ||
           std::any_of(buttonsDown_.begin(), buttonsDown_.end(), [](bool b) { return b; });
}

std::string InputSystem::clipboardText() {
    return source_ ? source_->clipboardText() : clipboard_;
}

void InputSystem::setClipboardText(const std::string& text) {
    if (source_)
        source_->setClipboardText(text);
    else
        clipboard_ = text;
}

void InputSystem::setTextInputActive(bool active) {
    if (source_)
        source_->setTextInputActive(active);
}

// --- hit testing ---

void InputSystem::addHitTester(PointerHitTester& tester, int priority) {
    // Adding a tester again replaces its entry and puts it behind others of equal priority. With
    // priorities 5, 0, 5 added in that order, the first is asked first, then the third, then the
    // second.
    removeHitTester(tester);
    lastHitKey_.reset();
    testers_.push_back({&tester, priority, testerOrder_++});
    std::stable_sort(testers_.begin(), testers_.end(), [](const Tester& a, const Tester& b) {
        return a.priority != b.priority ? a.priority > b.priority : a.order < b.order;
    });
}

void InputSystem::removeHitTester(PointerHitTester& tester) {
    lastHitKey_.reset();
    std::erase_if(testers_, [&](const Tester& t) { return t.tester == &tester; });
}

bool InputSystem::startsOverInterface(Vec2 screenPoint) const {
    auto hit = hitTest(screenPoint);
    return hit && hit->screenSpace;
}

// Asks the testers from the highest priority down and returns the first hit that names an object;
// a hit without one is passed over. With no camera, or a point outside it, the query's camera and
// ray keep their defaults and only the screen point is filled in.
std::optional<PointerHit> InputSystem::hitTest(Vec2 screenPoint) const {
    PointerQuery q;
    q.screenPoint = screenPoint;
    const Camera* cam = eventCamera_;
    if (!cam && engine_)
        cam = Camera::main(*engine_);
    if (cam && cam->containsScreenPoint(screenPoint)) {
        q.camera = cam;
        q.ray = cam->screenPointToRay(screenPoint);
    }
    // Copied: a tester may remove itself while answering.
    std::vector<Tester> testers = testers_;
    for (const Tester& t : testers)
        if (auto hit = t.tester->hit(q); hit && hit->object)
            return hit;
    return std::nullopt;
}

// Drops the pointers held to the object, and the remembered hit, which may name it. pointerDown_
// stays set, so a press whose object is gone runs on with a null target and ends without an up or
// a click.
void InputSystem::objectDestroyed(Object& object) {
    lastHitKey_.reset();
    if (hovered_ == &object)
        hovered_ = nullptr;
    if (pressed_ == &object)
        pressed_ = nullptr;
    if (eventCamera_ && &eventCamera_->object() == &object)
        eventCamera_ = nullptr;
}

// --- the frame ---

InputSystem::Finger* InputSystem::finger(std::int64_t device) {
    // Finds the live touch of a device. Ended and cancelled fingers stay listed until the next
    // beginFrame but are passed over, so later events cannot alter them.
    for (Finger& f : fingers_)
        if (f.device == device && !f.ended && !f.cancelled)
            return &f;
    return nullptr;
}

// Gives the lowest id not in use: with 0 and 2 taken it gives 1. Fingers that ended this frame
// still hold theirs, so one frame never reports two touches under the same id.
int InputSystem::freeFingerId() const {
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
            return id;
}

const InputSystem::Finger* InputSystem::primary() const {
    const Finger* best = nullptr;
    for (const Finger& f : fingers_)
        if (!best || f.id < best->id)
            best = &f;
    return best;
}

// Clears what lasts one frame; buttons_ and keys_ keep what is held. It has to run before any
// event is applied, since conflicts reads the down and up flags as this frame's.
void InputSystem::beginFrame() {
    // Touches that ended or were cancelled were seen last frame; they go now.
    std::erase_if(fingers_, [](const Finger& f) { return f.ended || f.cancelled; });
    for (Finger& f : fingers_)
        f.begunThisFrame = false;
    buttonsDown_.fill(false);
    buttonsUp_.fill(false);
    keysDown_.fill(false);
    keysUp_.fill(false);
    keyPresses_.clear();
    text_.clear();
    wheel_ = {};
    pointerDelta_ = {};
}

// Tells whether applying the event now would put a press and a release of the same button, key or
// finger in one frame, in either order. Moves, wheel, text and focus events never conflict.
bool InputSystem::conflicts(const RawInputEvent& e) const {
    using K = RawInputEvent::Kind;
    auto fingerState = [&](std::int64_t device, bool& begun, bool& ended) {
        begun = ended = false;
        for (const Finger& f : fingers_)
            if (f.device == device) {
                if (f.ended || f.cancelled)
                    ended = true;
                else if (f.begunThisFrame)
                    begun = true;
            }
    };
    bool begun, ended;
    std::size_t b = std::size_t(e.button);
    switch (e.kind) {
    case K::MouseDown:
        if (e.button == MouseButton::Left) {
            fingerState(kMouse, begun, ended);
            if (ended)
                return true;
        }
        return buttonsUp_[b];
    case K::MouseUp:
        if (e.button == MouseButton::Left) {
            fingerState(kMouse, begun, ended);
            if (begun)
                return true;
        }
        return buttonsDown_[b];
    case K::TouchDown:
        fingerState(e.finger, begun, ended);
        return ended;
    case K::TouchUp:
    case K::TouchCancel:
        fingerState(e.finger, begun, ended);
        return begun;
    case K::KeyDown:
        return keysUp_[std::size_t(e.key)];
    case K::KeyUp:
        return keysDown_[std::size_t(e.key)];
    default:
        return false;
    }
}

// After focus is lost the releases may never arrive, so everything held is let go: fingers end as
// cancelled, which rules out a click, while buttons and keys get the usual up flag.
void InputSystem::cancelAll(double now) {
    for (Finger& f : fingers_)
        if (!f.ended && !f.cancelled) {
            f.cancelled = true;
            f.lastChange = now;
        }
    for (std::size_t b = 0; b < 3; ++b)
        if (buttons_[b]) {
            buttons_[b] = false;
            buttonsUp_[b] = true;
        }
    for (std::size_t k = 0; k < keys_.size(); ++k)
        if (keys_[k]) {
            keys_[k] = false;
            keysUp_[k] = true;
        }
}

void InputSystem::apply(const RawInputEvent& e, double now) {
    using K = RawInputEvent::Kind;
    switch (e.kind) {
    case K::MouseMove: {
        Vec2 delta = e.delta;
        // An event without its own delta gets one from the last position: (10,10) to (14,10) gives
        // (4,0). The first move has nothing to compare with and adds no movement.
        if (delta == Vec2{} && pointerSeen_)
            delta = e.position - pointer_;
        // While fingers are tracked on a touch screen, buildTouches places the pointer, so mouse
        // moves must not shift it.
        if (!realTouches_ || fingers_.empty()) {
            pointerDelta_ += delta;
            pointer_ = e.position;
            pointerSeen_ = true;
        }
        if (Finger* f = finger(kMouse)) {
            f->position = e.position;
            f->lastChange = now;
        }
        break;
    }
    case K::MouseDown: {
        std::size_t b = std::size_t(e.button);
        buttons_[b] = true;
        buttonsDown_[b] = true;
        pointer_ = e.position;
        pointerSeen_ = true;
        // Only the left button makes a finger. overInterface is settled once, at the press point,
        // and stays as the finger moves.
        if (e.button == MouseButton::Left && !finger(kMouse)) {
            Finger f;
            f.device = kMouse;
            f.id = freeFingerId();
            f.position = f.start = f.lastFramePosition = e.position;
            f.lastChange = now;
            f.overInterface = startsOverInterface(e.position);
            fingers_.push_back(f);
        }
        break;
    }
    case K::MouseUp: {
        std::size_t b = std::size_t(e.button);
        if (buttons_[b])
            buttonsUp_[b] = true;
        buttons_[b] = false;
        pointer_ = e.position;
        if (e.button == MouseButton::Left)
            if (Finger* f = finger(kMouse)) {
                f->position = e.position;
                f->ended = true;
                f->lastChange = now;
            }
        break;
    }
    case K::Wheel:
        wheel_ += e.delta;
        break;
    case K::KeyDown: {
        std::size_t k = std::size_t(e.key);
        // The flag is raised only when the key goes from up to down; for a held key it keeps its
        // value. keyPresses_ still gets an entry for each event, repeats included.
        if (!keys_[k] || !e.repeat)
            keysDown_[k] = !keys_[k] || keysDown_[k];
        keys_[k] = true;
        keyPresses_.push_back({e.key, e.modifiers, e.repeat});
        break;
    }
    case K::KeyUp: {
        std::size_t k = std::size_t(e.key);
        if (keys_[k])
            keysUp_[k] = true;
        keys_[k] = false;
        break;
    }
    case K::Text:
        text_ += e.text;
        break;
    case K::TouchDown: {
        // From the first touch on, the finger with the lowest id drives the pointer, and no
        // pointer is present while no finger is tracked.
        realTouches_ = true;
        if (finger(e.finger))
            break;
        Finger f;
        f.device = e.finger;
        f.id = freeFingerId();
        f.position = f.start = f.lastFramePosition = e.position;
        f.lastChange = now;
        f.overInterface = startsOverInterface(e.position);
        fingers_.push_back(f);
        break;
    }
    case K::TouchMove:
        if (Finger* f = finger(e.finger)) {
            f->position = e.position;
            f->lastChange = now;
        }
        break;
    case K::TouchUp:
        if (Finger* f = finger(e.finger)) {
            f->position = e.position;
            f->ended = true;
            f->lastChange = now;
        }
        break;
    case K::TouchCancel:
        if (Finger* f = finger(e.finger)) {
            f->cancelled = true;
            f->lastChange = now;
        }
        break;
    case K::FocusLost:
        cancelAll(now);
        break;
    case K::FocusGained:
        break;
    }
}

void InputSystem::buildTouches(double now) {
    touches_.clear();
    std::sort(fingers_.begin(), fingers_.end(), [](const Finger& a, const Finger& b) { return a.id < b.id; });
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.fromMouse = f.device == kMouse;
        t.overInterface = f.overInterface;
        t.position = f.position;
        t.rawPosition = f.start;
        // Movement is measured between frames, not events: moves from (100,100) to (103,100) and
        // on to (107,100) in one frame give (7,0) and Moved. No change in the next frame gives
        // Stationary.
        t.deltaPosition = f.position - f.lastFramePosition;
        t.deltaTime = float(now - f.lastChange);
        // The order of these tests matters: a finger that moves and lifts in one frame has to
        // report Ended, not Moved.
        if (f.cancelled)
            t.phase = TouchPhase::Cancelled;
        else if (f.ended)
            t.phase = TouchPhase::Ended;
        else if (f.begunThisFrame)
            t.phase = TouchPhase::Began;
        else if (!(t.deltaPosition == Vec2{}))
            t.phase = TouchPhase::Moved;
        else
            t.phase = TouchPhase::Stationary;
        if (f.begunThisFrame)
            t.deltaPosition = {};
        f.lastFramePosition = f.position;
        touches_.push_back(t);
    }
    // With a touch screen the pointer is the first finger.
    if (realTouches_)
        if (const Finger* p = primary(); p && p->device != kMouse) {
            const Touch* t = nullptr;
            for (const Touch& x : touches_)
                if (x.fingerId == p->id)
                    t = &x;
            if (t) {
                pointerDelta_ += t->deltaPosition;
                pointer_ = t->position;
                pointerSeen_ = true;
            }
        }
}

void InputSystem::input(Engine& engine) {
    engine_ = &engine;
    double now = engine.time().realTime;
    beginFrame();
    scratch_.clear();
    // Held events go ahead of newer ones, which keeps their order across frames. The swap also
    // leaves pending_ empty for what this frame holds back.
    scratch_.swap(pending_);
    if (source_)
        source_->pollInputEvents(scratch_);
    for (auto& e : injected_)
        scratch_.push_back(std::move(e));
    injected_.clear();
    // Once one event is held, all later ones wait too, or they would overtake it. Two clicks
    // injected at once take four frames: press, release, press, release.
    bool holding = false;
    for (auto& e : scratch_) {
        if (!holding && conflicts(e))
            holding = true;
        if (holding)
            pending_.push_back(std::move(e));
        else
            apply(e, now);
    }
    scratch_.clear();
    buildTouches(now);
    if (pointerEvents_)
        pointerEvents(engine);
}

namespace {

// Calls each enabled component of the target that implements Handler. The list is settled before
// the first call, so a component that an earlier handler disables is still called.
template <class Handler, class F> void deliverTo(Object* target, F&& call) {
    if (!target)
        return;
    // Copied: a handler may add or remove components.
    std::vector<Handler*> handlers;
    for (const auto& c : target->components())
        if (!c->isDestroyed() && c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<Handler*>(c.get()))
                handlers.push_back(h);
    for (Handler* h : handlers)
        call(*h);
}

} // namespace

void InputSystem::pointerEvents(Engine& engine) {
    const Finger* f = nullptr;
    if (realTouches_)
        f = primary();
    if (!f)
        for (const Finger& x : fingers_)
            if (x.device == kMouse)
                f = &x;
    // After a real touch the pointer exists only while a finger does. Once the lifted finger is
    // dropped there is no hit, and the hovered object gets its exit.
    bool present = pointerSeen_ && (!realTouches_ || f);
    bool began = f && f->begunThisFrame && !f->ended && !f->cancelled;
    bool finished = f && (f->ended || f->cancelled);
    // Losing focus is not held back by conflicts, so a finger begun in the same frame can arrive
    // here already cancelled. The press is then delivered before its release.
    if (f && f->begunThisFrame && (f->ended || f->cancelled))
        began = true; // cannot happen (held back), kept for safety
    std::optional<PointerHit> hit;
    if (present) {
        // The last hit is reused while all five values stay the same, which spares a still pointer
        // over a still scene a hit test each frame.
        HitKey key{pointer_, eventCamera_, engine.liveSetStamp(), engine.redrawRequests(),
                   Renderer::latestStamp()};
        // A press, a release or a turn of the wheel always looks again.
        if (!began && !finished && wheel_ == Vec2{} && lastHitKey_ == key) {
            hit = lastHit_;
        } else {
            hit = hitTest(pointer_);
            lastHitKey_ = key;
            lastHit_ = hit;
        }
    } else {
        lastHitKey_.reset();
    }
    Object* over = hit ? hit->object : nullptr;

    PointerEvent ev;
    ev.screenPosition = pointer_;
    ev.delta = pointerDelta_;
    if (hit)
        ev.hit = *hit;

    if (over != hovered_) {
        Object* old = hovered_;
        hovered_ = over;
        ev.pressed = pressed_;
        deliverTo<PointerHandler>(old, [&](PointerHandler& h) { h.onPointerExit(ev); });
        deliverTo<PointerHandler>(hovered_, [&](PointerHandler& h) { h.onPointerEnter(ev); });
    }

    if (began) {
        pressed_ = over;
        pressPosition_ = lastDragPosition_ = pointer_;
        pointerDown_ = true;
        ev.pressed = pressed_;
        deliverTo<PointerHandler>(pressed_, [&](PointerHandler& h) { h.onPointerDown(ev); });
    } else if (pointerDown_ && !finished) {
        ev.pressed = pressed_;
        // Sent every frame of the press, moving or not, with the delta since the last drag. A
        // press at (100,100), then (105,100), then a release at (108,100) gives a drag of (5,0)
        // and an up with (3,0).
        ev.delta = pointer_ - lastDragPosition_;
        lastDragPosition_ = pointer_;
        deliverTo<PointerHandler>(pressed_, [&](PointerHandler& h) { h.onPointerDrag(ev); });
    }
    if (finished && pointerDown_) {
        // The press state is cleared before the handlers run, so the object is kept here for the
        // up and the click.
        Object* target = pressed_;
        ev.pressed = target;
        ev.delta = pointer_ - lastDragPosition_;
        pointerDown_ = false;
        pressed_ = nullptr;
        deliverTo<PointerHandler>(target, [&](PointerHandler& h) { h.onPointerUp(ev); });
        // A click needs the release over the very object pressed; its parent or child does not
        // count. A cancelled touch still gets its up, but no click.
        if (target && over == target && !f->cancelled)
            deliverTo<PointerHandler>(target, [&](PointerHandler& h) { h.onPointerClick(ev); });
    }
    if (!(wheel_ == Vec2{}) && over) {
        // The nearest object up the parent chain with an enabled ScrollHandler takes the wheel; if
        // it has several, each one gets the event.
        for (Object* o = over; o; o = o->parent()) {
            bool handled = false;
            deliverTo<ScrollHandler>(o, [&](ScrollHandler& h) {
                h.onScroll(ev, wheel_);
                handled = true;
            });
            if (handled)
                break;
        }
    }
}

} // namespace zb
