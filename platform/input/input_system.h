#pragma once
// Touches, pointer, keys and movement axes for the frame, from the window or from injected events.
//
// Every frame (the engine's input phase) the system drains its event source and the injected events,
// updates the touches and keys, and delivers pointer events to the objects under the pointer. Each change
// of a touch is seen for at least one frame: a press and release that arrive in the same frame show as
// Began in that frame and Ended in the next.
//
// The pointer is the mouse, or the first real touch when the screen has them. "Mouse X" and "Mouse Y" are
// the pointer's movement this frame in pixels times axisSensitivity (0.1, y up); "Mouse ScrollWheel" is the
// wheel's turn. Escape is the device back key.
#include "platform/core/engine.h"
#include "platform/input/pointer.h"
#include "platform/input/touch.h"
#include "platform/render/raw_input.h"

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

class Camera;

struct KeyPress {
    Key key = Key::Unknown;
    KeyModifiers modifiers;
    bool repeat = false;
};

class InputSystem : public EngineSystem {
public:
    // `source` may be null (tests inject everything).
    explicit InputSystem(InputEventSource* source = nullptr);
    ~InputSystem() override;

    void setSource(InputEventSource* source) { source_ = source; }
    InputEventSource* source() const { return source_; }

    // Injection (tests, scripted runs, the end-to-end driver). Events are taken at the next input phase.
    void inject(RawInputEvent event);
    void injectMouseMove(Vec2 screen);
    void injectMouseDown(Vec2 screen, MouseButton button = MouseButton::Left);
    void injectMouseUp(Vec2 screen, MouseButton button = MouseButton::Left);
    // Press and release at a point (seen as Began in one frame and Ended in the next).
    void injectClick(Vec2 screen);
    void injectWheel(Vec2 notches);
    void injectKeyDown(Key key, KeyModifiers modifiers = {});
    void injectKeyUp(Key key, KeyModifiers modifiers = {});
    void injectKeyPress(Key key, KeyModifiers modifiers = {});
    void injectText(std::string utf8);
    void injectTouch(std::int64_t finger, TouchPhase phase, Vec2 screen);

    // Touches of this frame.
    int touchCount() const { return int(touches_.size()); }
    const Touch& getTouch(int index) const { return touches_.at(std::size_t(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    // Pointer.
    Vec2 pointerPosition() const { return pointer_; }
    Vec2 mousePosition() const { return pointer_; }
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    Vec2 mouseScrollDelta() const { return wheel_; }
    // "Mouse X", "Mouse Y", "Mouse ScrollWheel"; an unknown name gives 0 and one log line.
    float getAxis(std::string_view name) const;
    void setAxisSensitivity(float s) { sensitivity_ = s; }

    // Keys.
    bool getKey(Key key) const;
    bool getKeyDown(Key key) const;
    bool getKeyUp(Key key) const;
    bool anyKeyDown() const;
    // Escape pressed this frame.
    bool backPressed() const { return getKeyDown(Key::Escape); }
    // Key presses of this frame in order, with repeats (text editing).
    const std::vector<KeyPress>& keyPresses() const { return keyPresses_; }
    // Text typed this frame (UTF-8).
    const std::string& textTyped() const { return text_; }

    std::string clipboardText();
    void setClipboardText(const std::string& text);
    void setTextInputActive(bool active);

    // Hit testing. Higher priority asks first; the interface uses 100, world ray casts 0.
    void addHitTester(PointerHitTester& tester, int priority = 0);
    void removeHitTester(PointerHitTester& tester);
    // The camera whose rays the world testers get (default: Camera::main).
    void setEventCamera(Camera* camera) { eventCamera_ = camera; }
    std::optional<PointerHit> hitTest(Vec2 screenPoint) const;
    // Pointer events on objects can be switched off (scripted runs that only read touches).
    void setPointerEventsEnabled(bool enabled) { pointerEvents_ = enabled; }
    Object* hoveredObject() const { return hovered_; }
    Object* pressedObject() const { return pressed_; }

    // EngineSystem.
    void input(Engine& engine) override;
    void objectDestroyed(Object& object) override;

private:
    struct Finger {
        std::int64_t device = 0; // kMouse for the mouse
        int id = 0;
        Vec2 position, start, lastFramePosition;
        double lastChange = 0;
        bool begunThisFrame = true;
        bool ended = false, cancelled = false;
        bool overInterface = false;
    };
    struct Tester {
        PointerHitTester* tester;
        int priority;
        std::uint64_t order;
    };

    void beginFrame();
    bool startsOverInterface(Vec2 screenPoint) const;
    bool conflicts(const RawInputEvent& e) const;
    void apply(const RawInputEvent& e, double now);
    void buildTouches(double now);
    Finger* finger(std::int64_t device);
    int freeFingerId() const;
    const Finger* primary() const;
    void pointerEvents(Engine& engine);
    void cancelAll(double now);

    InputEventSource* source_;
    std::vector<RawInputEvent> injected_;
    std::vector<RawInputEvent> pending_; // held back so that each touch change lasts a frame
    std::vector<RawInputEvent> scratch_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    Vec2 pointer_, pointerDelta_, wheel_;
    bool pointerSeen_ = false;
    std::array<bool, 3> buttons_{}, buttonsDown_{}, buttonsUp_{};
    std::array<bool, std::size_t(Key::Count)> keys_{}, keysDown_{}, keysUp_{};
    std::vector<KeyPress> keyPresses_;
    std::string text_;
    std::string clipboard_; // without a source
    bool realTouches_ = false;
    std::vector<Tester> testers_;
    std::uint64_t testerOrder_ = 0;
    Camera* eventCamera_ = nullptr;
    Engine* engine_ = nullptr;
    bool pointerEvents_ = true;
    float sensitivity_ = 0.1f;
    Object* hovered_ = nullptr;
    Object* pressed_ = nullptr;
    // What the pointer was over last, and the state of the world it was found in: while the pointer stays
    // still and nothing moved, changed what it draws, came or went, the same answer holds.
    struct HitKey {
        Vec2 pointer;
        const Camera* camera = nullptr;
        std::uint64_t liveSet = 0, redraws = 0, renderers = 0;
        bool operator==(const HitKey&) const = default;
    };
    std::optional<HitKey> lastHitKey_;
    std::optional<PointerHit> lastHit_;
    Vec2 pressPosition_, lastDragPosition_;
    bool pointerDown_ = false;
    mutable std::map<std::string, bool, std::less<>> unknownAxesLogged_;
};

} // namespace zb
