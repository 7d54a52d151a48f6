#pragma once
// Base of the widgets a player presses: whether it reacts (its own flag and every canvas group above),
// the tint its target graphic takes when highlighted, pressed or disabled, and handing drags on to a
// scrolling parent so a list of buttons still scrolls.
#include "platform/core/component.h"
#include "platform/input/pointer.h"

namespace zb {

class UiGraphic;

// Something that scrolls when a drag starts on a widget inside it (the list view).
class DragReceiver {
public:
    virtual ~DragReceiver() = default;
    virtual void beginDrag(const PointerEvent& e) = 0;
    virtual void drag(const PointerEvent& e) = 0;
    virtual void endDrag(const PointerEvent& e) = 0;
};

struct ColorBlock {
    Color normal = Color::white();
    Color highlighted = Color(0.96f, 0.96f, 0.96f);
    Color pressed = Color(0.78f, 0.78f, 0.78f);
    Color disabled = Color(0.78f, 0.78f, 0.78f, 0.5f);
};

class Selectable : public Component, public PointerHandler {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Own flag, active and enabled, and no canvas group above forbids it.
    bool isInteractable() const;

    UiGraphic* targetGraphic() const { return target_; }
    void setTargetGraphic(UiGraphic* g);
    const ColorBlock& colors() const { return colors_; }
    void setColors(const ColorBlock& c);
    bool isPressed() const { return pressed_; }
    bool isHighlighted() const { return hovered_; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerEnter(const PointerEvent& e) override;
    void onPointerExit(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) final;
    void onCloned(const CloneMap& map) override;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    // A click that counts: the widget is interactable and the press was not turned into a scroll.
    virtual void onClicked(const PointerEvent&) {}
    void refreshTint();

private:
    bool interactable_ = true;
    UiGraphic* target_ = nullptr;
    ColorBlock colors_;
    bool pressed_ = false, hovered_ = false;
    bool dragging_ = false;
    Vec2 pressStart_;
    DragReceiver* dragReceiver_ = nullptr;
    bool lastInteractable_ = true;
};

} // namespace zb
