#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle and a handle, set by dragging along
// the slider or from code. Values are always clamped (and rounded for whole-number sliders).
#include "platform/core/signal.h"
#include "platform/ui/selectable.h"

namespace zb {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float min, float max);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool on);
    float value() const { return value_; }
    // Clamped to the range; onValueChanged is raised when the value changes and `notify` is set.
    void setValue(float v, bool notify = true);
    float normalizedValue() const;
    void setNormalizedValue(float t, bool notify = true);
    SliderDirection direction() const { return direction_; }
    void setDirection(SliderDirection d);
    Signal<float>& onValueChanged() { return onValueChanged_; }

    // The rectangle stretched from the start to the value, and the one that sits at the value.
    RectTransform* fillRect() const { return fill_; }
    void setFillRect(RectTransform* r);
    RectTransform* handleRect() const { return handle_; }
    void setHandleRect(RectTransform* r);

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onCloned(const CloneMap& map) override;

private:
    void setFromScreen(Vec2 screen);
    void layout();
    float clampValue(float v) const;

    float min_ = 0, max_ = 1;
    float value_ = 0;
    bool whole_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    RectTransform* fill_ = nullptr;
    RectTransform* handle_ = nullptr;
    Signal<float> onValueChanged_;
};

} // namespace zb
