#pragma once
// Ready-made widgets in the game's interface style, for scene code: each call makes the objects and
// components of one widget under `parent` and returns its main component. Place them afterwards with
// RectTransform::of(object).place(...) or stretch(...).
#include "platform/render/picture.h"
#include "platform/render/text_style.h"
#include "platform/ui/input_field.h"

#include <string>

namespace zb {

class Engine;
class Object;
class Image;
class UiText;
class Button;
class Toggle;
class Slider;
class ModalWindow;
class PopupWindow;
class ListView;

namespace ui {

struct Theme {
    Color panel = Color::rgba8(24, 34, 58, 235);
    Color panelEdge = Color::rgba8(255, 255, 255, 30);
    Color backdrop = Color(0, 0, 0, 0.55f);
    Color button = Color::rgba8(46, 174, 91);
    Color buttonAlt = Color::rgba8(58, 72, 104);
    Color text = Color::rgba8(244, 246, 250);
    Color dimText = Color::rgba8(170, 180, 200);
    Color accent = Color::rgba8(242, 184, 36);
    Color track = Color::rgba8(12, 18, 32, 200);
    Color field = Color::rgba8(245, 247, 250);
    Color fieldText = Color::rgba8(30, 36, 48);
    float radius = 16;
};
const Theme& theme();

// A screen canvas (reference 1280x720) on a new root object.
Object& canvas(Engine& engine, const std::string& name = "Canvas", int sortingOrder = 0);
Object& child(Object& parent, const std::string& name);
Image& panel(Object& parent, const std::string& name, Color color, float cornerRadius = 0);
Image& image(Object& parent, const std::string& name, PictureHandle picture);
UiText& text(Object& parent, const std::string& name, const std::string& value, float size,
             TextAlign align = TextAlign::MiddleCenter, Color color = theme().text);
Button& button(Object& parent, const std::string& name, const std::string& label,
               Color color = theme().button);
Toggle& toggle(Object& parent, const std::string& name, const std::string& label);
Slider& slider(Object& parent, const std::string& name, float min = 0, float max = 1);
InputField& inputField(Object& parent, const std::string& name, const std::string& placeholder,
                       InputContentType type = InputContentType::Standard);
// A pop-up with a dark backdrop over the whole screen, a panel, a title and a description, and OK / Cancel.
ModalWindow& modalWindow(Object& parent, const std::string& id);
// The loading pop-up: a fader over the screen with a title and a progress slider.
PopupWindow& progressPopup(Object& parent, const std::string& id, const std::string& title);
ListView& listView(Object& parent, const std::string& name);

} // namespace ui
} // namespace zb
