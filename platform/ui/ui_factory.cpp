/*
 * Builds interface widgets as small trees of objects, each carrying the components that draw it
 * and react to the player. The builders stack: child() makes a bare object, panel(), image() and
 * text() add one graphic to it, and the buttons, sliders and pop-ups are put together from those.
 * A composite makes its graphics first and then hands their addresses to the controlling
 * component. Positions and sizes set here are starting values that a later place() or stretch()
 * replaces, as modalWindow() does with its buttons. Both pop-ups come back inactive.
 */
#include "platform/ui/ui_factory.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/fader.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_line.h"
#include "platform/ui/ui_text.h"

namespace zb::ui {

// Built on the first call and shared from then on, so the header's default arguments such as
// theme().text work even while other globals are still being constructed.
const Theme& theme() {
    static const Theme t;
    return t;
}

Object& canvas(Engine& engine, const std::string& name, int sortingOrder) {
    Object& o = engine.createObject(name);
    RectTransform::of(o);
    auto& c = o.addComponent<UiCanvas>();
    c.setSortingOrder(sortingOrder);
    return o;
}

// The new object takes the parent's layer as it is at this moment, so nested calls carry one layer
// down a whole widget.
Object& child(Object& parent, const std::string& name) {
    Object& o = parent.engine().createObject(name, &parent);
    o.setLayer(parent.layer());
    RectTransform::of(o);
    return o;
}

// The image keeps taking touches, the default for graphics; widgets that use a panel as mere
// decoration turn that off themselves.
Image& panel(Object& parent, const std::string& name, Color color, float cornerRadius) {
    Object& o = child(parent, name);
    auto& img = o.addComponent<Image>();
    img.setColor(color);
    img.setCornerRadius(cornerRadius);
    return img;
}

Image& image(Object& parent, const std::string& name, PictureHandle picture) {
    Object& o = child(parent, name);
    auto& img = o.addComponent<Image>();
    img.setPicture(std::move(picture));
    img.setPreserveAspect(true);
    return img;
}

UiText& text(Object& parent, const std::string& name, const std::string& value, float size, TextAlign align,
             Color color) {
    Object& o = child(parent, name);
    auto& t = o.addComponent<UiText>();
    // Changing a copy of the current style keeps UiText's other settings. minSize is half the
    // size, so a label of 26 gets a minimum of 13.
    TextStyle s = t.style();
    s.size = size;
    s.align = align;
    s.minSize = size * 0.5f;
    t.setStyle(s);
    t.setColor(color);
    t.setText(value);
    RectTransform::of(o).stretch();
    return t;
}

Button& button(Object& parent, const std::string& name, const std::string& label, Color color) {
    Image& bg = panel(parent, name, color, theme().radius);
    RectTransform::of(bg.object()).setSizeDelta({220, 64});
    auto& b = bg.object().addComponent<Button>();
    // The background is the touch area: the label over it takes no touches, so a press on the
    // words lands here.
    b.setTargetGraphic(&bg);
    UiText& t = text(bg.object(), "Text", label, 26);
    t.setBold(true);
    return b;
}

Toggle& toggle(Object& parent, const std::string& name, const std::string& label) {
    Object& o = child(parent, name);
    RectTransform::of(o).setSizeDelta({260, 48});
    // An invisible hit area over the whole row, so the label is clickable too.
    auto& area = o.addComponent<Image>();
    // Not quite zero: at alpha 0 UiGraphic::draw() returns early, while 0.001 is still drawn yet
    // cannot be seen.
    area.setColor(Color(1, 1, 1, 0.001f));
    Image& box = panel(o, "Background", theme().field, 10);
    RectTransform::of(box.object()).place({0, 0.5f}, {0, 0.5f}, {0, 0}, {44, 44});
    box.setRaycastTarget(false);
    // A green tick in the box when on, like a check box on any phone.
    auto& check = child(box.object(), "Checkmark").addComponent<UiLine>();
    RectTransform::of(check.object()).stretch();
    check.setUseWorldSpace(false);
    check.setWidth(6);
    check.setColor(theme().button);
    // These are units from the rectangle's pivot, which is why world space is off. With the pivot
    // in the middle of the 44-unit box, the tick stays well inside its edges at 22 either way.
    check.setPositions({{-11, 1, 0}, {-4, -7, 0}, {11, 9, 0}});
    UiText& t = text(o, "Label", label, 24, TextAlign::MiddleLeft);
    // The box covers 0 to 44 from the left, so 58 leaves a gap of 14 before the label.
    RectTransform::of(t.object()).stretch(58, 0, 0, 0);
    auto& tg = o.addComponent<Toggle>();
    tg.setTargetGraphic(&box);
    tg.setGraphic(&check);
    return tg;
}

Slider& slider(Object& parent, const std::string& name, float min, float max) {
    Object& o = child(parent, name);
    RectTransform::of(o).setSizeDelta({320, 36});
    auto& hit = o.addComponent<Image>(); // the whole bar takes presses
    hit.setColor(Color(1, 1, 1, 0.001f));
    Image& track = panel(o, "Background", theme().track, 9);
    // Insets of 9 above and below turn the 36-high bar into an 18-high track, whose ends a corner
    // radius of 9 rounds fully.
    RectTransform::of(track.object()).stretch(0, 9, 0, 9);
    track.setRaycastTarget(false);
    Object& fillArea = child(o, "Fill Area");
    RectTransform::of(fillArea).stretch(0, 9, 0, 9);
    Image& fill = panel(fillArea, "Fill", theme().accent, 9);
    fill.setRaycastTarget(false);
    RectTransform::of(fill.object()).stretch();
    Object& handleArea = child(o, "Handle Slide Area");
    // 14 is half the handle's width of 28: in a 320-wide bar its centre can run from 14 to 306,
    // which keeps its edges between 0 and 320.
    RectTransform::of(handleArea).stretch(14, 0, 14, 0);
    Image& handle = panel(handleArea, "Handle", Color::white(), 14);
    handle.setRaycastTarget(false);
    RectTransform::of(handle.object()).place({0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {28, 0});
    // Set after place(), which pins the handle to a single anchor point; these anchors span the
    // area's height, hence the 0 height above.
    RectTransform::of(handle.object()).setAnchors({0, 0}, {0, 1});
    auto& s = o.addComponent<Slider>();
    s.setFillRect(&RectTransform::of(fill.object()));
    s.setHandleRect(&RectTransform::of(handle.object()));
    s.setTargetGraphic(&handle);
    s.setRange(min, max);
    s.setValue(min, false);
    return s;
}

InputField& inputField(Object& parent, const std::string& name, const std::string& placeholder,
                       InputContentType type) {
    Image& bg = panel(parent, name, theme().field, 12);
    Object& o = bg.object();
    RectTransform::of(o).setSizeDelta({360, 56});
    // Clips the field's contents to its rectangle, so a long text does not spill over its
    // neighbours.
    o.addComponent<RectMask>();
    UiText& ph = text(o, "Placeholder", placeholder, 24, TextAlign::MiddleLeft, Color::rgba8(140, 148, 160));
    RectTransform::of(ph.object()).stretch(16, 0, 16, 0);
    UiText& t = text(o, "Text", "", 24, TextAlign::MiddleLeft, theme().fieldText);
    RectTransform::of(t.object()).stretch(16, 0, 16, 0);
    Image& caret = panel(o, "Caret", theme().fieldText);
    caret.setRaycastTarget(false);
    // The caret starts at 16, the left inset of both texts, where the first letter will stand.
    RectTransform::of(caret.object()).place({0, 0.5f}, {0, 0.5f}, {16, 0}, {2, 30});
    auto& f = o.addComponent<InputField>();
    f.setTargetGraphic(&bg);
    f.setTextComponent(&t);
    f.setPlaceholder(&ph);
    f.setCaretImage(&caret);
    f.setContentType(type);
    return f;
}

ModalWindow& modalWindow(Object& parent, const std::string& id) {
    Object& o = child(parent, id);
    RectTransform::of(o).stretch();
    auto& backdrop = o.addComponent<Image>(); // takes every touch behind the dialog
    backdrop.setColor(theme().backdrop);
    // The theme's panel colour is slightly see-through; full opacity keeps the game from showing
    // behind the message.
    Image& box = panel(o, "Window", theme().panel.withAlpha(1), 22);
    RectTransform::of(box.object()).place({0.5f, 0.5f}, {0, 0}, {560, 300});
    UiText& title = text(box.object(), "Title", "", 32, TextAlign::MiddleCenter, theme().accent);
    title.setBold(true);
    RectTransform::of(title.object()).place({0.5f, 1}, {0.5f, 1}, {0, -20}, {500, 48});
    UiText& desc = text(box.object(), "Description", "", 24, TextAlign::MiddleCenter);
    TextStyle ds = desc.style();
    ds.wrap = true;
    desc.setStyle(ds);
    // The insets clear the neighbours: 96 from the bottom passes the buttons' top at 22 + 60 = 82,
    // and 76 from the top passes the title's lower edge at 20 + 48 = 68.
    RectTransform::of(desc.object()).stretch(30, 96, 30, 76);
    Button& ok = button(box.object(), "OK", "OK");
    // Centres at 110 and -110 with a width of 200 put OK at 10 to 210 and Cancel at -210 to -10, a
    // gap of 20 between them.
    RectTransform::of(ok.object()).place({0.5f, 0}, {0.5f, 0}, {110, 22}, {200, 60});
    Button& cancel = button(box.object(), "Cancel", "Cancel", theme().buttonAlt);
    RectTransform::of(cancel.object()).place({0.5f, 0}, {0.5f, 0}, {-110, 22}, {200, 60});
    auto& w = o.addComponent<PopupWindow>();
    w.setId(id);
    auto& fader = o.addComponent<Fader>();
    fader.setDuration(0.15f);
    w.setFader(&fader);
    auto& m = o.addComponent<ModalWindow>();
    m.setTitleText(&title);
    m.setDescriptionTextComponent(&desc);
    m.setConfirmButton(&ok);
    m.setCancelButton(&cancel);
    o.setActive(false);
    return m;
}

PopupWindow& progressPopup(Object& parent, const std::string& id, const std::string& title) {
    Object& o = child(parent, id);
    RectTransform::of(o).stretch();
    auto& backdrop = o.addComponent<Image>();
    // An alpha of 240 out of 255 is about 94%, far denser than the theme's 55% backdrop, so the
    // screen behind is almost hidden.
    backdrop.setColor(Color::rgba8(10, 14, 26, 240));
    UiText& t = text(o, "Title", title, 34, TextAlign::MiddleCenter, theme().text);
    t.setBold(true);
    RectTransform::of(t.object()).place({0.5f, 0.5f}, {0, 50}, {600, 60});
    Slider& s = slider(o, "Progress");
    // The bar only shows progress, so the player must not be able to drag it.
    s.setInteractable(false);
    RectTransform::of(s.object()).place({0.5f, 0.5f}, {0, -20}, {520, 30});
    auto& fader = o.addComponent<Fader>();
    fader.setDuration(0.3f);
    auto& w = o.addComponent<PopupWindow>();
    w.setId(id);
    w.setSlider(&s);
    w.setFader(&fader);
    o.setActive(false);
    return w;
}

ListView& listView(Object& parent, const std::string& name) {
    Image& bg = panel(parent, name, theme().track, 14);
    Object& o = bg.object();
    o.addComponent<RectMask>();
    return o.addComponent<ListView>();
}

} // namespace zb::ui
