/*
 * Keeps one value and maps it both ways: layout() turns it into anchors for the fill and handle,
 * and setFromScreen() turns a pointer position back into a value. Changes to the value or range go
 * through setValue(), which clamps, lays out and then raises the signal. Pointer events move the
 * value only while the slider is interactable.
 */
#include "platform/ui/slider.h"

#include "platform/core/clone_map.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace zb {

float Slider::clampValue(float v) const {
    // min_ may exceed max_, but std::clamp needs its bounds in order. Infinity of either sign and
    // NaN become the lower bound.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (!std::isfinite(v))
        v = lo;
    v = std::clamp(v, lo, hi);
    if (whole_)
        v = std::round(v);
    return v;
}

void Slider::setRange(float min, float max) {
    min_ = min;
    max_ = max;
    setValue(value_);
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    setValue(value_);
}

void Slider::setValue(float v, bool notify) {
    v = clampValue(v);
    bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, since a new range can move the handle; listeners are
    // called after it.
    layout();
    if (changed && notify)
        onValueChanged_.invoke(value_);
}

// A range from 10 to 0 works too: value 7.5 gives -2.5 / -10 = 0.25. An empty range gives 0
// instead of dividing by zero.
float Slider::normalizedValue() const {
    if (std::fabs(max_ - min_) < 1e-9f)
        return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t, bool notify) {
    setValue(lerp(min_, max_, std::clamp(t, 0.0f, 1.0f)), notify);
}

void Slider::setDirection(SliderDirection d) {
    direction_ = d;
    layout();
}

void Slider::setFillRect(RectTransform* r) {
    fill_ = r;
    layout();
}

void Slider::setHandleRect(RectTransform* r) {
    handle_ = r;
    layout();
}

void Slider::layout() {
    float t = normalizedValue();
    bool horizontal =
        direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
    bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    // At t = 0.25 a reversed slider fills 0.75 to 1 with the handle at 0.75; otherwise it fills 0
    // to 0.25.
    float a = reversed ? 1 - t : 0, b = reversed ? 1 : t, at = reversed ? 1 - t : t;
    if (fill_) {
        if (horizontal)
            fill_->setAnchors({a, 0}, {b, 1});
        else
            fill_->setAnchors({0, a}, {1, b});
    }
    if (handle_) {
        if (horizontal)
            handle_->setAnchors({at, 0}, {at, 1});
        else
            handle_->setAnchors({0, at}, {1, at});
    }
}

void Slider::setFromScreen(Vec2 screen) {
    // Measures in the parent of the handle, or else of the fill, because layout() sets anchors as
    // fractions of it. With r.x = -100 and width 200, local x 50 gives 150 / 200 = 0.75, or 0.25
    // from right to left.
    RectTransform* area = handle_ && handle_->parentRect() ? handle_->parentRect()
                          : fill_ && fill_->parentRect()   ? fill_->parentRect()
                                                           : &RectTransform::of(object());
    Rect r = area->rect();
    Vec2 local = area->screenToLocal(screen);
    float t = 0;
    switch (direction_) {
    case SliderDirection::LeftToRight:
        t = (local.x - r.x) / std::max(1e-4f, r.width);
        break;
    case SliderDirection::RightToLeft:
        t = 1 - (local.x - r.x) / std::max(1e-4f, r.width);
        break;
    case SliderDirection::BottomToTop:
        t = (local.y - r.y) / std::max(1e-4f, r.height);
        break;
    case SliderDirection::TopToBottom:
        t = 1 - (local.y - r.y) / std::max(1e-4f, r.height);
        break;
    }
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (isInteractable())
        setFromScreen(e.screenPosition);
}

// Does not call the base, so dragging a slider inside a list changes the value instead of
// scrolling the list.
void Slider::onPointerDrag(const PointerEvent& e) {
    if (isInteractable())
        setFromScreen(e.screenPosition);
}

void Slider::onCloned(const CloneMap& map) {
    Selectable::onCloned(map);
    fill_ = map.remap(fill_);
    handle_ = map.remap(handle_);
}

} // namespace zb
