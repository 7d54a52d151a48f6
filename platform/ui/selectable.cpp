/*
 * Turns pointer events into pressed, hovered and dragging flags, from which refreshTint() derives
 * the graphic's tint. A press looks up a DragReceiver above the widget; a drag past the threshold
 * goes to it and cancels the press. onPointerClick() relies on dragging_ still being set from that
 * drag to tell a scroll from a click.
 */
#include "platform/ui/selectable.h"

#include "platform/core/clone_map.h"
#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_graphic.h"

namespace zb {

namespace {
constexpr float kDragThreshold = 10; // pixels a press may wander before it becomes a scroll
}

void Selectable::awake() {
    if (!target_)
        target_ = object().getComponent<UiGraphic>();
}

void Selectable::onEnable() {
    refreshTint();
}

void Selectable::onDisable() {
    pressed_ = hovered_ = dragging_ = false;
    refreshTint();
}

void Selectable::setInteractable(bool on) {
    interactable_ = on;
    refreshTint();
}

bool Selectable::isInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::interactableFor(object());
}

void Selectable::setTargetGraphic(UiGraphic* g) {
    // The old graphic goes back to white, or it would keep the last state's tint.
    if (target_ && target_ != g)
        target_->setStateTint(Color::white());
    target_ = g;
    refreshTint();
}

void Selectable::setColors(const ColorBlock& c) {
    colors_ = c;
    refreshTint();
}

void Selectable::refreshTint() {
    lastInteractable_ = isInteractable();
    if (!target_)
        return;
    // The order is the priority: disabled hides pressed, and pressed hides hovered.
    Color c = !lastInteractable_ ? colors_.disabled
              : pressed_         ? colors_.pressed
              : hovered_         ? colors_.highlighted
                                 : colors_.normal;
    target_->setStateTint(c);
}

void Selectable::update() {
    // Canvas groups above may change without telling us: keep the disabled look in step.
    if (isInteractable() != lastInteractable_)
        refreshTint();
}

void Selectable::onPointerDown(const PointerEvent& e) {
    pressed_ = true;
    pressStart_ = e.screenPosition;
    dragging_ = false;
    dragReceiver_ = nullptr;
    // Starts at the parent and keeps the nearest active receiver. This runs even when the widget
    // is not interactable, so a disabled button still lets its list scroll.
    for (Object* o = object().parent(); o && !dragReceiver_; o = o->parent())
        for (const auto& c : o->components())
            if (auto* r = dynamic_cast<DragReceiver*>(c.get()); r && c->isActiveAndEnabled()) {
                dragReceiver_ = r;
                break;
            }
    refreshTint();
}

void Selectable::onPointerDrag(const PointerEvent& e) {
    if (!dragReceiver_)
        return;
    if (!dragging_) {
        // The press becomes a scroll once it has wandered far enough from where it started.
        if ((e.screenPosition - pressStart_).length() < kDragThreshold)
            return;
        // A move of (6, 8) has length 10, which is not below the threshold, so it starts the
        // scroll. beginDrag() and the first drag() get the same event.
        dragging_ = true;
        pressed_ = false;
        refreshTint();
        dragReceiver_->beginDrag(e);
    }
    dragReceiver_->drag(e);
}

void Selectable::onPointerUp(const PointerEvent& e) {
    if (dragging_ && dragReceiver_)
        dragReceiver_->endDrag(e);
    // dragging_ stays set for onPointerClick(), which reads and clears it; the next press clears
    // it too.
    pressed_ = false;
    refreshTint();
}

void Selectable::onPointerEnter(const PointerEvent&) {
    hovered_ = true;
    refreshTint();
}

void Selectable::onPointerExit(const PointerEvent&) {
    hovered_ = false;
    refreshTint();
}

void Selectable::onPointerClick(const PointerEvent& e) {
    bool scrolled = dragging_;
    dragging_ = false;
    if (scrolled || !isInteractable())
        return;
    onClicked(e);
}

void Selectable::onCloned(const CloneMap& map) {
    target_ = map.remap(target_);
}

} // namespace zb
