#pragma once
// Input as it comes from the window (or from a test): the InputSystem turns these into touches, keys and
// pointer events. Positions are screen pixels, origin lower-left, y up.
#include "platform/core/math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zb {

// Keys the game and the widgets use; other keys arrive as Unknown.
enum class Key {
    Unknown,
    Escape, // the device back key
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Count
};

struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool operator==(const KeyModifiers&) const = default;
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

struct RawInputEvent {
    enum class Kind {
        MouseMove,   // position; delta is the relative motion
        MouseDown,   // button, position
        MouseUp,     // button, position
        Wheel,       // delta (x right, y up, in notches)
        KeyDown,     // key, modifiers, repeat
        KeyUp,       // key, modifiers
        Text,        // text typed (UTF-8)
        TouchDown,   // finger (device id), position
        TouchMove,   // finger, position
        TouchUp,     // finger, position
        TouchCancel, // finger
        FocusLost,   // the window lost focus: held touches are cancelled
        FocusGained,
    };
    Kind kind = Kind::MouseMove;
    Vec2 position;
    Vec2 delta;
    MouseButton button = MouseButton::Left;
    Key key = Key::Unknown;
    KeyModifiers modifiers;
    bool repeat = false;
    std::int64_t finger = 0;
    std::string text;
};

// Something that hands out input events once (the window; the InputSystem drains it every frame).
class InputEventSource {
public:
    virtual ~InputEventSource() = default;
    // Appends the events that arrived since the last call.
    virtual void pollInputEvents(std::vector<RawInputEvent>& out) = 0;
    virtual std::string clipboardText() { return clipboard_; }
    virtual void setClipboardText(const std::string& text) { clipboard_ = text; }
    // Turns on text entry (on-screen keyboards, input methods) while a text field has focus.
    virtual void setTextInputActive(bool /*active*/) {}

private:
    std::string clipboard_;
};

} // namespace zb
